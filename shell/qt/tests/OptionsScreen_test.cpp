// The Options screen in the main window: fill and store, the boxes that act at once, Reset to
// Defaults, the summary-result chooser's drops, and settings that survive leaving and a restart.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "quillet/Quillet.h"
#include <cmath>
#include <functional>
#include <vector>
#include "simulation/Helpers.h"
#include "shell/qt/frmOptions.h"

namespace vesk::shell::screens {
namespace {

using shell::testing::ShellWorld;
using shell::testing::TempHome;
using Names = std::vector<std::string>;

void screenshot(QWidget& w, const QString& name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    w.grab().save(QString(VESK_SCREENSHOTS) + "/" + name + ".png");
}

// A started program whose Options screen is the real one.
struct OptionsWorld : ShellWorld {
    explicit OptionsWorld(std::shared_ptr<TempHome> home = {}) : ShellWorld(std::move(home)) {
        registry.add(ScreenKind::Options, makeOptionsScreen);
        start();
        view = dynamic_cast<frmOptions*>(window->screen(ScreenKind::Options)->widget());
    }
    void enter() { window->MoveTo("Options"); }
    void leave() { window->MoveTo("Parameters"); }
    Names slotTexts() const {
        Names out;
        for (auto* b : view->cmdSumRes) out.push_back(b->text().toStdString());
        return out;
    }
    Names listTexts() const {
        Names out;
        for (int i = 0; i < view->lstSR->count(); ++i) out.push_back(view->lstSR->item(i)->text().toStdString());
        return out;
    }
    void dropOn(QObject* target, std::unique_ptr<QMimeData> data) {
        // As the window system delivers a drag: it enters, then drops.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent e(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
    void dropOnSlot(int slot, std::unique_ptr<QMimeData> data) { dropOn(view->cmdSumRes[slot], std::move(data)); }
    int listIndex(const std::string& name) const {
        const auto items = view->lstSR->findItems(QString::fromStdString(name), Qt::MatchExactly);
        return items.isEmpty() ? -1 : view->lstSR->row(items[0]);
    }
    // The number boxes' settings, then the screen entered on its Miscellaneous page with the
    // advanced boxes shown, its window active.
    void showNumberBoxes(int16_t decimalComma, float ygFC, float ygNFC, float mpUtilMilkFactor) {
        ProgramSettings& s = settings();
        s.ShowAdvancedOptions = true;
        s.EuropeSettings = decimalComma;
        s.YG_FC = ygFC;
        s.YG_NFC = ygNFC;
        s.MPUtilMilkFactor = mpUtilMilkFactor;
        enter();
        ASSERT_TRUE(vesk::ui::qt::testing::showActive(window.get()));
        window->screen(ScreenKind::Options)->showPage(3);
    }
    // A click on "Use comma as decimal separator".
    void clickDecimalComma() {
        vesk::ui::qt::testing::click(view->chkEuropeSettings, QPoint(6, view->chkEuropeSettings->height() / 2));
    }
    frmOptions* view = nullptr;
};

TEST(OptionsScreen, ChooserShowsTheStandardSlotsAndItsDropsFillThem) {
    OptionsWorld w;
    w.enter();
    EXPECT_EQ(w.slotTexts(), (Names{"ME Balance", "MP Balance", "ME Allowable Milk", "MP Allowable Milk", "Blank",
                                    "Predicted Dry Matter Intake", "DMI/Maintenance DMI", "Blank",
                                    "Predicted Ruminal pH"}));
    EXPECT_EQ(w.listTexts().size(), 36u);
    EXPECT_EQ(w.listTexts().front(), "Total ME Concentration");
    screenshot(*w.window, "options_summary_results");

    // List item onto a blank slot, then onto a filled one (its old name goes to the list's end).
    w.dropOnSlot(4, frmOptions::listDrag(w.listIndex("Diet ME")));
    EXPECT_EQ(w.slotTexts()[4], "Diet ME");
    EXPECT_EQ(w.listIndex("Diet ME"), -1);
    w.dropOnSlot(0, frmOptions::listDrag(w.listIndex("DIP")));
    EXPECT_EQ(w.slotTexts()[0], "DIP");
    EXPECT_EQ(w.listTexts().back(), "ME Balance");
    // Slot onto a filled slot: moved, not exchanged.
    w.dropOnSlot(1, frmOptions::slotDrag(0));
    EXPECT_EQ(w.slotTexts()[0], "Blank");
    EXPECT_EQ(w.slotTexts()[1], "DIP");
    EXPECT_EQ(w.listTexts().back(), "MP Balance");
    // Slot back to the list; a slot onto itself and a list item onto the list change nothing.
    w.dropOn(w.view->lstSR->viewport(), frmOptions::slotDrag(8));
    EXPECT_EQ(w.slotTexts()[8], "Blank");
    EXPECT_EQ(w.listTexts().back(), "Predicted Ruminal pH");
    const Names before = w.slotTexts();
    w.dropOnSlot(1, frmOptions::slotDrag(1));
    w.dropOn(w.view->lstSR->viewport(), frmOptions::listDrag(0));
    w.dropOnSlot(2, frmOptions::slotDrag(0));  // a blank slot starts no drag
    EXPECT_EQ(w.slotTexts(), before);
    EXPECT_EQ(w.settings().SummaryResultItems[4], "");  // nothing stored before leaving

    w.leave();
    EXPECT_EQ(w.settings().SummaryResultItems,
              (std::array<std::string, 9>{"", "DIP", "ME Allowable Milk", "MP Allowable Milk", "Diet ME",
                                          "Predicted Dry Matter Intake", "DMI/Maintenance DMI", "", ""}));
}

// The chooser by keyboard alone: Space on a slot makes it current, Enter or Space on the list places
// its current result there, Delete on a slot empties it; the focus read back at each step.
TEST(OptionsScreen, ChooserPlacesResultsByKeyboard) {
    OptionsWorld w;
    w.enter();
    ASSERT_TRUE(vesk::ui::qt::testing::showActive(w.window.get()));
    frmOptions& v = *w.view;
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        vesk::ui::qt::testing::key(w.window.get(), k, m);
        QCoreApplication::processEvents();
    };
    // Into the list with the mouse on a result, then to the fifth slot and back by Tab.
    const QRect item = v.lstSR->visualItemRect(v.lstSR->item(w.listIndex("Diet ME")));
    vesk::ui::qt::testing::click(v.lstSR->viewport(), item.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), v.lstSR);
    for (int i = 0; i < 5; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v.cmdSumRes[4]);
    EXPECT_TRUE(v.cmdSumRes[0]->isChecked());  // passing over slots chooses none
    key(Qt::Key_Space);
    EXPECT_TRUE(v.cmdSumRes[4]->isChecked());
    EXPECT_FALSE(v.cmdSumRes[0]->isChecked());
    for (int i = 0; i < 5; ++i) key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), v.lstSR);
    EXPECT_EQ(v.lstSR->currentItem()->text().toStdString(), "Diet ME");

    key(Qt::Key_Return);
    EXPECT_EQ(w.slotTexts()[4], "Diet ME");
    EXPECT_EQ(w.listIndex("Diet ME"), -1);
    // The next result and the next slot are current: Space places it there, over a filled slot.
    const std::string next = v.lstSR->currentItem()->text().toStdString();
    EXPECT_TRUE(v.cmdSumRes[5]->isChecked());
    key(Qt::Key_Space);
    EXPECT_EQ(w.slotTexts()[5], next);
    EXPECT_EQ(w.listTexts().back(), "Predicted Dry Matter Intake");
    EXPECT_EQ(QApplication::focusWidget(), v.lstSR);

    // Delete on a slot sends its result back to the list; Space on a slot only makes it current.
    for (int i = 0; i < 9; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), v.cmdSumRes[8]);
    key(Qt::Key_Delete);
    EXPECT_EQ(w.slotTexts()[8], "Blank");
    EXPECT_EQ(w.listTexts().back(), "Predicted Ruminal pH");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    EXPECT_EQ(w.slotTexts()[7], "Blank");
    EXPECT_TRUE(v.cmdSumRes[7]->isChecked());
    screenshot(*w.window, "options_summary_results_keyboard");

    w.leave();
    EXPECT_EQ(w.settings().SummaryResultItems[4], "Diet ME");
    EXPECT_EQ(w.settings().SummaryResultItems[5], next);
    EXPECT_EQ(w.settings().SummaryResultItems[8], "");
}

