#include "document/qt/QtDocumentHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <ui/ScriptedPrompts.h>

#include "QtTestSupport.h"
#include "document/qt/PageSetupDialog.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::haveTool;
using testing::runTool;

constexpr const char* Unknown = "No Such Printer On This Desk";

// A print system with the given printers installed, the first one the default.
QtDocumentHost::ResolveFunction installed(QStringList printers) {
    return [printers](const QString& name, QString* resolved, QString* error) {
        const QString wanted = name.trimmed();
        for (const QString& p : printers)
            if (wanted.isEmpty() ? p == printers.front() : p.compare(wanted, Qt::CaseInsensitive) == 0) {
                *resolved = p;
                return true;
            }
        *error = QString("Invalid printer name: there is no printer called \"%1\".").arg(wanted);
        return false;
    };
}

// Runs body and expects it refused with error 380 naming the unknown printer.
template <class F>
void expectUnknownPrinterRefused(F&& body, const char* accepted) {
    try {
        body();
        FAIL() << accepted;
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.number(), 380);
        EXPECT_NE(std::string(e.what()).find(Unknown), std::string::npos) << e.what();
    }
}

class QtDocumentHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        preview.resize(800, 600);
        doc.setBodyFontName("Times New Roman");
        doc.setBodyFontSize(10);
        doc.setHeaderFontName("Arial");
        doc.setHeaderFontSize(8);
        doc.setMarginLeft(720);
        doc.setMarginRight(720);
        doc.setMarginTop(720);
        doc.setMarginBottom(720);
        doc.setMarginHeader(360);
        doc.setMarginFooter(360);
        doc.setHeaderText("|Group Name :  Heifers|Page %d");
        doc.setDocumentName("Vesk Report");
    }
    // Portrait pages of flowing lines, then one landscape page.
    void buildReport(int portraitLines) {
        doc.StartDocument();
        std::string text = "Summary Report";
        for (int i = 1; i < portraitLines; ++i) text += "\r\nLine " + std::to_string(i);
        doc.AddParagraph(text);
        doc.setOrientation(1);
        doc.NewPage();
        doc.AddParagraph("Mineral Requirements");
        doc.setOrientation(0);
        doc.EndDocument();
    }

    ReportDocument doc{std::make_shared<QtTextMetrics>()};
    PreviewWidget preview;
    QtDocumentHost host{doc, &preview};
};

TEST_F(QtDocumentHostTest, PreviewShowsTheFinishedDocument) {
    doc.setPreview(true);
    doc.setPreviewZoomMode(PreviewWidget::TwoPages);
    doc.setPreviewZoom(75);
    buildReport(120);  // about two pages of 10-point lines
    ASSERT_GE(doc.PageCount(), 3);
    EXPECT_EQ(preview.pageCount(), doc.PageCount());
    EXPECT_EQ(preview.previewPage(), 1);
    EXPECT_EQ(preview.previewZoomMode(), PreviewWidget::TwoPages);
    EXPECT_EQ(preview.previewZoom(), 75);
    const FinishedPage& last = preview.document()->pages.back();
    EXPECT_EQ(last.orientation, 1);
    EXPECT_GT(last.width, last.height);
    EXPECT_EQ(last.header[2], "Page " + std::to_string(doc.PageCount()));
}

TEST_F(QtDocumentHostTest, PreviewPageFollowsTheUserAndComesBackAfterARender) {
    doc.setPreview(true);
    buildReport(120);
    const int pages = doc.PageCount();
    preview.nextPage();
    preview.nextPage();
    EXPECT_EQ(doc.PreviewPage(), 3);

    // As after the printer set-up: remember the page, render again, return to it.
    const int remembered = doc.PreviewPage();
    buildReport(120);
    EXPECT_EQ(preview.previewPage(), 1);
    doc.setPreviewPage(remembered);
    host.syncPreview();
    EXPECT_EQ(preview.previewPage(), 3);
    EXPECT_EQ(preview.placedPages().size(), doc.PageCount());

    // A shorter document shows its last page.
    buildReport(5);
    ASSERT_LT(doc.PageCount(), pages);
    doc.setPreviewPage(remembered);
    host.syncPreview();
    EXPECT_EQ(preview.previewPage(), doc.PageCount());
    EXPECT_EQ(doc.PreviewPage(), doc.PageCount());
}

