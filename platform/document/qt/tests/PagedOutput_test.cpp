#include "document/qt/PagedOutput.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtTestSupport.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::font;
using testing::letterPage;
using testing::runTool;
using testing::text;

// Portrait, landscape, portrait, A4 landscape: each page with its own paper.
FinishedDocument mixedDocument() {
    FinishedDocument doc;
    doc.name = "Vesk Report";
    const char* bodies[] = {"Summary Report", "Mineral Requirements", "Diet Summary", "Feeds Summary"};
    const int orientations[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        FinishedPage page = letterPage(orientations[i]);
        if (i == 3) {
            page.width = 16838;  // A4 landscape
            page.height = 11906;
        }
        page.number = i + 1;
        page.texts.push_back(text(720, 720, bodies[i], font("Times New Roman", 14, true)));
        page.texts.push_back(text(720, 1200, "Group a{b}\\c \xC3\xBC", font("Arial", 10)));
        page.rules.push_back({720, 1500, page.width - 720, 1500, 15});
        page.header[2] = "Page " + std::to_string(i + 1);
        page.footer[1] = "*** The Vesk v. 1.2.3 was used in this evaluation ***";
        doc.pages.push_back(page);
    }
    return doc;
}

// Page sizes in points as pdfinfo reports them, "612 x 792" per page.
QStringList pageSizes(const QString& pdf, int pages) {
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf});
    QStringList sizes;
    static const QRegularExpression re(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes
            << QString("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

class PagedOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApp();
        ASSERT_TRUE(dir.isValid());
    }
    bool havePoppler() const { return testing::haveTool("pdftotext") && testing::haveTool("pdfinfo"); }
    QTemporaryDir dir;
};

TEST_F(PagedOutputTest, PageLayoutsFollowEachPage) {
    const FinishedDocument doc = mixedDocument();
    struct Case {
        int page;
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId id;
    } cases[] = {{0, QPageLayout::Portrait, QPageSize::Letter},
                 {1, QPageLayout::Landscape, QPageSize::Letter},
                 {3, QPageLayout::Landscape, QPageSize::A4}};
    for (const Case& c : cases) {
        const QPageLayout layout = pageLayoutFor(doc.pages[c.page]);
        EXPECT_EQ(layout.orientation(), c.orientation) << c.page;
        EXPECT_EQ(layout.pageSize().id(), c.id) << c.page;
        EXPECT_EQ(layout.margins(), QMarginsF()) << c.page;
    }
    // A paper size no standard matches keeps its own measure.
    FinishedPage odd = letterPage(0);
    odd.width = 10000;
    odd.height = 14000;
    EXPECT_EQ(pageLayoutFor(odd).fullRect(QPageLayout::Point).size().toSize(), QSize(500, 700));
}

TEST_F(PagedOutputTest, PdfHoldsEveryPageInItsOwnPaperAndItsTexts) {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
    const QString path = dir.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(writePdf(mixedDocument(), path, &error)) << error.toStdString();

    EXPECT_EQ(pageSizes(path, 4), QStringList({"612 x 792", "792 x 612", "612 x 792", "842 x 595"}));
    const QString layout = runTool("pdftotext", {"-layout", path, "-"});
    const QStringList pages = layout.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << layout.toStdString();
    const char* bodies[] = {"Summary Report", "Mineral Requirements", "Diet Summary", "Feeds Summary"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pages[i].contains(bodies[i])) << i;
        EXPECT_TRUE(pages[i].contains(QString("Page %1").arg(i + 1))) << i;
        EXPECT_TRUE(pages[i].contains(QString::fromUtf8("Group a{b}\\c \xC3\xBC"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains("*** The Vesk v. 1.2.3 was used in this evaluation ***")) << i;
    }
    // Header above the body, footer below it.
    EXPECT_LT(pages[0].indexOf("Page 1"), pages[0].indexOf("Summary Report"));
    EXPECT_GT(pages[0].indexOf("*** The Vesk"), pages[0].indexOf("Group a{b}"));
    const QString title = runTool("pdfinfo", {path});
    EXPECT_TRUE(title.contains(QRegularExpression("Title:\\s+Vesk Report"))) << title.toStdString();
}

TEST_F(PagedOutputTest, PrinterPathPaintsEachPageInItsOwnOrientation) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo is not installed";
    // The same painting a printer gets, captured as the printer's PDF output.
    const QString path = dir.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    QString error;
    ASSERT_TRUE(paintDocument(printer, mixedDocument(), &error)) << error.toStdString();
    EXPECT_EQ(pageSizes(path, 4), QStringList({"612 x 792", "792 x 612", "612 x 792", "842 x 595"}));
    EXPECT_TRUE(runTool("pdftotext", {"-layout", path, "-"}).contains("Mineral Requirements"));
}

TEST_F(PagedOutputTest, FailedWritesLeaveTheOldFileAndNoLeftovers) {
    const QString path = dir.filePath("kept.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    QString error;
    EXPECT_FALSE(writePdf(FinishedDocument{}, path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"kept.pdf"}));

    error.clear();
    const QString missing = dir.filePath("no such folder/report.pdf");
    EXPECT_FALSE(writePdf(mixedDocument(), missing, &error));
    EXPECT_TRUE(error.contains("no such folder")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(PagedOutputTest, WritingReplacesAnExistingFileWhole) {
    const QString path = dir.filePath("replaced.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    QString error;
    ASSERT_TRUE(writePdf(mixedDocument(), path, &error)) << error.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_FALSE(bytes.contains("xxxxxxxxxx"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"replaced.pdf"}));
}

}  // namespace
}  // namespace vesk::document::qt