TEST(OptionsScreen, ReportsTabFillsAndStoresWithTheMendedZoomAndFonts) {
    OptionsWorld w;
    w.settings().DefaultGroupReportComponents = 1 << 20;
    w.settings().HeaderFontName = "No Such Font Family 7";
    w.settings().HeaderFontSize = 9;
    w.sim().LevelOneSolution = true;
    w.enter();
    frmOptions& v = *w.view;
    ASSERT_EQ(v.lstGroupReportComp->count(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(v.lstGroupReportComp->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(v.lstHerdReportComp->item(1)->text().toStdString(), "Feeds Summary");
    EXPECT_EQ(v.cboHeaderFont->currentText().toStdString(), "No Such Font Family 7");
    EXPECT_EQ(v.cboHeaderFontSize->currentIndex(), -1);
    EXPECT_EQ(v.cboHeaderFontSize->count(), 33);
    EXPECT_EQ(v.cboZoom->currentText().toStdString(), "100%");
    EXPECT_EQ(v.cboCenterFooter->currentText().toStdString(), "Disclaimer");
    v.OptionTabs->setCurrentIndex(1);
    screenshot(*w.window, "options_reports");

    for (int i = 0; i < 15; ++i) v.lstGroupReportComp->item(i)->setCheckState(i == 0 || i == 2 ? Qt::Checked : Qt::Unchecked);
    v.cboBodyFontSize->setCurrentText("14");
    v.cboRightFooter->setCurrentText("Barn 3 rations");
    v.cboZoomMode->setCurrentIndex(3);
    struct Zoom {
        const char* typed;
        int16_t stored;
    };
    int16_t previous = w.settings().ZoomPercent;
    for (const Zoom& z : {Zoom{"400%", 400}, Zoom{"75", 75}, Zoom{"", 75}, Zoom{"abc%", 75}}) {
        SCOPED_TRACE(z.typed);
        w.enter();
        v.cboZoom->setCurrentText(z.typed);
        if (std::string(z.typed) == "400%") {
            for (int i = 0; i < 15; ++i)
                v.lstGroupReportComp->item(i)->setCheckState(i == 0 || i == 2 ? Qt::Checked : Qt::Unchecked);
            v.cboBodyFontSize->setCurrentText("14");
            v.cboRightFooter->setCurrentText("Barn 3 rations");
            v.cboZoomMode->setCurrentIndex(3);
        }
        w.leave();
        EXPECT_EQ(w.settings().ZoomPercent, z.stored);
        previous = z.stored;
    }
    (void)previous;
    EXPECT_EQ(w.settings().DefaultGroupReportComponents, 5);
    EXPECT_EQ(w.settings().HeaderFontName, "No Such Font Family 7");  // kept, not emptied
    EXPECT_EQ(w.settings().HeaderFontSize, 9);                         // no entry chosen: unchanged
    EXPECT_EQ(w.settings().BodyFontSize, 14);
    EXPECT_EQ(w.settings().FooterChoices, (std::array<std::string, 3>{"", "Disclaimer", "Barn 3 rations"}));
    EXPECT_EQ(w.settings().ZoomMode, 3);

    // Entering again lists nothing twice.
    w.enter();
    w.enter();
    EXPECT_EQ(v.cboHeaderFontSize->count(), 33);
    EXPECT_EQ(v.lstGroupReportComp->count(), 15);
}

TEST(OptionsScreen, MiscellaneousBoxesActAtOnceAndResetToDefaultsKeepsTheRest) {
    OptionsWorld w;
    w.settings().ShowAdvancedOptions = true;
    w.settings().EuropeSettings = -1;
    w.enter();
    frmOptions& v = *w.view;
    EXPECT_TRUE(v.chkEuropeSettings->isChecked());
    EXPECT_EQ(w.settings().EuropeSettings, 1);  // the checked box stands for 1
    v.OptionTabs->setCurrentIndex(3);
    screenshot(*w.window, "options_miscellaneous");

    // The toolbar captions go at the click.
    QTest::mouseClick(v.chkToolbarText, Qt::LeftButton, {}, QPoint(6, v.chkToolbarText->height() / 2));
    EXPECT_FALSE(w.settings().ShowToolbarText);
    EXPECT_EQ(w.window->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Clearing the ruminal N adjustment clears and disables the B3 box.
    v.chkPrtB3Adjust->setChecked(true);
    QTest::mouseClick(v.chkNegRumBalAdj, Qt::LeftButton, {}, QPoint(6, v.chkNegRumBalAdj->height() / 2));
    EXPECT_FALSE(v.chkPrtB3Adjust->isChecked());
    EXPECT_FALSE(v.chkPrtB3Adjust->isEnabled());

    // Non-standard values everywhere, then Reset to Defaults.
    for (QCheckBox* c : {v.chkIonoForAll, v.chkCopyLPMatrix, v.chkUseBeefNRC, v.chkUseHarwin, v.chkAdvancedUrinaryN,
                         v.chkMicrobialAsh, v.chkUseCB2ForPB3, v.chkpHYldAdjFC, v.chkUseOstrel})
        c->setChecked(true);
    v.chkAdjustPeptideDeg->setChecked(false);
    v.chkRunCompOnChange->setChecked(false);
    v.txtYG_FC->setText("0.5");
    QTest::mouseClick(v.cmdDefaults, Qt::LeftButton);
    EXPECT_TRUE(v.chkToolbarText->isChecked());
    EXPECT_EQ(w.window->toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(v.chkRunCompOnChange->isChecked());
    EXPECT_TRUE(v.chkNegRumBalAdj->isChecked());
    EXPECT_TRUE(v.chkPrtB3Adjust->isEnabled());
    EXPECT_TRUE(v.chkAdjustPeptideDeg->isChecked());
    for (QCheckBox* c : {v.chkIonoForAll, v.chkCopyLPMatrix, v.chkUseBeefNRC, v.chkUseHarwin, v.chkAdvancedUrinaryN,
                         v.chkMicrobialAsh, v.chkUseCB2ForPB3, v.chkpHYldAdjFC})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_TRUE(v.chkUseOstrel->isChecked());
    EXPECT_TRUE(v.chkEuropeSettings->isChecked());
    EXPECT_EQ(v.txtYG_FC->Text().toStdString(), "0.5");  // untouched by the reset
    w.leave();
    EXPECT_TRUE(w.settings().UseOstrelTDN);
    EXPECT_FLOAT_EQ(w.settings().YG_FC, 0.5f);
    EXPECT_FALSE(w.settings().IonoForAll);
    EXPECT_TRUE(w.settings().RunCompOnChange);
}

// The page shown and the report ticks are the presenter's as soon as the keys change them.
TEST(OptionsScreen, KeysTurnThePagesAndTickTheReportListsAsClicksDo) {
    namespace input = vesk::ui::qt::testing;
    OptionsWorld w;
    w.enter();
    ASSERT_TRUE(input::showActive(w.window.get()));
    Screen* screen = w.window->screen(ScreenKind::Options);
    w.view->OptionTabs->tabBar()->setFocus();
    input::key(w.view, Qt::Key_Right);
    EXPECT_EQ(screen->currentPage(), 1);
    input::click(w.view->OptionTabs->tabBar(), w.view->OptionTabs->tabBar()->tabRect(3).center());
    EXPECT_EQ(screen->currentPage(), 3);
    screen->showPage(1);
    EXPECT_EQ(w.view->OptionTabs->currentIndex(), 1);
    EXPECT_EQ(screen->currentPage(), 1);

    const OptionsFields& f = w.view->presenter().f;
    for (auto [list, entries, current] :
         {std::tuple{w.view->lstGroupReportComp, &f.groupReports, &f.groupReportsCurrent},
          std::tuple{w.view->lstHerdReportComp, &f.herdReports, &f.herdReportsCurrent}}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        input::key(w.view, Qt::Key_End);
        const size_t last = entries->size() - 1;
        EXPECT_EQ(*current, static_cast<int>(last));
        input::key(w.view, Qt::Key_Up);
        EXPECT_EQ(*current, static_cast<int>(last) - 1);
        list->scrollToTop();
        input::click(list->viewport(), list->visualItemRect(list->item(0)).center() + QPoint(20, 0));
        EXPECT_EQ(*current, 0);
        input::key(w.view, Qt::Key_End);
        const bool was = (*entries)[last].selected;
        input::key(w.view, Qt::Key_Space);
        EXPECT_EQ((*entries)[last].selected, !was);
        input::key(w.view, Qt::Key_Space);
        EXPECT_EQ((*entries)[last].selected, was);
    }
}

// Each box changed by keys alone, as X delivers them to the window: the presenter holds the
// change at once, and leaving the screen stores it.
TEST(OptionsScreen, KeyboardEditsReachThePresenterAtOnceAndLeavingStoresThem) {
    namespace input = vesk::ui::qt::testing;
    OptionsWorld w;
    w.settings().ShowAdvancedOptions = true;
    w.settings().ShowReportOptions = true;
    w.enter();
    ASSERT_TRUE(input::showActive(w.window.get()));
    frmOptions& v = *w.view;
    const OptionsFields& f = v.presenter().f;
    ProgramSettings& s = w.settings();
    struct Case {
        const char* what;
        int page;
        QWidget* box;
        std::function<void()> keys;
        std::function<bool()> presenterHasIt, storedIt;
    };
    // A vector, not the initializer list: its array would die before the case runs.
    auto keys = [&](std::vector<Qt::Key> ks) {
        return [&v, ks = std::move(ks)] {
            for (Qt::Key k : ks) input::key(&v, k);
        };
    };
    auto typed = [&](const QString& text) {
        return [&v, text] {
            input::key(&v, Qt::Key_A, Qt::ControlModifier);
            input::type(&v, text);
        };
    };
    const std::vector<Case> cases = {
        {"zoom mode by a letter", 1, v.cboZoomMode, keys({Qt::Key_W}),
         [&] { return f.zoomMode == 3; }, [&] { return s.ZoomMode == 3; }},
        {"body font size by End", 1, v.cboBodyFontSize, keys({Qt::Key_End}),
         [&] { return f.bodyFontSize == 32; }, [&] { return s.BodyFontSize == 72; }},
        {"right footer typed", 1, v.cboRightFooter, typed("Barn 3"),
         [&] { return f.rightFooter == "Barn 3"; }, [&] { return s.FooterChoices[2] == "Barn 3"; }},
        {"left header by Down", 1, v.cboLeftHeader, keys({Qt::Key_Down}),
         [&] { return f.header[0] == "Short Date (1/1/99)"; },
         [&] { return s.HeaderChoices[0] == "Short Date (1/1/99)"; }},
        {"zoom typed", 1, v.cboZoom, typed("85%"), [&] { return f.zoom == "85%"; },
         [&] { return s.ZoomPercent == 85; }},
        {"edit screen box by Space", 1, v.chkShowReportOptions, keys({Qt::Key_Space}),
         [&] { return !f.showReportOptions; }, [&] { return !s.ShowReportOptions; }},
        {"group report ticked by Space", 1, v.lstGroupReportComp, keys({Qt::Key_Home, Qt::Key_Space}),
         [&] { return f.groupReports[0].selected; }, [&] { return s.DefaultGroupReportComponents == 1; }},
        {"ionophores box by Space", 3, v.chkIonoForAll, keys({Qt::Key_Space}), [&] { return f.ionoForAll; },
         [&] { return s.IonoForAll; }},
        {"run computations box by Space", 3, v.chkRunCompOnChange, keys({Qt::Key_Space}),
         [&] { return !f.runCompOnChange; }, [&] { return !s.RunCompOnChange; }},
        {"yield coefficient typed", 3, v.txtYG_NFC->txtValue(), typed("0.45"), [&] { return f.ygNFC == "0.45"; },
         [&] { return std::abs(s.YG_NFC - 0.45f) < 1e-6f; }},
        {"summary default box by Space", 0, v.chkDefaultSummaryResults, keys({Qt::Key_Space}),
         [&] { return !f.defaultSummaryByAnimalType; }, [&] { return !s.DefaultSummaryByAnimalType; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.window->screen(ScreenKind::Options)->showPage(c.page);
        c.box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.box->hasFocus());
        c.keys();
        EXPECT_TRUE(c.presenterHasIt());
    }
    w.leave();
    for (const Case& c : cases) EXPECT_TRUE(c.storedIt()) << c.what;
}

// With the decimal comma ticked by a click, the number boxes show their settings with the comma and
// keep them: passing through them by Tab stores what they showed (0.40 stays 0.40, never the
// box's minimum), and what is typed is read as every grid reads it, or refused saying why.
TEST(OptionsScreen, TheNumberBoxesKeepTheirSettingsWithTheDecimalComma) {
    namespace input = vesk::ui::qt::testing;
    OptionsWorld w;
    ProgramSettings& s = w.settings();
    ASSERT_NO_FATAL_FAILURE(w.showNumberBoxes(0, 0.4f, 0.4f, 0.65f));
    frmOptions& v = *w.view;
    w.clickDecimalComma();
    ASSERT_TRUE(v.chkEuropeSettings->isChecked());
    const auto said = [](quillet::Quillet* box) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box->txtValue());
        return a ? a->text(QAccessible::Value).toStdString() : std::string("<none>");
    };
    for (auto [box, shown] : {std::pair{v.txtYG_FC, "0,40"}, std::pair{v.txtYG_NFC, "0,40"},
                              std::pair{v.txtMPUtilMilkFactor, "0,65"}}) {
        EXPECT_EQ(box->Text().toStdString(), shown) << box->objectName().toStdString();
        EXPECT_EQ(said(box), shown) << box->objectName().toStdString();
    }
    // Through the three boxes by Tab, and off the screen.
    input::click(v.txtYG_FC->txtValue());
    ASSERT_TRUE(v.txtYG_FC->txtValue()->hasFocus());
    for (int i = 0; i < 3; ++i) input::key(&v, Qt::Key_Tab);
    EXPECT_FALSE(v.txtMPUtilMilkFactor->txtValue()->hasFocus());
    w.leave();
    EXPECT_EQ(s.YG_FC, 0.4f);
    EXPECT_EQ(s.YG_NFC, 0.4f);
    EXPECT_EQ(s.MPUtilMilkFactor, 0.65f);
    EXPECT_TRUE(w.prompts.messages().empty()) << w.prompts.lastMessage().text;

    w.enter();
    w.window->screen(ScreenKind::Options)->showPage(3);
    struct Step {
        quillet::Quillet* box;
        const char* typed;
        const char* shown;    // as the box is left
        const char* message;  // the refusal shown, or nullptr
    };
    const Step steps[] = {
        {v.txtYG_NFC, "0,45", "0,45 ", nullptr},
        {v.txtYG_FC, "0.45", "0,45 ", nullptr},
        {v.txtYG_FC, "0,7", "0,45", "Value must be between 0.3 and 0.6."},
        {v.txtYG_NFC, "1,2.5", "0,45",
         "\"1,2.5\" is not a number: type the decimal comma once, and a point only between thousands, as in "
         "1.250,5."},
        {v.txtMPUtilMilkFactor, "1.250", "0,65", "Value must be between 0 and 100."},
        {v.txtMPUtilMilkFactor, "0,7", "0,70 ", nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        const size_t before = w.prompts.messages().size();
        input::click(step.box->txtValue());
        ASSERT_TRUE(step.box->txtValue()->hasFocus());
        ASSERT_EQ(step.box->SelText(), step.box->Text());  // the click selects the number whole
        input::type(&v, step.typed);
        input::key(&v, Qt::Key_Tab);
        EXPECT_EQ(step.box->Text().toStdString(), step.shown);
        if (step.message == nullptr) {
            EXPECT_EQ(w.prompts.messages().size(), before) << w.prompts.lastMessage().text;
            continue;
        }
        ASSERT_EQ(w.prompts.messages().size(), before + 1);
        EXPECT_EQ(w.prompts.lastMessage().text, step.message);
        EXPECT_EQ(w.prompts.lastMessage().icon, ui::Icon::Critical);
        EXPECT_TRUE(step.box->txtValue()->hasFocus());
    }
    w.leave();
    EXPECT_FLOAT_EQ(s.YG_FC, 0.45f);
    EXPECT_FLOAT_EQ(s.YG_NFC, 0.45f);
    EXPECT_FLOAT_EQ(s.MPUtilMilkFactor, 0.7f);
    // The next visit shows what was stored.
    w.enter();
    EXPECT_EQ(v.txtYG_FC->Text().toStdString(), "0,45");
    EXPECT_EQ(v.txtYG_NFC->Text().toStdString(), "0,45");
    EXPECT_EQ(v.txtMPUtilMilkFactor->Text().toStdString(), "0,7");
}

// A setting with more decimals than its box shows is not rounded by a visit: only a box whose
// text the user changed is stored.
TEST(OptionsScreen, AVisitRoundsNoSetting) {
    namespace input = vesk::ui::qt::testing;
    for (const int decimalComma : {0, 1}) {
        SCOPED_TRACE(decimalComma);
        OptionsWorld w;
        ProgramSettings& s = w.settings();
        ASSERT_NO_FATAL_FAILURE(w.showNumberBoxes(static_cast<int16_t>(decimalComma), 0.437f, 0.3333f, 0.6543f));
        frmOptions& v = *w.view;
        // Each box shows the setting it holds, with its decimals.
        const auto sep = [&](const char* text) {
            return decimalComma ? General::SwapDecimalSeparators(text) : std::string(text);
        };
        EXPECT_EQ(v.txtYG_FC->Text().toStdString(), sep("0.437"));
        EXPECT_EQ(v.txtYG_NFC->Text().toStdString(), sep("0.3333"));
        EXPECT_EQ(v.txtMPUtilMilkFactor->Text().toStdString(), sep("0.6543"));
        input::click(v.txtYG_FC->txtValue());
        for (int i = 0; i < 3; ++i) input::key(&v, Qt::Key_Tab);
        w.leave();
        EXPECT_EQ(s.YG_FC, 0.437f);
        EXPECT_EQ(s.YG_NFC, 0.3333f);
        EXPECT_EQ(s.MPUtilMilkFactor, 0.6543f);
        // The option turned both ways between visits changes none of them either.
        w.enter();
        w.window->screen(ScreenKind::Options)->showPage(3);
        for (int i = 0; i < 2; ++i) w.clickDecimalComma();
        w.leave();
        EXPECT_EQ(s.YG_FC, 0.437f);
        EXPECT_EQ(s.YG_NFC, 0.3333f);
        EXPECT_EQ(s.MPUtilMilkFactor, 0.6543f);
        EXPECT_TRUE(w.prompts.messages().empty()) << w.prompts.lastMessage().text;
    }
}

// The summary list's current item is the presenter's, moved by keys or a click; a drag begun on
// the list carries that item, and the drop fills the slot with it.
TEST(OptionsScreen, KeysAndClicksMoveTheSummaryListsCurrentItemAndTheDragTakesIt) {
    namespace input = vesk::ui::qt::testing;
    OptionsWorld w;
    w.enter();
    ASSERT_TRUE(input::showActive(w.window.get()));
    frmOptions& v = *w.view;
    const OptionsFields& f = v.presenter().f;
    QListWidget* list = v.lstSR;
    list->setFocus(Qt::TabFocusReason);
    const int last = list->count() - 1;
    struct Step {
        Qt::Key key;
        int row;
    };
    for (const Step& step : {Step{Qt::Key_End, last}, Step{Qt::Key_Up, last - 1}, Step{Qt::Key_Home, 0},
                             Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2}}) {
        input::key(&v, step.key);
        EXPECT_EQ(f.srCurrent, step.row) << "after key " << step.key;
        EXPECT_EQ(list->currentRow(), step.row);
    }
    const int clicked = w.listIndex("Diet ME");
    input::click(list->viewport(), list->visualItemRect(list->item(clicked)).center());
    EXPECT_EQ(f.srCurrent, clicked);

    std::unique_ptr<QMimeData> dragged;
    v.setDragRunner([&](std::unique_ptr<QMimeData> data) { dragged = std::move(data); });
    // A click alone starts no drag.
    EXPECT_EQ(dragged, nullptr);
    QWindow* window = input::windowOf(list);
    const QPoint at = input::inWindow(list->viewport(), list->visualItemRect(list->item(clicked)).center());
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseMove(window, at + QPoint(QApplication::startDragDistance() + 5, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance() + 5, 0));
    ASSERT_NE(dragged, nullptr);
    w.dropOnSlot(4, std::move(dragged));
    EXPECT_EQ(w.slotTexts()[4], "Diet ME");
    EXPECT_EQ(w.listIndex("Diet ME"), -1);
    // The dragged item took the current mark with it.
    EXPECT_EQ(f.srCurrent, -1);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // With no current item the first key marks one; the presenter follows the list either way.
    for (int i = 0; i < 2; ++i) {
        input::key(&v, Qt::Key_End);
        EXPECT_EQ(f.srCurrent, list->currentRow());
        EXPECT_NE(f.srCurrent, -1);
    }
    EXPECT_EQ(f.srCurrent, list->count() - 1);
    w.leave();
    EXPECT_EQ(w.settings().SummaryResultItems[4], "Diet ME");
}

TEST(OptionsScreen, ValuesSurviveLeavingAnExitThatIsCancelledAndARestart) {
    auto home = std::make_shared<TempHome>();
    {
        OptionsWorld w(home);
        w.enter();
        frmOptions& v = *w.view;
        w.dropOnSlot(7, frmOptions::listDrag(w.listIndex("Total Fat")));
        v.cboZoom->setCurrentText("150%");
        v.cboLeftHeader->setCurrentText("Simulation Name");
        v.chkIonoForAll->setChecked(true);
        v.chkDefaultSummaryResults->setChecked(false);
        w.leave();
        // Quitting answered No: the program stays, the settings are written all the same.
        w.prompts.queueAnswer(ui::Answer::No);
        EXPECT_FALSE(w.window->ExitProgram());
        EXPECT_TRUE(std::filesystem::exists(home->settingsFile()));
    }
    OptionsWorld again(home);
    again.enter();
    EXPECT_EQ(again.settings().SummaryResultItems[7], "Total Fat");
    EXPECT_EQ(again.slotTexts()[7], "Total Fat");
    EXPECT_EQ(again.settings().ZoomPercent, 150);
    EXPECT_EQ(again.view->cboZoom->currentText().toStdString(), "150%");
    EXPECT_EQ(again.settings().HeaderChoices[0], "Simulation Name");
    EXPECT_TRUE(again.view->chkIonoForAll->isChecked());
    EXPECT_FALSE(again.view->chkDefaultSummaryResults->isChecked());
}

}  // namespace
}  // namespace vesk::shell::screens
