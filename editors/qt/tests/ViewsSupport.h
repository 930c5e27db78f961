#pragma once
// What the editors' view tests share: one application for the run and the screenshots.

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "WindowInput.h"

namespace vesk::editors::testing {

// One application for the whole run, left to the process's end: destroying it after the other
// statics are gone would crash the exit.
inline void app() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "editors_views_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Saves a picture of the widget into the build tree's screenshots folder.
inline void shoot(QWidget* w, const char* file) {
    std::filesystem::create_directories(VESK_SCREENSHOTS);
    const QString path = QString(VESK_SCREENSHOTS) + "/" + file;
    ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
}

// Keys move a list's current entry exactly as clicks do: after each key and each click the
// presenter's current row (presenterRow) is the row the list shows as current. Input goes to
// the list's window, as X delivers it.
inline void expectKeysMoveAsClicks(QListWidget* list, const std::function<int()>& presenterRow) {
    namespace input = vesk::ui::qt::testing;
    ASSERT_GE(list->count(), 2);
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_End, list->count() - 1},      {Qt::Key_Home, 0},  {Qt::Key_Down, 1}, {Qt::Key_Up, 0},
        {Qt::Key_PageDown, list->count() - 1}, {Qt::Key_PageUp, 0}};
    list->setFocus();
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        input::key(list, step.key);
        EXPECT_EQ(list->currentRow(), step.row);
        EXPECT_EQ(presenterRow(), step.row);
    }
    for (int row : {list->count() - 1, 0}) {
        SCOPED_TRACE("click on row " + std::to_string(row));
        list->scrollToItem(list->item(row));
        input::click(list->viewport(), list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(presenterRow(), row);
    }
}

}  // namespace vesk::editors::testing
