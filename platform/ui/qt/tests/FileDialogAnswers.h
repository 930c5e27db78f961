#pragma once
// The program's own file dialogs in a screen test, met as they open: each one's title and the
// folder it opened in are kept, then the next queued file name is typed over its name box and
// Return pressed, as a user takes the folder the dialog shows; with no name queued, Escape.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace vesk::ui::qt::testing {

class FileDialogAnswers {
public:
    struct Met {
        std::string title;
        std::string folder;
    };

    FileDialogAnswers() {
        // A dialog runs its own event loop: it is looked for from there.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog == answered_ || !dialog->windowHandle() ||
                !dialog->windowHandle()->isExposed())
                return;
            answered_ = dialog;
            QWindow* window = dialog->windowHandle();
            if (!QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, 30000)) return;
            met.push_back({dialog->windowTitle().toStdString(), QDir(dialog->directory()).absolutePath().toStdString()});
            if (onMet) onMet(*dialog);
            if (names_.empty()) {
                QTest::keyClick(window, Qt::Key_Escape);
                return;
            }
            const QString name = names_.front();
            names_.pop_front();
            // The name box has the keyboard as the dialog opens.
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            for (QChar ch : name) QTest::keyClick(window, ch.toLatin1());
            QTest::keyClick(window, Qt::Key_Return);
            // A name that matches a listed file opens the name box's completion list, which the
            // first Return closes; the second takes the name, as a user's does.
            if (dialog->isVisible()) QTest::keyClick(window, Qt::Key_Return);
        });
        timer_.start();
    }

    // The name typed into the next dialog met.
    void queue(const QString& fileName) { names_.push_back(fileName); }

    std::vector<Met> met;
    // Called with each dialog met, before it is answered (a screenshot of it, say).
    std::function<void(QFileDialog&)> onMet;

private:
    QTimer timer_;
    QPointer<QFileDialog> answered_;
    std::deque<QString> names_;
};

}  // namespace vesk::ui::qt::testing
