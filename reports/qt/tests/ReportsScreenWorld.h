#pragma once
// The reports screen over the report tests' world: two fed groups and one without a ration.

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <filesystem>
#include <string>

#include "ReportFixtures.h"
#include "reports/qt/frmReports.h"

namespace vesk::reports::ui::testing {

inline void ensureApp() {
    if (QApplication::instance()) return;
    // Offscreen unless the test runs on a display of its own (Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "reports_ui_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // never destroyed: Qt's globals go first at exit
}

// Saves a widget's picture into the build tree's screenshots folder.
inline void screenshot(QWidget& w, const std::string& name) {
#ifdef VESK_SCREENSHOTS
    QDir().mkpath(VESK_SCREENSHOTS);
    w.grab().save(QString(VESK_SCREENSHOTS) + "/" + QString::fromStdString(name) + ".png");
#else
    (void)w;
    (void)name;
#endif
}

// The report fixtures find their feed table from the reports folder.
struct InReportsFolder {
    InReportsFolder() { std::filesystem::current_path(VESK_REPORTS_DIR); }
};

struct ReportsScreenWorld : InReportsFolder, reports::testing::ReportWorld {
    ReportsScreenWorld() {
        ensureApp();
        addGroup("Early Lactation", "Lactating Dairy Cow");
        addGroup("Heifers 300 kg", "Replacement Heifer");
        addGroup("Not Yet Fed", "Dry Cow", false);
        sim.CurrentGroupName = "Heifers 300 kg";
    }
    ReportsScreenServices services() { return {sim, settings, shellState, engine, prompts, shell, trap}; }
};

}  // namespace vesk::reports::ui::testing
