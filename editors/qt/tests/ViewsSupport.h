#pragma once
// What the editors' view tests share: one application for the run and the screenshots.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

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

}  // namespace vesk::editors::testing
