#pragma once
// Reading a report preview as a user does (the page its bar names while the wheel goes down),
// and what its printing leaves behind.

#include <QScrollBar>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScreenTestSupport.h"
#include "document/qt/PreviewToolBar.h"
#include "document/qt/PreviewWidget.h"

namespace vesk::document::qt::testing {

// Every page label the bar shows, once each in order, while the wheel turns down from where the
// preview stands to the end of the document.
inline QStringList pageLabelsWhileWheelingDown(PreviewWidget* preview, PreviewToolBar* bar) {
    QStringList seen{bar->pageLabel()->text()};
    QScrollBar* down = preview->verticalScrollBar();
    for (int guard = 0; guard < 1000 && down->value() < down->maximum(); ++guard) {
        wheel(preview->viewport(), preview->viewport()->rect().center(), -3);
        if (bar->pageLabel()->text() != seen.back()) seen << bar->pageLabel()->text();
    }
    return seen;
}

// "Page 1 of n" to "Page n of n".
inline QStringList everyPageLabel(int pages) {
    QStringList all;
    for (int page = 1; page <= pages; ++page) all << QString("Page %1 of %2").arg(page).arg(pages);
    return all;
}

// A file's whole content (a log, an exported report).
inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A printer opener for a machine without printers.
inline bool noPrinter(const QString&, QString*, QString* error) {
    *error = "No printer is installed.";
    return false;
}

}  // namespace vesk::document::qt::testing