TEST_F(QtDocumentHostTest, PrintingGoesToTheDocumentsPrinter) {
    struct Case {
        const char* name;
        bool succeeds;
        bool unknown;
        int number;  // 0: no error
    } cases[] = {{"printed", true, false, 0},
                 {"unknown printer", false, true, 380},
                 {"job failed", false, false, 482}};
    for (const Case& c : cases) {
        QString printedOn;
        int printedPages = 0;
        host.setPrintFunction(
            [&](const FinishedDocument& pages, const QString& printer, QString* error, bool* unknown) {
                printedOn = printer;
                printedPages = static_cast<int>(pages.pages.size());
                EXPECT_EQ(pages.name, "Vesk Report");
                if (!c.succeeds) *error = QString("%1 failed").arg(c.name);
                *unknown = c.unknown;
                return c.succeeds;
            });
        host.setResolveFunction(installed({"Office Laser"}));
        doc.setPrinterName("Office Laser");
        doc.setPreview(false);
        preview.setDocument(nullptr);
        try {
            buildReport(10);
            EXPECT_EQ(c.number, 0) << c.name;
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.number(), c.number) << c.name;
            EXPECT_NE(std::string(e.what()).find(std::string(c.name) + " failed"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(printedOn, "Office Laser") << c.name;
        EXPECT_EQ(printedPages, doc.PageCount()) << c.name;
        EXPECT_EQ(preview.pageCount(), 0) << c.name;  // printing leaves the preview alone
    }
}

TEST_F(QtDocumentHostTest, UnknownPrinterNamesAreRefused) {
    if (installedPrinters().contains(Unknown, Qt::CaseInsensitive)) GTEST_SKIP();
    const std::string before = doc.PrinterName();
    EXPECT_EQ(before, defaultPrinter().toStdString());
    expectUnknownPrinterRefused([&] { host.setPrinterName(Unknown); }, "an unknown printer was accepted");
    EXPECT_EQ(doc.PrinterName(), before);

    // Printing to a printer that has gone since it was chosen fails the same way.
    host.setResolveFunction(installed({Unknown}));
    doc.setPrinterName(Unknown);
    host.setResolveFunction(resolvePrinter);
    doc.setPreview(false);
    expectUnknownPrinterRefused([&] { buildReport(3); }, "printing to an unknown printer succeeded");
}

TEST_F(QtDocumentHostTest, TheDocumentItselfRefusesAPrinterThatIsNotInstalled) {
    // The print system of this machine: an unknown name is refused by the document's own setter.
    if (!installedPrinters().contains(Unknown, Qt::CaseInsensitive)) {
        const std::string before = doc.PrinterName();
        expectUnknownPrinterRefused([&] { doc.setPrinterName(Unknown); }, "an unknown printer was accepted");
        EXPECT_EQ(doc.PrinterName(), before);
    }

    host.setResolveFunction(installed({"Office Laser", "Lab Inkjet"}));
    struct Case {
        const char* asked;
        int error;  // 0: taken
        const char* kept;
    } cases[] = {
        {"lab inkjet", 0, "Lab Inkjet"},  // the installed spelling is kept
        {"Stored Printer Now Gone", 380, "Lab Inkjet"},
        {"", 0, "Office Laser"},  // no name: the default printer
        {" Office Laser ", 0, "Office Laser"},
    };
    for (const Case& c : cases) {
        int number = 0;
        try {
            doc.setPrinterName(c.asked);
        } catch (const DocumentError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, c.error) << c.asked;
        EXPECT_EQ(doc.PrinterName(), c.kept) << c.asked;
    }
    // The host's own setter still refuses, and still takes the installed spelling.
    EXPECT_THROW(host.setPrinterName("Stored Printer Now Gone"), DocumentError);
    host.setPrinterName("LAB INKJET");
    EXPECT_EQ(doc.PrinterName(), "Lab Inkjet");

    // On a machine without printers, no name means no printer rather than an error; the
    // host's setter, asked for the default printer, says there is none.
    host.setResolveFunction(installed({}));
    EXPECT_NO_THROW(doc.setPrinterName(""));
    EXPECT_EQ(doc.PrinterName(), "");
    EXPECT_THROW(host.setPrinterName(""), DocumentError);
}

TEST_F(QtDocumentHostTest, PreviewFollowsTheDocumentsPreviewSettings) {
    doc.setPreview(true);
    buildReport(120);
    const int pages = doc.PageCount();
    ASSERT_GE(pages, 3);
    struct Case {
        const char* name;
        std::function<void()> set;
        int mode, page;
        double zoom;
    } cases[] = {
        {"mode", [&] { doc.setPreviewZoomMode(PreviewWidget::WholePage); }, PreviewWidget::WholePage, 1, 100},
        {"page", [&] { doc.setPreviewPage(2); }, PreviewWidget::WholePage, 2, 100},
        {"zoom", [&] { doc.setPreviewZoom(250); }, PreviewWidget::WholePage, 2, 250},
        {"back to percentage", [&] { doc.setPreviewZoomMode(PreviewWidget::Percentage); },
         PreviewWidget::Percentage, 2, 250},
        {"zoom past the widest", [&] { doc.setPreviewZoom(900); }, PreviewWidget::Percentage, 2, 400},
        {"page past the last", [&] { doc.setPreviewPage(99); }, PreviewWidget::Percentage, pages, 400},
        {"refused mode", [&] { doc.setPreviewZoomMode(-1); }, PreviewWidget::Percentage, pages, 400},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(preview.previewZoomMode(), c.mode) << c.name;
        EXPECT_EQ(preview.previewPage(), c.page) << c.name;
        EXPECT_EQ(doc.PreviewPage(), c.page) << c.name;  // a page past the end comes back as the last
        EXPECT_DOUBLE_EQ(preview.previewZoom(), c.zoom) << c.name;
        EXPECT_FALSE(preview.pageRect(c.page).isEmpty()) << c.name;
    }
    // The percentage shows on screen: 400% of a page is four times as wide as 100%.
    const double wide = preview.pageRect(1).width();
    doc.setPreviewZoom(100);
    EXPECT_NEAR(preview.pageRect(1).width() * 4, wide, 2);

    // A mode chosen on the preview itself stays while pages are chosen on either side.
    ASSERT_TRUE(preview.setPreviewZoomMode(PreviewWidget::Thumbnail));
    preview.nextPage();
    EXPECT_EQ(doc.PreviewPage(), pages);  // already the last page
    preview.firstPage();
    EXPECT_EQ(doc.PreviewPage(), 1);
    doc.setPreviewPage(2);
    EXPECT_EQ(preview.previewPage(), 2);
    EXPECT_EQ(preview.previewZoomMode(), PreviewWidget::Thumbnail);
    EXPECT_EQ(preview.placedPages().size(), pages);
    doc.setPreviewZoom(120);  // a zoom is kept for the percentage mode
    EXPECT_EQ(preview.previewZoomMode(), PreviewWidget::Thumbnail);
    EXPECT_DOUBLE_EQ(preview.previewZoom(), 120);

    // As after the printer set-up: remember the page, render again, write the page back.
    doc.setPreviewZoomMode(PreviewWidget::Percentage);
    doc.setPreviewPage(3);
    const int remembered = doc.PreviewPage();
    buildReport(120);
    EXPECT_EQ(preview.previewPage(), 1);
    doc.setPreviewPage(remembered);
    EXPECT_EQ(preview.previewPage(), 3);
}

TEST_F(QtDocumentHostTest, PageSetupChoicesBecomeTheDocumentsSettings) {
    host.setResolveFunction(installed({"Office Laser"}));
    struct Case {
        const char* name;
        int answer;
    } cases[] = {{"cancelled", QDialog::Rejected}, {"accepted", QDialog::Accepted}};
    for (const Case& c : cases) {
        host.setDialogRunner([&](QDialog& dialog) {
            QPrinter* printer = static_cast<QPageSetupDialog&>(dialog).printer();
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Landscape);
            printer->setPageMargins(QMarginsF(36, 72, 36, 72), QPageLayout::Point);
            return c.answer;
        });
        doc.PrinterSetupDialog(1);
        if (c.answer == QDialog::Rejected) {
            EXPECT_EQ(doc.Orientation(), 0);
            EXPECT_EQ(doc.PaperWidth(), 12240);
            EXPECT_EQ(doc.MarginTop(), 720);
            continue;
        }
        EXPECT_EQ(doc.Orientation(), 1);
        EXPECT_NEAR(doc.PaperWidth(), 11906, 20);
        EXPECT_NEAR(doc.PaperHeight(), 16838, 20);
        EXPECT_NEAR(doc.MarginTop(), 1440, 1);
        EXPECT_NEAR(doc.MarginLeft(), 720, 1);
        // The next document is on landscape A4.
        doc.setPreview(true);
        doc.StartDocument();
        EXPECT_NEAR(doc.PageWidth(), 16838, 20);
        doc.AddParagraph("x");
        doc.EndDocument();
        ASSERT_EQ(preview.pageCount(), 1);
        EXPECT_GT(preview.document()->pages[0].width, preview.document()->pages[0].height);
    }
}

TEST_F(QtDocumentHostTest, AReportWithTablesReadsBackFromItsPdf) {
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    doc.setPreview(true);
    doc.StartDocument();
    doc.setFontBold(true);
    doc.setFontSize(14);
    doc.AddParagraph("Diet Summary");
    doc.setFontBold(false);
    doc.setFontSize(10);
    doc.AddParagraph("\r\nGroup Name :  a{b}\\c \xC3\xBC");
    doc.StartTable();
    doc.setTableBorder(7);
    doc.TableCell(CellCols) = 3;
    doc.TableCell(CellRows) = 3;
    const char* cells[3][3] = {
        {"Feed", "DM kg/d", "Cost $/d"}, {"Corn Silage", "7.25", "0.81"}, {"Alfalfa Hay", "3.10", "-0.42"}};
    for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= 3; ++col) doc.TableCell(CellText, r, col) = cells[r - 1][col - 1];
    doc.TableCell(CellForeColor, 3, 3) = 255;
    doc.TableCell(CellFontBold, 1, 1, 1, 3) = true;
    doc.EndTable();
    doc.setOrientation(1);
    doc.NewPage();
    doc.AddParagraph("Mineral Requirements");
    doc.EndDocument();
    doc.setOrientation(0);

    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(writePdf(*preview.document(), path, &error)) << error.toStdString();
    const QStringList pages = runTool("pdftotext", {"-layout", path, "-"}).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    // Text extraction turns runs of blanks into one or more blanks; compare words.
    const QString first = pages[0].simplified();
    for (const char* t : {"Diet Summary", "Feed", "DM kg/d", "Cost $/d", "Corn Silage", "7.25", "-0.42",
                          "Group Name : Heifers", "Page 1"})
        EXPECT_TRUE(first.contains(t)) << t << "\n" << pages[0].toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("Group Name : a{b}\\c \xC3\xBC"))) << pages[0].toStdString();
    // The header has a line of its own above the title.
    EXPECT_LT(pages[0].indexOf("Page 1"), pages[0].indexOf("Diet Summary"));
    EXPECT_FALSE(pages[0].section('\n', 0, 0).contains("Diet Summary")) << pages[0].toStdString();
    // Cells of a row stay on one line, in column order.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Corn Silage\\s+7\\.25\\s+0\\.81")))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("Mineral Requirements"));
    EXPECT_TRUE(pages[1].contains("Page 2"));
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "2", path});
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+612 x 792"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+792 x 612"))) << info.toStdString();
}

