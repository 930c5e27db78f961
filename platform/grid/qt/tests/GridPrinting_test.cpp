// Printing a grid from the screen: the print dialog comes first, cancelling it prints
// nothing, and the pages carry the grid's cells under the job name given.

#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <document/qt/PageRenderer.h>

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
};

TEST_F(GridPrintingTest, CancellingTheDialogPrintsNothing) {
    QString error = "stale";
    EXPECT_FALSE(printGridWithDialog(sample.grid, "Herd.vsks - Dairy Mix", nullptr, &error,
                                     [](QDialog&) { return int(QDialog::Rejected); }, printer));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(GridPrintingTest, AcceptingTheDialogPrintsTheGridUnderItsName) {
    QString error;
    ASSERT_TRUE(printGridWithDialog(sample.grid, "Herd.vsks - Dairy Mix", nullptr, &error,
                                    [](QDialog&) { return int(QDialog::Accepted); }, printer));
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

}  // namespace
}  // namespace vesk::grid::qt
