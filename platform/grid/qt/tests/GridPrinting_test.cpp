// Printing a grid from the screen: the print dialog comes first, cancelling it prints
// nothing, and the pages carry the grid's cells under the job name given.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <document/qt/PageRenderer.h>
#include <ui/ScriptedPrompts.h>

#include "QtTestSupport.h"
#include "SampleGrid.h"
#include "grid/qt/GridPrinting.h"

namespace vesk::grid::qt {
namespace {

class GridPrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { document::qt::testing::ensureApp(); }
    grid::testing::SampleGrid sample;
    int printed = 0;
    document::FinishedDocument pages;
    PagePrinter printer = [this](const document::FinishedDocument& doc, const QString&, QString*) {
        ++printed;
        pages = doc;
        return true;
    };
    // The print system: one printer, or none.
    static bool onePrinter(const QString&, QString* resolved, QString*) {
        *resolved = "Office Laser";
        return true;
    }
    static bool noPrinter(const QString&, QString*, QString* error) {
        *error = "No printer is installed.";
        return false;
    }
};

TEST_F(GridPrintingTest, CancellingTheDialogPrintsNothing) {
    QString error = "stale";
    EXPECT_FALSE(printGridWithDialog(sample.grid, "Herd.vsks - Dairy Mix", nullptr, &error,
                                     [](QDialog&) { return int(QDialog::Rejected); }, printer, {}, onePrinter));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(GridPrintingTest, AcceptingTheDialogPrintsTheGridUnderItsName) {
    QString error;
    ASSERT_TRUE(printGridWithDialog(sample.grid, "Herd.vsks - Dairy Mix", nullptr, &error,
                                    [](QDialog&) { return int(QDialog::Accepted); }, printer, {}, onePrinter));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(pages.name, "Herd.vsks - Dairy Mix");
    ASSERT_EQ(pages.pages.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& t : pages.pages[0].texts) texts.push_back(t.text);
    for (const char* want : {"Feed Name", "Soybean Meal, 48%", "Protein Concentrate", "53.80", "20.00"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;

    // The printed page, for people to look at.
    QDir().mkpath(VESK_SCREENSHOT_DIR);
    EXPECT_TRUE(document::qt::renderPage(pages.pages[0], 96).save(QString(VESK_SCREENSHOT_DIR) + "/grid-printed-page.png"));
}

TEST_F(GridPrintingTest, WithoutAPrinterTheGridIsPrintedIntoAPdfFile) {
    QTemporaryDir dir;
    ui::ScriptedPrompts prompts;
    const document::qt::PdfFallback pdf{&prompts, [&] { return dir.path().toStdString(); }};
    bool dialogShown = false;
    const auto run = [&](QDialog&) {
        dialogShown = true;
        return int(QDialog::Accepted);
    };
    struct Case {
        const char* name;
        std::string answer;  // "" cancels
        bool written;
    } cases[] = {{"named", dir.filePath("dairy mix").toStdString(), true}, {"cancelled", "", false}};
    for (const Case& c : cases) {
        QFile::remove(dir.filePath("dairy mix.pdf"));
        if (!c.answer.empty()) prompts.queueFile(c.answer);
        QString error = "stale";
        EXPECT_EQ(printGridWithDialog(sample.grid, "Herd.vsks - Dairy Mix", nullptr, &error, run, printer, pdf, noPrinter),
                  c.written)
            << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
        EXPECT_EQ(prompts.fileDialogs().back().options.fileName, "Herd.vsks - Dairy Mix.pdf") << c.name;
        EXPECT_EQ(QFile::exists(dir.filePath("dairy mix.pdf")), c.written) << c.name;
    }
    EXPECT_FALSE(dialogShown);  // there is no printer to choose
    EXPECT_EQ(printed, 0);
    QFile file(dir.filePath("dairy mix.pdf"));
    prompts.queueFile(file.fileName().toStdString());
    QString error;
    ASSERT_TRUE(printGridWithDialog(sample.grid, "Dairy Mix", nullptr, &error, run, printer, pdf, noPrinter));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(5), "%PDF-");

    // Nobody to ask: refused with the reason.
    EXPECT_FALSE(printGridWithDialog(sample.grid, "Dairy Mix", nullptr, &error, run, printer, {}, noPrinter));
    EXPECT_EQ(error, "No printer is installed.");
}

}  // namespace
}  // namespace vesk::grid::qt
