// The prompts as Qt dialogs: buttons, icons, default buttons, filters and dialog settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/qt/QtPrompts.h"

namespace vesk::ui {
namespace {

void ensureApp() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_qt_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

TEST(QtPrompts, MessageBoxButtonsIconAndDefault) {
    ensureApp();
    const struct {
        Buttons buttons;
        DefaultButton def;
        QMessageBox::StandardButton expectedDefault;
        int count;
    } cases[] = {
        {Buttons::OK, DefaultButton::First, QMessageBox::Ok, 1},
        {Buttons::OKCancel, DefaultButton::First, QMessageBox::Ok, 2},
        {Buttons::YesNo, DefaultButton::Second, QMessageBox::No, 2},
        {Buttons::YesNoCancel, DefaultButton::First, QMessageBox::Yes, 3},
        {Buttons::YesNoCancel, DefaultButton::Third, QMessageBox::Cancel, 3},
        {Buttons::RetryCancel, DefaultButton::Second, QMessageBox::Cancel, 2},
        {Buttons::AbortRetryIgnore, DefaultButton::Second, QMessageBox::Retry, 3},
    };
    for (const auto& c : cases) {
        QMessageBox box;
        QtPrompts::setUpMessageBox(box, "line 1\r\nline 2\rline 3", "Title", c.buttons, Icon::Question, c.def);
        EXPECT_EQ(box.text(), "line 1\nline 2\nline 3");
        EXPECT_EQ(box.windowTitle(), "Title");
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(int(box.buttons().size()), c.count);
        EXPECT_EQ(box.defaultButton(), box.button(c.expectedDefault));
    }
}

TEST(QtPrompts, AnswersTheButtonPressed) {
    ensureApp();
    QtPrompts prompts;
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->button(QMessageBox::No)->click();
        }
    });
    EXPECT_EQ(prompts.messageBox("Save?", "Exit", Buttons::YesNoCancel, Icon::Question), Answer::No);
}

TEST(QtPrompts, FiltersBecomeQtNameFilters) {
    const QStringList filters =
        QtPrompts::qtFilters("All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks|Pelto (*.wbs)|*.wbs");
    EXPECT_EQ(filters, (QStringList{"All Files (*)", "Vesk Simulation Files (*.vsks)", "Pelto (*.wbs)"}));
    EXPECT_TRUE(QtPrompts::qtFilters("").isEmpty());
}

TEST(QtPrompts, FileDialogSettings) {
    ensureApp();
    QFileDialog dialog;
    FileDialogOptions options;
    options.filter = "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks";
    options.filterIndex = 2;
    options.initialFolder = QDir::tempPath().toStdString();
    options.fileName = "herd.vsks";
    QtPrompts::setUpFileDialog(dialog, options, true);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.selectedNameFilter(), "Vesk Simulation Files (*.vsks)");
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // No extension is added to a name typed without one: the program decides.
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());

    QFileDialog open;
    QtPrompts::setUpFileDialog(open, options, false);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

TEST(QtPrompts, StatusPanelsGoToTheSink) {
    QtPrompts prompts;
    std::vector<std::pair<StatusPanel, std::string>> seen;
    prompts.setStatusSink([&](StatusPanel p, const std::string& t) { seen.emplace_back(p, t); });
    prompts.setStatusPanel(StatusPanel::Status, "Working...");
    EXPECT_EQ(prompts.statusPanel(StatusPanel::Status), "Working...");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, "Working...");
}

TEST(QtPrompts, AWaitNoticeStaysUntilTheWaitIsOverOrTheUserStopsWaiting) {
    ensureApp();
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "the other program lets go" : "the user stops waiting");
        // The other program's release shows as a byte in a pipe.
        int release[2];
        ASSERT_EQ(pipe2(release, O_NONBLOCK), 0);
        int asked = 0;
        const auto over = [&] {
            ++asked;
            char byte = 0;
            return read(release[0], &byte, 1) == 1;
        };
        QtPrompts prompts;
        QString text, title;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            if (letGo)
                ASSERT_EQ(write(release[1], "r", 1), 1);
            else
                box->buttons().front()->click();
        });
        EXPECT_EQ(prompts.waitNotice("Another program holds the folder.\r\nWaiting.", "Feed Libraries",
                                     release[0], over),
                  letGo);
        EXPECT_EQ(text, "Another program holds the folder.\nWaiting.");
        EXPECT_EQ(title, "Feed Libraries");
        EXPECT_EQ(buttons, QStringList{"Stop Waiting"});
        EXPECT_EQ(asked, letGo ? 1 : 0) << "asked only when the descriptor woke it";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the notice is gone";
        close(release[0]);
        close(release[1]);
    }
}

}  // namespace
}  // namespace vesk::ui
