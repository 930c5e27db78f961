#pragma once
// The program's own message boxes in a screen test, each answered with Enter, sent to its window,
// once it shows; their titles and texts are kept in the order they came.

#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace vesk::ui::qt::testing {

class BoxAnswers {
public:
    BoxAnswers() {
        // A box runs its own event loop: it is looked for from there.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box == answered_ || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            answered_ = box;
            titles.push_back(box->windowTitle().toStdString());
            texts.push_back(box->text().toStdString());
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        timer_.start();
    }
    std::vector<std::string> titles;
    std::vector<std::string> texts;

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

}  // namespace vesk::ui::qt::testing
