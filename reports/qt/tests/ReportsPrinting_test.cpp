// The reports screen on an X display, clicked in its window: the preview with its page bar,
// printing and printer set-up on a machine without a printer, and the log of a failed report.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ReportsScreenWorld.h"
#include "PreviewTestSupport.h"
#include "document/qt/PageSetupDialog.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/Printing.h"

namespace vesk::reports::ui {
namespace {

using document::qt::testing::click;
using testing::ReportsScreenWorld;

using document::qt::testing::noPrinter;
using document::qt::testing::slurp;

class ReportsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        w.settings.DefaultGroupReportComponents = 9;  // One Page Summary and Summary Report
        w.settings.DefaultHerdReportComponents = 0;
        w.settings.ShowReportOptions = false;
        w.settings.ZoomMode = 4;  // page width
        w.shellState.DocumentsFolder = dir.path().toStdString();
        view = std::make_unique<frmReports>(
            ReportsScreenServices{w.sim, w.settings, w.shellState, w.engine, w.prompts, w.shell, trap});
        // This machine has no printer, whatever the one the tests run on has.
        view->documentHost().setResolveFunction(noPrinter);
        view->document().setPrinterName("");
        view->presenter().Activate();
        ASSERT_TRUE(document::qt::testing::showWindow(*view, {1366, 768}));
    }
    // Ticks an entry as the keyboard does: a click makes it current, Space ticks it.
    void tick(QListWidget* list, const QString& caption) {
        const auto items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        click(list->viewport(), list->visualItemRect(items[0]).center());
        if (items[0]->checkState() != Qt::Checked) document::qt::testing::key(list, Qt::Key_Space);
        ASSERT_EQ(items[0]->checkState(), Qt::Checked) << caption.toStdString();
    }
    bool anyUnrecoverable() const {
        for (const auto& m : w.prompts.messages())
            if (m.title == "Un-Recoverable Error") return true;
        return false;
    }

    QTemporaryDir dir;
    ReportsScreenWorld w;
    std::filesystem::path log = std::filesystem::path(dir.path().toStdString()) / "Kelmor" / "Vesk Files" / "Vesk.LOG";
    ErrorTrap trap{w.prompts, log, kProgramVersion,
                   [](int status) { throw std::runtime_error("program ended, status " + std::to_string(status)); }};
    std::unique_ptr<frmReports> view;
};

TEST_F(ReportsPrinting, ThePreviewMovesThroughEveryPageWithItsBar) {
    tick(view->lstGroups, "Early Lactation");
    click(view->cmdPrintPreview);
    ASSERT_TRUE(view->presenter().previewShown());
    document::qt::PreviewWidget* preview = view->preview();
    document::qt::PreviewToolBar* bar = view->previewBar();
    ASSERT_TRUE(bar->isVisible());
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 4);  // two reports of two groups
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page 1 of %1").arg(pages));
    EXPECT_EQ(preview->previewZoomMode(), document::qt::PreviewWidget::PageWidth);
    EXPECT_TRUE(bar->fitWidthButton()->isChecked());

    // The wheel goes down through every page, and the bar says which is in view.
    EXPECT_EQ(document::qt::testing::pageLabelsWhileWheelingDown(preview, bar),
              document::qt::testing::everyPageLabel(pages));

    // The buttons, and the page kept through the printer set-up.
    click(bar->firstButton());
    click(bar->nextButton());
    click(bar->nextButton());
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page 3 of %1").arg(pages));
    EXPECT_EQ(w.settings.ZoomMode, 4);  // the stored zoom is the options' to change
    document::qt::testing::saveScreenshot(*view, "reports_preview_page3");
    click(bar->fitPageButton());
    click(bar->zoomInButton());
    EXPECT_EQ(preview->previewPage(), 3);
    view->documentHost().setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    click(view->cmdPPPageSetup);
    EXPECT_EQ(preview->previewPage(), 3);
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page 3 of %1").arg(pages));
    // Escape in the pane leaves the preview as Return does.
    preview->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->hasFocus(); }));
    document::qt::testing::key(preview, Qt::Key_Escape);
    EXPECT_FALSE(view->presenter().previewShown());
}

