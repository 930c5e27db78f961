// The reports screen: its lists, refusals, preview, printing, export and the header dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <sstream>

#include "ExportSupport.h"
#include "ReportsScreenWorld.h"
#include "WindowInput.h"
#include "document/qt/PagedOutput.h"

namespace vesk::reports::ui {
namespace {

using List = ReportsPresenter::List;
using testing::ReportsScreenWorld;
using testing::screenshot;

std::vector<std::string> captions(const std::vector<ListEntry>& list, bool onlyTicked = false) {
    std::vector<std::string> out;
    for (const auto& e : list)
        if (!onlyTicked || e.selected) out.push_back(e.caption);
    return out;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReportsPresenter, SetUpListsTheGroupsThatEvaluateAndTicksTheCurrentOne) {
    ReportsScreenWorld w;
    ReportsPresenter p(w.services(), w.vp);
    p.SetUp();
    EXPECT_EQ(captions(p.entries(List::Groups)),
              (std::vector<std::string>{"Early Lactation", "Heifers 300 kg"}));
    EXPECT_EQ(captions(p.entries(List::Groups), true), std::vector<std::string>{"Heifers 300 kg"});
    EXPECT_EQ(captions(p.entries(List::HerdComponents)),
              (std::vector<std::string>{"Inputs Summary", "Whole Herd Analysis", "Feed Requirements",
                                        "Group Excretion Analysis", "Simulation Comments"}));

    // The current group is one without a ration: nothing is ticked.
    w.sim.CurrentGroupName = "Not Yet Fed";
    p.SetUp();
    EXPECT_TRUE(captions(p.entries(List::Groups), true).empty());
}

TEST(ReportsPresenter, DefaultComponentMasksTickEntriesAtEitherLevel) {
    struct Case {
        const char* name;
        bool levelOne;
        int32_t mask;
        size_t entries;
        std::vector<std::string> ticked;  // empty with all: every entry
        bool all = false;
    };
    const Case cases[] = {
        {"nine at level 2", false, 9, 24, {"One Page Summary", "Summary Report"}},
        {"nine at level 1", true, 9, 15, {"One Page Summary", "Summary Report"}},
        {"zero", false, 0, 24, {}},
        {"a level 2 mask at level 1", true, 1 << 20, 15, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportsScreenWorld w;
        w.sim.LevelOneSolution = c.levelOne;
        w.settings.DefaultGroupReportComponents = c.mask;
        ReportsPresenter p(w.services(), w.vp);
        p.SetUp();
        const auto& list = p.entries(List::GroupComponents);
        ASSERT_EQ(list.size(), c.entries);
        if (c.all)
            EXPECT_EQ(captions(list, true).size(), c.entries);
        else
            EXPECT_EQ(captions(list, true), c.ticked);
    }
}

TEST(ReportsPresenter, LevelTwoListsDietEvaluationFifth) {
    ReportsScreenWorld w;
    w.sim.LevelOneSolution = true;
    ReportsPresenter p(w.services(), w.vp);
    p.SetUp();
    EXPECT_EQ(p.entries(List::GroupComponents).size(), 15u);
    w.sim.LevelOneSolution = false;
    p.Activate();
    ASSERT_EQ(p.entries(List::GroupComponents).size(), 24u);
    EXPECT_EQ(p.entries(List::GroupComponents)[4].caption, "Diet Evaluation");
}

TEST(ReportsPresenter, MissingSelectionsAreRefusedAndLeaveTheStatusReady) {
    struct Case {
        const char* name;
        bool groups, components, print;
        const char* message;
    };
    const Case cases[] = {
        {"view without groups", false, true, false, "You have not selected any groups."},
        {"view without components", true, false, false, "You have not selected any components to view."},
        {"print without components", true, false, true, "You have not selected any components to print."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportsScreenWorld w;
        w.settings.DefaultGroupReportComponents = c.components ? 1 : 0;
        w.settings.DefaultHerdReportComponents = 0;
        w.settings.ShowReportOptions = false;
        ReportsPresenter p(w.services(), w.vp);
        p.SetUp();
        if (!c.groups) p.clearAll(List::Groups);
        c.print ? p.PrintReport() : p.ViewReport();
        EXPECT_EQ(w.prompts.lastMessage().text, c.message);
        EXPECT_EQ(w.prompts.lastMessage().title, "Error");
        EXPECT_EQ(w.prompts.lastMessage().icon, vesk::ui::Icon::Information);
        EXPECT_FALSE(p.previewShown());
        EXPECT_FALSE(w.prompts.busy());
        EXPECT_FALSE(w.vp.finished());
        if (!c.print) {
            EXPECT_EQ(w.shell.status, "Ready");
        }
    }
}

TEST(ReportsPresenter, StoredHerdSelectionTicksTheReportsItNames) {
    // Bit i names entry i of the Options screen's herd list: Inputs Summary, Feeds Summary,
    // Whole Herd Analysis, Feed Requirements, Group Excretion Analysis.
    struct Case {
        int32_t mask;
        std::vector<std::string> herd, group;
    };
    const Case cases[] = {
        {0, {}, {}},
        {2, {}, {"Feeds Summary"}},
        {4, {"Whole Herd Analysis"}, {}},
        {1 + 8 + 16, {"Inputs Summary", "Feed Requirements", "Group Excretion Analysis"}, {}},
        {31,
         {"Inputs Summary", "Whole Herd Analysis", "Feed Requirements", "Group Excretion Analysis"},
         {"Feeds Summary"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ReportsScreenWorld w;
        w.settings.DefaultGroupReportComponents = 0;
        w.settings.DefaultHerdReportComponents = c.mask;
        ReportsPresenter p(w.services(), w.vp);
        p.SetUp();
        EXPECT_EQ(captions(p.entries(List::HerdComponents), true), c.herd);
        EXPECT_EQ(captions(p.entries(List::GroupComponents), true), c.group);
    }
}

TEST(ReportsPresenter, SelectAllAndClearAllMakeTheFirstEntryCurrent) {
    ReportsScreenWorld w;
    ReportsPresenter p(w.services(), w.vp);
    p.SetUp();
    p.setTicked(List::GroupComponents, 5, true);
    EXPECT_EQ(p.currentIndex(List::GroupComponents), 5);
    p.selectAll(List::GroupComponents);
    EXPECT_EQ(captions(p.entries(List::GroupComponents), true).size(), 24u);
    EXPECT_EQ(p.currentIndex(List::GroupComponents), 0);
    p.clearAll(List::HerdComponents);
    EXPECT_TRUE(captions(p.entries(List::HerdComponents), true).empty());
    EXPECT_EQ(p.currentIndex(List::HerdComponents), 0);
}

class ReportsScreenView : public ::testing::Test {
protected:
    void SetUp() override {
        w.settings.DefaultGroupReportComponents = 9;  // One Page Summary and Summary Report
        w.settings.DefaultHerdReportComponents = 0;
        w.settings.ShowReportOptions = false;
        view = std::make_unique<frmReports>(w.services());
        view->resize(900, 640);
        view->show();
        // One printer installed: the tests' own.
        view->documentHost().setResolveFunction([](const QString& name, QString* resolved, QString* error) {
            if (name.isEmpty() || name.compare("Office Laser", Qt::CaseInsensitive) == 0) {
                *resolved = "Office Laser";
                return true;
            }
            *error = "no printer called " + name;
            return false;
        });
        view->document().setPrinterName("");
        view->presenter().Activate();
    }
    // Ticks the groups and reports by clicking their boxes.
    void tick(QListWidget* list, const QString& caption) {
        const auto items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        items[0]->setCheckState(Qt::Checked);
    }

    ReportsScreenWorld w;
    std::unique_ptr<frmReports> view;
};

// Keys move each list's current entry as clicks do, and Space ticks it: the presenter holds both.
TEST_F(ReportsScreenView, KeysMoveAndTickEveryListAsClicksDo) {
    namespace input = vesk::ui::qt::testing;
    ASSERT_TRUE(input::showActive(view.get()));
    const std::pair<QListWidget*, List> lists[] = {{view->lstGroups, List::Groups},
                                                   {view->lstGrpReportComp, List::GroupComponents},
                                                   {view->lstHerdReportComp, List::HerdComponents}};
    for (auto [list, which] : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_GE(list->count(), 2);
        list->setFocus();
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up}) {
            input::key(view.get(), key);
            EXPECT_EQ(view->presenter().currentIndex(which), list->currentRow());
        }
        const int row = list->currentRow();
        const bool ticked = view->presenter().entries(which)[row].selected;
        input::key(view.get(), Qt::Key_Space);
        EXPECT_EQ(view->presenter().entries(which)[row].selected, !ticked);
        input::click(list->viewport(), list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(view->presenter().currentIndex(which), 0);
        EXPECT_EQ(list->currentRow(), 0);
    }
}

// A click on an entry, on its box or on its name, makes it current and ticks or unticks it once,
// on screen and in the presenter; a double click counts once, as on a check box. Reports ticked
// by their boxes are printed.
TEST_F(ReportsScreenView, AClickOnAnEntrysBoxOrNameTicksItOnce) {
    namespace input = vesk::ui::qt::testing;
    ASSERT_TRUE(input::showActive(view.get()));
    QListWidget* list = view->lstGrpReportComp;
    const auto boxOf = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(list->item(row));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    };
    const auto nameOf = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    struct Case {
        const char* what;
        int row;  // "One Page Summary" and "Summary Report" start ticked
        bool onBox, doubleClick, ticked;
    };
    const Case cases[] = {
        {"box of an unticked entry", 1, true, false, true},   {"box of a ticked entry", 0, true, false, false},
        {"name of an unticked entry", 2, false, false, true}, {"name of a ticked entry", 3, false, false, false},
        {"box double-clicked", 4, true, true, true},           {"name double-clicked", 5, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = c.onBox ? boxOf(c.row) : nameOf(c.row);
        if (c.doubleClick)
            input::doubleClick(list->viewport(), at);
        else
            input::click(list->viewport(), at);
        EXPECT_EQ(view->presenter().entries(List::GroupComponents)[c.row].selected, c.ticked);
        EXPECT_EQ(list->item(c.row)->checkState() == Qt::Checked, c.ticked);
        EXPECT_EQ(list->currentRow(), c.row);
        EXPECT_EQ(view->presenter().currentIndex(List::GroupComponents), c.row);
    }

    // Every report unticked by its name, then two ticked by their boxes: Print Report prints them.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked) input::click(list->viewport(), nameOf(row));
    for (int row : {0, 3}) input::click(list->viewport(), boxOf(row));
    EXPECT_EQ(captions(view->presenter().entries(List::GroupComponents), true),
              (std::vector<std::string>{"One Page Summary", "Summary Report"}));
    bool printed = false;
    view->documentHost().setPrintFunction(
        [&](const document::FinishedDocument&, const QString&, QString*, bool*) { return printed = true; });
    const size_t messages = w.prompts.messages().size();
    input::click(view->cmdPrint);
    EXPECT_TRUE(printed);
    EXPECT_EQ(w.prompts.messages().size(), messages) << w.prompts.lastMessage().text;
}

TEST_F(ReportsScreenView, ViewReportShowsTheChosenGroupsAndReportsWithTheDialogsHeaders) {
    screenshot(*view, "reports_selection");
    tick(view->lstGroups, "Early Lactation");
    EXPECT_EQ(captions(view->presenter().entries(List::Groups), true),
              (std::vector<std::string>{"Early Lactation", "Heifers 300 kg"}));

    // The header dialog is answered as a user would: items chosen, one part typed, one cleared.
    w.settings.ShowReportOptions = true;
    bool dialogShown = false;
    view->setReportTextRunner([&](frmReportText& d) {
        dialogShown = true;
        d.show();
        screenshot(d, "report_headers_dialog");
        d.leftHeader->setCurrentText("Simulation Name");
        d.centerHeader->setCurrentText("Group Name");
        d.rightHeader->setCurrentText("Ration for pen 7");
        d.leftFooter->setCurrentText("");
        d.rightFooter->setCurrentText("Page Number");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdContinue"), Qt::LeftButton);
        return d.result();
    });
    w.sim.SimulationName = "Spring Herd";
    QTest::mouseClick(view->cmdPrintPreview, Qt::LeftButton);
    ASSERT_TRUE(dialogShown);
    ASSERT_TRUE(view->presenter().previewShown());
    EXPECT_TRUE(view->preview()->isVisible());
    EXPECT_FALSE(view->lstGroups->isVisible());
    const document::FinishedDocument* doc = view->preview()->document();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->pages.size(), 4u);  // two reports of two groups
    EXPECT_EQ(w.settings.HeaderChoices[2], "Ration for pen 7");
    EXPECT_EQ(w.settings.FooterChoices[1], "Disclaimer");
    const document::FinishedPage& first = doc->pages.front();
    EXPECT_NE(first.header[0].find("Spring Herd"), std::string::npos) << first.header[0];
    EXPECT_NE(first.header[1].find("Early Lactation"), std::string::npos) << first.header[1];
    EXPECT_EQ(first.header[2], "Ration for pen 7");
    EXPECT_EQ(first.footer[0], "");
    EXPECT_NE(doc->pages.back().header[1].find("Heifers 300 kg"), std::string::npos);
    EXPECT_EQ(w.shell.status, "Ready");
    screenshot(*view, "reports_preview");

    QTest::mouseClick(view->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(view->presenter().previewShown());
    EXPECT_TRUE(view->lstGroups->isVisible());
}

// View Report by keys puts the user on the page, where Space toggles no zoom button; Escape
// brings them back to the button.
TEST_F(ReportsScreenView, ViewReportByKeysPutsTheUserOnThePage) {
    namespace input = vesk::ui::qt::testing;
    w.settings.ZoomMode = document::qt::PreviewWidget::Percentage;
    ASSERT_TRUE(input::showActive(view.get()));
    tick(view->lstGroups, "Early Lactation");
    view->cmdPrintPreview->setFocus();
    input::key(view.get(), Qt::Key_Space);
    ASSERT_TRUE(view->presenter().previewShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->preview(); }))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    input::key(view.get(), Qt::Key_Space);
    EXPECT_EQ(view->preview()->previewZoomMode(), document::qt::PreviewWidget::Percentage);
    input::key(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->presenter().previewShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->cmdPrintPreview; }));
}

TEST_F(ReportsScreenView, PrintGoesThroughThePrintPathToPdf) {
    QTemporaryDir dir;
    const std::filesystem::path pdf = dir.path().toStdString() + "/printed.pdf";
    std::string printer;
    view->documentHost().setPrintFunction(
        [&](const document::FinishedDocument& d, const QString& name, QString* error, bool*) {
            printer = name.toStdString();
            return document::qt::writePdf(d, QString::fromStdString(pdf.string()), error);
        });
    tick(view->lstGroups, "Early Lactation");
    QTest::mouseClick(view->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printer, "Office Laser");
    EXPECT_FALSE(view->presenter().previewShown());  // printing stays in the selection view
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
    const std::string text = reports::testing::squeezed(reports::testing::readBack("pdftotext", pdf, "-"));
    if (!text.empty()) {
        EXPECT_NE(text.find("Early Lactation"), std::string::npos);
        EXPECT_NE(text.find("Heifers 300 kg"), std::string::npos);
    }
}

TEST_F(ReportsScreenView, ExportWritesRtfAndAppendsTheExtensionCaseSensitively) {
    QTemporaryDir dir;
    w.shellState.DocumentsFolder = dir.path().toStdString();
    QTest::mouseClick(view->cmdPrintPreview, Qt::LeftButton);
    ASSERT_TRUE(view->presenter().previewShown());
    const std::string typed = dir.path().toStdString() + "/Report.RTF";
    w.prompts.queueFile(typed);
    QTest::mouseClick(view->cmdExportReport, Qt::LeftButton);
    const auto& dialog = w.prompts.fileDialogs().back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.options.filter, "All Files (*.*)|*.*|Rich Text Format (*.rtf)|*.rtf");
    EXPECT_EQ(dialog.options.filterIndex, 2);
    EXPECT_EQ(dialog.options.initialFolder, w.shellState.DocumentsFolder + "/Kelmor/Vesk Files");
    EXPECT_EQ(w.prompts.lastMessage().text, "Report Saved in RTF Format");
    EXPECT_EQ(w.prompts.lastMessage().title, "Report Saved");
    EXPECT_FALSE(std::filesystem::exists(typed));
    const std::string rtf = slurp(typed + ".rtf");
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
    EXPECT_NE(rtf.find("Heifers 300 kg"), std::string::npos);
    EXPECT_TRUE(view->presenter().previewShown());

