// Turns a help document written in Markdown (the quick guide, the model manual) into the PDF the
// Help menu opens. The PDF's title is the document's first top-level heading.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

namespace {

QString firstTitle(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 1) return b.text();
    return QStringLiteral("Vesk");
}

// Markdown tables arrive with double borders and no room inside the cells; the manual's long
// tables read better with single rules, some padding and their heading row repeated on each page.
void styleTables(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        QTextFrame* child = it.currentFrame();
        if (child == nullptr) continue;
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            f.setBorderCollapse(true);
            f.setBorder(1);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderBrush(QColor(128, 128, 128));
            f.setCellSpacing(0);
            f.setCellPadding(3);
            f.setHeaderRowCount(1);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(f);
        }
        styleTables(child);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s document.md document.pdf\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    QFont font("Liberation Serif");
    font.setPointSizeF(11);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()));
    styleTables(doc.rootFrame());
    // Written beside the target and renamed, so a failed run leaves no half file.
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString part = target + ".part";
    {
        QPdfWriter pdf(part);
        pdf.setTitle(firstTitle(doc));
        pdf.setCreator("Vesk");
        // No page margins: printing adds its own 2 cm around the text and the page numbers.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