// A machine without printers, whose user has the program's prompts.
class NoPrinterHostTest : public QtDocumentHostTest {
protected:
    void SetUp() override {
        QtDocumentHostTest::SetUp();
        host.setResolveFunction(installed({}));
        host.setPdfFallback({&prompts, [this] { return dir.path().toStdString(); }});
        host.setPrintFunction([this](const FinishedDocument&, const QString&, QString* error, bool* unknown) {
            ++printerJobs;
            *error = "No printer is installed.";
            *unknown = true;
            return false;
        });
        doc.setPreview(false);
    }
    QTemporaryDir dir;
    ui::ScriptedPrompts prompts;
    int printerJobs = 0;
};

// The file printed is named in a message; a file that cannot be written fails the printing
// with its file error (76, path not found), for the caller to log and show.
TEST_F(NoPrinterHostTest, PrintingGoesIntoThePdfFileTheUserNames) {
    struct Case {
        const char* name;
        std::string answer;  // "" cancels the dialog
        QString written;     // "" nothing written
        int error;           // the error number raised, 0 none
    } cases[] = {
        {"named", dir.filePath("Early Lactation").toStdString(), dir.filePath("Early Lactation.pdf"), 0},
        {"cancelled", "", "", 0},
        {"a folder that is not there", dir.filePath("gone/report.pdf").toStdString(), "", 76},
    };
    for (const Case& c : cases) {
        prompts.clearRecord();
        if (!c.answer.empty()) prompts.queueFile(c.answer);
        int raised = 0;
        std::string description;
        try {
            buildReport(120);
        } catch (const DocumentError& e) {
            raised = e.number();
            description = e.description();
        }
        EXPECT_EQ(raised, c.error) << c.name << ": " << description;
        if (c.error != 0) {
            EXPECT_NE(description.find("gone/report.pdf"), std::string::npos) << description;
        }
        ASSERT_EQ(prompts.fileDialogs().size(), 1u) << c.name;
        EXPECT_EQ(prompts.fileDialogs()[0].options.fileName, "Vesk Report.pdf") << c.name;
        EXPECT_EQ(prompts.fileDialogs()[0].options.initialFolder, dir.path().toStdString()) << c.name;
        EXPECT_EQ(printerJobs, 0) << c.name;
        if (c.written.isEmpty()) {
            EXPECT_TRUE(prompts.messages().empty()) << c.name;
        } else {
            ASSERT_EQ(prompts.messages().size(), 1u) << c.name;
            EXPECT_EQ(prompts.lastMessage().text, printedToPdfText(c.written.toStdString()));
            EXPECT_EQ(prompts.lastMessage().icon, ui::Icon::Information);
        }
        if (c.written.isEmpty()) continue;
        QFile pdf(c.written);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(pdf.read(5), "%PDF-");
        if (haveTool("pdfinfo")) {
            const QString info = runTool("pdfinfo", {c.written});
            EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1").arg(doc.PageCount()))))
                << info.toStdString();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Early Lactation.pdf"});

    // Without prompts there is nobody to ask: printing is refused.
    host.setPdfFallback({});
    expectUnknownPrinterRefused([&] {
        try {
            buildReport(3);
        } catch (const DocumentError& e) {
            throw DocumentError(std::string(e.what()) + " " + Unknown, e.number());
        }
    }, "printing without a printer succeeded");
    EXPECT_EQ(printerJobs, 1);
}

TEST_F(NoPrinterHostTest, PrinterSetupOffersThePdfPageSetup) {
    int shown = 0;
    host.setDialogRunner([&](QDialog& d) {
        ++shown;
        auto* dialog = dynamic_cast<PageSetupDialog*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(QDialog::Rejected);
        dialog->paper()->setCurrentIndex(dialog->paper()->findText("A4", Qt::MatchStartsWith));
        dialog->landscape()->setChecked(true);
        return int(QDialog::Accepted);
    });
    doc.PrinterSetupDialog(2);  // no printer to choose
    EXPECT_EQ(shown, 0);
    doc.PrinterSetupDialog(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(doc.Orientation(), 1);
    EXPECT_NEAR(doc.PaperWidth(), 11906, 20);
    EXPECT_NEAR(doc.PaperHeight(), 16838, 20);
    EXPECT_EQ(doc.PrinterName(), "");

    // The PDF printed next is on landscape A4.
    prompts.queueFile(dir.filePath("a4.pdf").toStdString());
    doc.StartDocument();
    doc.AddParagraph("Mineral Requirements");
    doc.EndDocument();
    if (haveTool("pdfinfo")) {
        const QString info = runTool("pdfinfo", {dir.filePath("a4.pdf")});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842 x 595"))) << info.toStdString();
    }
}

}  // namespace
}  // namespace vesk::document::qt