    // Cancelling the dialog does nothing at all.
    const size_t messages = w.prompts.messages().size();
    QTest::mouseClick(view->cmdExportReport, Qt::LeftButton);
    EXPECT_EQ(w.prompts.messages().size(), messages);
}

TEST_F(ReportsScreenView, AStoredPrinterThatIsGoneGivesWayToTheDocumentsPrinter) {
    w.settings.PrinterDevice = "Printer In The Old Office";
    view->presenter().Activate();
    EXPECT_EQ(w.settings.PrinterDevice, "Office Laser");
    EXPECT_EQ(view->presenter().entries(List::Groups).size(), 2u);  // set-up still ran
}

TEST_F(ReportsScreenView, PageSetupFromThePreviewKeepsThePage) {
    tick(view->lstGroups, "Early Lactation");
    view->documentHost().setDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
    QTest::mouseClick(view->cmdPrintPreview, Qt::LeftButton);
    ASSERT_GE(view->preview()->pageCount(), 3);
    view->preview()->setPreviewPage(3);
    QTest::mouseClick(view->cmdPPPageSetup, Qt::LeftButton);
    EXPECT_TRUE(view->presenter().previewShown());
    EXPECT_EQ(view->preview()->previewPage(), 3);
}

TEST(ReportTextDialog, ClosingStoresTheBoxesAndAlwaysTheDisclaimer) {
    testing::ensureApp();
    ProgramSettings s;
    s.HeaderChoices = {"Page Number", "Group Name", "Short Date (1/1/99)"};
    s.FooterChoices = {"Simulation Name", "Something Else", "Page Number"};
    s.ShowReportOptions = true;
    // Closed by the close box (rejected) with one typed part, one cleared and the box unticked.
    showReportText(s, nullptr, [](frmReportText& d) {
        EXPECT_EQ(d.centerFooter->currentText(), "Disclaimer");
        EXPECT_FALSE(d.centerFooter->isEnabled());
        EXPECT_TRUE(d.showReportOptions->isChecked());
        EXPECT_EQ(d.leftHeader->count(), 10);
        EXPECT_EQ(d.rightHeader->currentText(), "Short Date (1/1/99)");
        d.leftHeader->setCurrentText("Kelmor Farm, Barn 2");
        d.rightFooter->setCurrentText("");
        d.showReportOptions->setChecked(false);
        d.reject();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(s.HeaderChoices, (std::array<std::string, 3>{"Kelmor Farm, Barn 2", "Group Name", "Short Date (1/1/99)"}));
    EXPECT_EQ(s.FooterChoices, (std::array<std::string, 3>{"Simulation Name", "Disclaimer", ""}));
    EXPECT_FALSE(s.ShowReportOptions);
}

// Keys alone, sent to the dialog's window: each edit reaches the presenter as it is made, and
// Continue (by its access key) stores them.
TEST(ReportTextDialog, KeyboardEditsReachThePresenterAndContinueStoresThem) {
    namespace input = vesk::ui::qt::testing;
    testing::ensureApp();
    ProgramSettings s;
    s.HeaderChoices = {"Page Number", "Group Name", "Medium Date (01-Jan-99)"};
    s.FooterChoices = {"", "Disclaimer", "Page Number"};
    s.ShowReportOptions = true;
    int result = -1;
    showReportText(s, nullptr, [&](frmReportText& d) {
        EXPECT_TRUE(input::showActive(&d));
        const ReportTextChoices& c = d.presenter().choices();
        struct Case {
            const char* what;
            QWidget* box;
            std::function<void()> keys;
            std::function<bool()> presenterHasIt;
        };
        const std::vector<Case> cases = {
            {"right header by Down", d.rightHeader, [&] { input::key(&d, Qt::Key_Down); },
             [&] { return c.header[2] == "Short Date (1/1/99)"; }},
            {"left header by Down twice", d.leftHeader,
             [&] {
                 input::key(&d, Qt::Key_Down);
                 input::key(&d, Qt::Key_Down);
             },
             [&] { return c.header[0] == "Simulation Name"; }},
            {"left footer typed", d.leftFooter, [&] { input::type(&d, "Pen 7"); },
             [&] { return c.leftFooter == "Pen 7"; }},
            {"right footer cleared", d.rightFooter,
             [&] {
                 input::key(&d, Qt::Key_A, Qt::ControlModifier);
                 input::key(&d, Qt::Key_Delete);
             },
             [&] { return c.rightFooter.empty(); }},
            {"check box by Space", d.showReportOptions, [&] { input::key(&d, Qt::Key_Space); },
             [&] { return !c.showReportOptions; }},
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            k.box->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(k.box->hasFocus());
            k.keys();
            EXPECT_TRUE(k.presenterHasIt());
        }
        EXPECT_EQ(s.HeaderChoices[2], "Medium Date (01-Jan-99)");  // stored only when it closes
        // The access key clicks the button a moment later.
        input::key(&d, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 2000));
        result = d.result();
        return result;
    });
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(s.HeaderChoices, (std::array<std::string, 3>{"Simulation Name", "Group Name", "Short Date (1/1/99)"}));
    EXPECT_EQ(s.FooterChoices, (std::array<std::string, 3>{"Pen 7", "Disclaimer", ""}));
    EXPECT_FALSE(s.ShowReportOptions);
}

}  // namespace
}  // namespace vesk::reports::ui
