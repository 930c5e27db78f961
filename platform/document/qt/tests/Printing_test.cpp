#include "document/qt/Printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include "QtTestSupport.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::letterPage;

class PrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    static constexpr const char* Unknown = "No Such Printer On This Desk";
};

TEST_F(PrintingTest, UnknownPrinterNamesAreRefusedWithTheName) {
    for (const char* name : {Unknown, "Lab printer (2nd floor)", "lpt1:"}) {
        if (installedPrinters().contains(name, Qt::CaseInsensitive)) continue;
        QString resolved = "unchanged", error;
        EXPECT_FALSE(resolvePrinter(name, &resolved, &error)) << name;
        EXPECT_EQ(resolved, "unchanged") << name;
        EXPECT_TRUE(error.startsWith("Invalid printer name")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString("\"%1\"").arg(name))) << error.toStdString();
    }
}

TEST_F(PrintingTest, NoNameMeansTheDefaultPrinter) {
    QString resolved, error;
    if (defaultPrinter().isEmpty()) {
        EXPECT_FALSE(resolvePrinter("", &resolved, &error));
        EXPECT_EQ(error, "No printer is installed.");
        EXPECT_FALSE(resolvePrinter("   ", &resolved, &error));
    } else {
        ASSERT_TRUE(resolvePrinter("", &resolved, &error));
        EXPECT_EQ(resolved, defaultPrinter());
    }
    for (const QString& installed : installedPrinters()) {
        ASSERT_TRUE(resolvePrinter(installed.toUpper(), &resolved, &error));
        EXPECT_EQ(resolved, installed);
    }
}

TEST_F(PrintingTest, PrintingToAnUnknownPrinterFailsWithoutPrinting) {
    FinishedDocument doc;
    doc.pages.push_back(letterPage(0));
    QString error;
    EXPECT_FALSE(printDocument(doc, Unknown, &error));
    EXPECT_TRUE(error.contains(Unknown)) << error.toStdString();
}

TEST_F(PrintingTest, PageSetupRoundTripsThroughAPrinter) {
    PageSetup letterPortrait;
    PageSetup a4Landscape;
    a4Landscape.paperWidth = 11906;
    a4Landscape.paperHeight = 16838;
    a4Landscape.orientation = 1;
    a4Landscape.marginLeft = 1440;
    a4Landscape.marginTop = 1080;
    a4Landscape.marginRight = 360;
    a4Landscape.marginBottom = 1440;
    PageSetup legal;
    legal.paperWidth = 12240;
    legal.paperHeight = 20160;
    legal.marginTop = 0;
    PageSetup wideCustom;  // a paper given wider than high is kept in portrait terms
    wideCustom.paperWidth = 6000;
    wideCustom.paperHeight = 4000;
    for (const PageSetup& setup : {letterPortrait, a4Landscape, legal, wideCustom}) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        applySetupToPrinter(setup, printer);
        const PageSetup back = setupFromPrinter(printer, setup);
        EXPECT_NEAR(back.paperWidth, std::min(setup.paperWidth, setup.paperHeight), 20) << setup.paperHeight;
        EXPECT_NEAR(back.paperHeight, std::max(setup.paperWidth, setup.paperHeight), 20) << setup.paperHeight;
        EXPECT_EQ(back.orientation, setup.orientation);
        EXPECT_NEAR(back.marginLeft, setup.marginLeft, 1);
        EXPECT_NEAR(back.marginRight, setup.marginRight, 1);
        EXPECT_NEAR(back.marginTop, setup.marginTop, 1);
        EXPECT_NEAR(back.marginBottom, setup.marginBottom, 1);
    }
}

// The dialogs run through a stand-in that makes the user's choices on the dialog's printer
// and answers as the user would, so nothing modal appears.
TEST_F(PrintingTest, AcceptedSetupDialogsApplyTheirChoices) {
    struct Case {
        const char* name;
        int kind;
        int answer;
        bool applied;
    } cases[] = {{"page set-up accepted", 1, QDialog::Accepted, true},
                 {"page set-up cancelled", 1, QDialog::Rejected, false},
                 {"printer accepted", 2, QDialog::Accepted, true},
                 {"printer cancelled", 2, QDialog::Rejected, false}};
    for (const Case& c : cases) {
        PageSetup setup;  // Letter portrait, half-inch margins
        setup.printerName = "Old Printer";
        const PageSetup before = setup;
        bool ran = false;
        const bool accepted = printerSetupDialog(c.kind, setup, nullptr, [&](QDialog& dialog) {
            ran = true;
            QPrinter* printer = c.kind == 1 ? static_cast<QPageSetupDialog&>(dialog).printer()
                                            : static_cast<QPrintDialog&>(dialog).printer();
            // The dialog opens on the document's settings.
            EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait) << c.name;
            EXPECT_NEAR(printer->pageLayout().margins(QPageLayout::Point).left(), 36, 0.1) << c.name;
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Landscape);
            printer->setPageMargins(QMarginsF(72, 54, 72, 54), QPageLayout::Point);
            return c.answer;
        });
        EXPECT_TRUE(ran) << c.name;
        EXPECT_EQ(accepted, c.applied) << c.name;
        if (c.applied) {
            EXPECT_NEAR(setup.paperWidth, 11906, 20) << c.name;
            EXPECT_NEAR(setup.paperHeight, 16838, 20) << c.name;
            EXPECT_EQ(setup.orientation, 1) << c.name;
            EXPECT_NEAR(setup.marginLeft, 1440, 1) << c.name;
            EXPECT_NEAR(setup.marginTop, 1080, 1) << c.name;
        } else {
            EXPECT_EQ(setup.paperWidth, before.paperWidth) << c.name;
            EXPECT_EQ(setup.orientation, before.orientation) << c.name;
            EXPECT_EQ(setup.marginTop, before.marginTop) << c.name;
        }
        // No installed printer was chosen, so the stored name stays.
        if (installedPrinters().isEmpty()) {
            EXPECT_EQ(setup.printerName, "Old Printer") << c.name;
        }
    }
}

TEST_F(PrintingTest, UnknownDialogKindsShowNothing) {
    for (int kind : {0, 3, -1}) {
        PageSetup setup;
        bool ran = false;
        EXPECT_FALSE(printerSetupDialog(kind, setup, nullptr, [&](QDialog&) {
            ran = true;
            return int(QDialog::Accepted);
        }));
        EXPECT_FALSE(ran) << kind;
    }
}

}  // namespace
}  // namespace vesk::document::qt
