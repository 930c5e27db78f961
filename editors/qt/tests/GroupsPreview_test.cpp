// The group screen's quick reports on an X display, clicked in its window: the preview with
// its page bar, Print and Page Setup on a machine without a printer, and a failed report
// logged where its message says.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "../../tests/GroupsFixture.h"
#include "../../../platform/document/qt/tests/PreviewTestSupport.h"
#include "document/qt/Printing.h"
#include "document/qt/PageSetupDialog.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"
#include "document/qt/QtDocumentHost.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/qt/GroupsView.h"

namespace vesk::editors::views {
namespace {

using document::qt::testing::click;

using document::qt::testing::noPrinter;
using document::qt::testing::slurp;

bool onePrinter(const QString&, QString* resolved, QString*) {
    *resolved = "Office Laser";
    return true;
}

struct PreviewWorld : testing::GroupsWorld {
    QTemporaryDir dir;
    std::filesystem::path log = std::filesystem::path(dir.path().toStdString()) / "Kelmor" / "Vesk Files" / "Vesk.LOG";
    ErrorTrap logTrap{prompts, log, kProgramVersion,
                      [](int status) { throw std::runtime_error("program ended, status " + std::to_string(status)); }};
    document::ReportDocument qvp{std::make_shared<document::qt::QtTextMetrics>()};
    GroupsScreen qscreen{GroupsScreenContext{sim, settings, prompts, engine, groupsShell, ctx, qvp, &logTrap}};
};

class GroupsPreview : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(VESK_BUILD_DIR);  // where the shared fixtures find their data
        document::qt::testing::ensureApp();
        w.addGroup("Early Lactation", "Lactating Dairy Cow");
        w.sim.CurrentGroupName = "Early Lactation";
        w.settings.CurrentInputsTab = 3;
        w.settings.ZoomMode = 4;  // page width
        w.qscreen.documentsFolder = w.dir.path().toStdString();
        w.qscreen.SetUpInputs();
        view = std::make_unique<GroupsView>(w.qscreen, w.qvp);
        view->documentHost().setResolveFunction(noPrinter);
        view->showState();
        ASSERT_TRUE(document::qt::testing::showWindow(*view, {1366, 768}));
        ASSERT_EQ(view->tabs()->currentIndex(), 3);
    }
    bool anyUnrecoverable() const {
        for (const auto& m : w.prompts.messages())
            if (m.title == "Un-Recoverable Error") return true;
        return false;
    }
    void chooseReport(const QString& title) {
        view->quickReportList()->setCurrentText(title);
        w.qscreen.cboQuickPrint.text = title.toStdString();
    }

    PreviewWorld w;
    std::unique_ptr<GroupsView> view;
};

TEST_F(GroupsPreview, TheQuickPreviewMovesThroughEveryPageWithItsBar) {
    chooseReport("Summary Report");
    click(view->button("cmdQuickView"));
    ASSERT_TRUE(view->previewShowing());
    document::qt::PreviewWidget* preview = view->preview();
    document::qt::PreviewToolBar* bar = view->previewBar();
    ASSERT_TRUE(bar->isVisible());
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page 1 of %1").arg(pages));
    EXPECT_EQ(preview->previewZoomMode(), document::qt::PreviewWidget::PageWidth);  // the stored zoom
    EXPECT_TRUE(bar->fitWidthButton()->isChecked());

    EXPECT_EQ(document::qt::testing::pageLabelsWhileWheelingDown(preview, bar),
              document::qt::testing::everyPageLabel(pages));

    click(bar->firstButton());
    EXPECT_EQ(preview->previewPage(), 1);
    click(bar->lastButton());
    EXPECT_EQ(bar->pageLabel()->text(), QString("Page %1 of %1").arg(pages));
    click(bar->firstButton());
    document::qt::testing::saveScreenshot(*view, "groups_quick_preview");
    click(view->button("cmdCancel"));
    EXPECT_FALSE(view->previewShowing());
}

// The preview pane takes keys and shows when it has them; Escape leaves the preview as Return does.
TEST_F(GroupsPreview, ThePaneShowsItsFocusAndEscapeReturns) {
    chooseReport("Summary Report");
    click(view->button("cmdQuickView"));
    ASSERT_TRUE(view->previewShowing());
    document::qt::PreviewWidget* preview = view->preview();
    const QColor highlight = preview->palette().color(QPalette::Highlight);
    const auto frameColour = [&] { return preview->grab().toImage().pixelColor(0, preview->height() / 2); };
    view->button("cmdCancel")->setFocus();
    EXPECT_NE(frameColour(), highlight);
    for (int i = 0; i < 8 && !preview->hasFocus(); ++i) document::qt::testing::key(view.get(), Qt::Key_Tab);
    ASSERT_TRUE(preview->hasFocus());
    EXPECT_EQ(frameColour(), highlight);
    document::qt::testing::saveScreenshot(*view, "groups_quick_preview_focused");
    document::qt::testing::key(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->previewShowing());
}

