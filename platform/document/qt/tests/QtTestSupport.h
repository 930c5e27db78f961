#pragma once
// Shared set-up of the Qt document tests: one application object and small documents.

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <document/Output.h>

namespace vesk::document::qt::testing {

inline void ensureApp() {
    if (QApplication::instance()) return;
    // Screen tests run on Xvfb with xcb when their build says so; offscreen otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "document_qt_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application object would be torn down after Qt's own
    // globals and crash the test program at exit.
    new QApplication(argc, argv);
}

inline FontSpec font(const std::string& name, double size, bool bold = false) {
    FontSpec f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    return f;
}

// Letter paper, portrait (0) or landscape (1), in twips.
inline FinishedPage letterPage(int orientation) {
    FinishedPage p;
    p.orientation = orientation;
    p.width = orientation == 1 ? 15840 : 12240;
    p.height = orientation == 1 ? 12240 : 15840;
    p.headerFont = font("Arial", 10);
    return p;
}

inline TextItem text(double x, double y, const std::string& s, const FontSpec& f, uint32_t color = 0) {
    TextItem t;
    t.x = x;
    t.y = y;
    t.text = s;
    t.font = f;
    t.color = color;
    return t;
}

// Dark pixels (all channels below 128) inside `r` of `image`.
inline int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    const QRect clipped = r.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 128 && c.green() < 128 && c.blue() < 128) ++n;
        }
    return n;
}

inline bool haveTool(const QString& tool) {
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Standard output of a command-line tool ("" when it is not installed).
inline QString runTool(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) return QString();
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace vesk::document::qt::testing