TEST_F(ReportsPrinting, WithoutAPrinterPrintSavesAPdfFile) {
    tick(view->lstGroups, "Early Lactation");
    struct Case {
        const char* name;
        QPushButton* button;
        std::string answer;  // "" cancels the save dialog
    } cases[] = {
        {"print, cancelled", view->cmdPrint, ""},
        {"print", view->cmdPrint, dir.filePath("Spring ration").toStdString()},
    };
    const mode_t umaskWas = ::umask(022);
    for (const Case& c : cases) {
        w.prompts.clearRecord();
        if (!c.answer.empty()) w.prompts.queueFile(c.answer);
        click(c.button);
        EXPECT_FALSE(anyUnrecoverable()) << c.name << ": " << w.prompts.lastMessage().text;
        // The file printed is named in a message; a cancelled dialog says nothing.
        if (c.answer.empty()) {
            EXPECT_TRUE(w.prompts.messages().empty()) << c.name << ": " << w.prompts.lastMessage().text;
        } else {
            ASSERT_EQ(w.prompts.messages().size(), 1u) << c.name;
            EXPECT_EQ(w.prompts.lastMessage().text, document::qt::printedToPdfText(c.answer + ".pdf"));
            // The user's normal permissions, as the umask gives them.
            EXPECT_EQ(std::filesystem::status(c.answer + ".pdf").permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_read | std::filesystem::perms::others_read);
        }
        ASSERT_EQ(w.prompts.fileDialogs().size(), 1u) << c.name;
        const auto& asked = w.prompts.fileDialogs()[0].options;
        // Two groups' reports go by the simulation's name.
        EXPECT_EQ(asked.fileName, view->presenter().renderer().documentName() + ".pdf");
        EXPECT_NE(asked.fileName, "Vesk Report.pdf");
        EXPECT_EQ(asked.initialFolder, w.shellState.DocumentsFolder + "/Kelmor/Vesk Files");
        EXPECT_FALSE(view->presenter().previewShown()) << c.name;  // printing stays in the selection view
        EXPECT_EQ(std::filesystem::exists(c.answer + ".pdf"), !c.answer.empty()) << c.name;
    }
    ::umask(umaskWas);
    const std::string pdf = dir.filePath("Spring ration.pdf").toStdString();
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
    if (document::qt::testing::haveTool("pdftotext")) {
        const QString text = document::qt::testing::runTool("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.contains("Early Lactation"));
        EXPECT_TRUE(text.contains("Heifers 300 kg"));
    }

    // From the preview as well.
    click(view->cmdPrintPreview);
    ASSERT_TRUE(view->presenter().previewShown());
    w.prompts.queueFile(dir.filePath("from the preview.pdf").toStdString());
    click(view->cmdPPPrint);
    EXPECT_TRUE(std::filesystem::exists(dir.filePath("from the preview.pdf").toStdString()));
    EXPECT_FALSE(anyUnrecoverable());
}

// A PDF file that cannot be written fails the printing: its line is in Vesk.LOG, as the message
// says, and the program goes on.
TEST_F(ReportsPrinting, APdfFileThatCannotBeWrittenIsLoggedWhereItsMessageSays) {
    tick(view->lstGroups, "Early Lactation");
    w.prompts.queueFile(dir.filePath("no such folder/report.pdf").toStdString());
    click(view->cmdPrint);
    ASSERT_TRUE(anyUnrecoverable());
    const std::string message = w.prompts.lastMessage().text;
    EXPECT_NE(message.find("This error has been logged"), std::string::npos) << message;
    EXPECT_NE(message.find("no such folder/report.pdf"), std::string::npos) << message;
    ASSERT_TRUE(std::filesystem::exists(log)) << log;
    EXPECT_NE(slurp(log).find("Un-Recoverable Error in frmReports.CreateDoc\r\n"), std::string::npos) << slurp(log);
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("no such folder").toStdString()));
    EXPECT_TRUE(view->isVisible());
}

TEST_F(ReportsPrinting, WithoutAPrinterPrinterSetupSetsUpThePdfPage) {
    int dialogs = 0;
    view->documentHost().setDialogRunner([&](QDialog& d) {
        ++dialogs;
        auto* dialog = dynamic_cast<document::qt::PageSetupDialog*>(&d);
        EXPECT_NE(dialog, nullptr) << "the page set-up of the PDF files";
        if (!dialog || !document::qt::testing::showWindow(*dialog, dialog->sizeHint()))
            return int(QDialog::Rejected);
        document::qt::testing::saveScreenshot(*dialog, "reports_pdf_page_setup");
        click(dialog->landscape());
        document::qt::testing::key(dialog, Qt::Key_Return);
        return dialog->result();
    });
    click(view->cmdPageSetup);
    EXPECT_EQ(dialogs, 1);  // there is no printer to choose, only the page
    EXPECT_EQ(view->document().Orientation(), 1);
    EXPECT_FALSE(anyUnrecoverable());

    tick(view->lstGroups, "Early Lactation");
    click(view->cmdPrintPreview);
    ASSERT_TRUE(view->presenter().previewShown());
    const document::FinishedPage& first = view->preview()->document()->pages.front();
    EXPECT_GT(first.width, first.height);  // the whole report follows the orientation chosen
}

TEST_F(ReportsPrinting, AFailedReportIsLoggedWhereItsMessageSays) {
    view->presenter().renderer().catalogue().setGroupProcedure(
        "Summary Report", [](ReportContext&, const AnimalGroupClass&, document::ReportDocument&) {
            throw basic::VbError(basic::vberr::kDivisionByZero, "Summary", "Division by zero");
        });
    tick(view->lstGroups, "Early Lactation");
    click(view->cmdPrintPreview);
    ASSERT_TRUE(anyUnrecoverable());
    const std::string message = w.prompts.lastMessage().text;
    EXPECT_NE(message.find("This error has been logged"), std::string::npos);
    // "An un-recoverable error has occured in <object>.<procedure>", and that is the log's line.
    const std::string where = message.substr(0, message.find("\r\n")).substr(std::string("An un-recoverable error has occured in ").size());
    ASSERT_TRUE(std::filesystem::exists(log)) << log;
    EXPECT_NE(slurp(log).find("Un-Recoverable Error in " + where + "\r\n"), std::string::npos) << slurp(log);
    EXPECT_TRUE(view->isVisible());  // the program goes on
}

}  // namespace
}  // namespace vesk::reports::ui
