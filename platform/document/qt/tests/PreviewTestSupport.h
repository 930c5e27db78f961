#pragma once
// Reading a report preview as a user does: the page its bar names while the wheel goes down.

#include <QScrollBar>
#include <QStringList>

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

}  // namespace vesk::document::qt::testing