TEST_F(GroupsPreview, WithoutAPrinterQuickPrintSavesAPdfFile) {
    struct Case {
        const char* name;
        const char* button;
        std::string answer;  // "" cancels
    } cases[] = {
        {"cancelled", "cmdQuickPrint", ""},
        {"named", "cmdQuickPrint", w.dir.filePath("Early Lactation summary").toStdString()},
    };
    for (const Case& c : cases) {
        w.prompts.clearRecord();
        if (!c.answer.empty()) w.prompts.queueFile(c.answer);
        click(view->button(c.button));
        // Only a file printed is named, in a message of its own.
        if (c.answer.empty())
            EXPECT_TRUE(w.prompts.messages().empty()) << c.name << ": " << w.prompts.lastMessage().text;
        else
            EXPECT_EQ(w.prompts.lastMessage().text, document::qt::printedToPdfText(c.answer + ".pdf")) << c.name;
        ASSERT_EQ(w.prompts.fileDialogs().size(), 1u) << c.name;
        EXPECT_EQ(w.prompts.fileDialogs()[0].options.initialFolder, w.dir.path().toStdString() + "/Kelmor/Vesk Files");
        EXPECT_FALSE(view->previewShowing()) << c.name;  // the input pages stay
        EXPECT_EQ(std::filesystem::exists(c.answer + ".pdf"), !c.answer.empty()) << c.name;
    }
    EXPECT_EQ(slurp(w.dir.filePath("Early Lactation summary.pdf").toStdString()).substr(0, 5), "%PDF-");

    // And from the preview.
    click(view->button("cmdQuickView"));
    ASSERT_TRUE(view->previewShowing());
    w.prompts.queueFile(w.dir.filePath("from the preview").toStdString());
    click(view->button("cmdPPPrint"));
    EXPECT_TRUE(std::filesystem::exists(w.dir.filePath("from the preview.pdf").toStdString()));
    EXPECT_FALSE(anyUnrecoverable());
}

TEST_F(GroupsPreview, WithoutAPrinterPageSetupSetsUpThePdfPage) {
    int dialogs = 0;
    view->documentHost().setDialogRunner([&](QDialog& d) {
        ++dialogs;
        auto* dialog = dynamic_cast<document::qt::PageSetupDialog*>(&d);
        EXPECT_NE(dialog, nullptr) << "the page set-up of the PDF files";
        if (!dialog || !document::qt::testing::showWindow(*dialog, dialog->sizeHint())) return int(QDialog::Rejected);
        click(dialog->landscape());
        document::qt::testing::key(dialog, Qt::Key_Return);
        return dialog->result();
    });
    click(view->button("cmdQuickPageSetup"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.qvp.Orientation(), 1);
    click(view->button("cmdQuickView"));
    ASSERT_TRUE(view->previewShowing());
    const document::FinishedPage& first = view->preview()->document()->pages.front();
    EXPECT_GT(first.width, first.height);
    EXPECT_FALSE(anyUnrecoverable());
}

TEST_F(GroupsPreview, AFailedQuickReportIsLoggedWhereItsMessageSays) {
    view->documentHost().setResolveFunction(onePrinter);
    view->documentHost().setPrintFunction([](const document::FinishedDocument&, const QString&, QString* error, bool*) {
        *error = "The printer is out of paper.";
        return false;
    });
    click(view->button("cmdQuickPrint"));
    ASSERT_TRUE(anyUnrecoverable());
    const std::string message = w.prompts.lastMessage().text;
    EXPECT_NE(message.find("The printer is out of paper."), std::string::npos) << message;
    const std::string lead = "An un-recoverable error has occured in ";
    const std::string where = message.substr(lead.size(), message.find("\r\n") - lead.size());
    ASSERT_TRUE(std::filesystem::exists(w.log));
    EXPECT_NE(slurp(w.log).find("Un-Recoverable Error in " + where + "\r\n"), std::string::npos) << slurp(w.log);
}

}  // namespace
}  // namespace vesk::editors::views
