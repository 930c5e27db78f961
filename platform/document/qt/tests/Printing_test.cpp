#include "document/qt/Printing.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ui/ScriptedPrompts.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "document/qt/PageSetupDialog.h"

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

// A print system with one printer, "Office Laser", its default.
bool onePrinter(const QString& name, QString* resolved, QString* error) {
    if (name.trimmed().isEmpty() || name.trimmed().compare("Office Laser", Qt::CaseInsensitive) == 0) {
        *resolved = "Office Laser";
        return true;
    }
    if (error) *error = "Invalid printer name";
    return false;
}

bool noPrinter(const QString&, QString*, QString* error) {
    if (error) *error = "No printer is installed.";
    return false;
}

// The dialogs of a print system with a printer run through a stand-in that makes the user's
// choices on the dialog's printer and answers as the user would, so nothing modal appears.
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
        }, onePrinter);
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

TEST_F(PrintingTest, WithoutAPrinterThePageSetIsUpInTheProgramsOwnDialog) {
    // Chosen with the keyboard and the mouse in the dialog's window, in either measure.
    struct Case {
        QLocale locale;
        const char* typedTop;
        double top;  // twips
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "1.25", 1800},
                 {QLocale(QLocale::German, QLocale::Germany), "31,8", 1803}};
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        PageSetup setup;  // Letter portrait, half-inch margins
        setup.marginRight = 1000;  // shown rounded, kept as it is when left alone
        bool ran = false;
        EXPECT_FALSE(printerSetupDialog(2, setup, nullptr, [&](QDialog&) {
            ran = true;
            return int(QDialog::Accepted);
        }, noPrinter)) << "no printer to choose";
        EXPECT_FALSE(ran);
        const bool accepted = printerSetupDialog(1, setup, nullptr, [&](QDialog& d) {
            auto* dialog = dynamic_cast<PageSetupDialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return int(QDialog::Rejected);
            ran = true;
            EXPECT_EQ(dialog->metric(), c.locale.measurementSystem() == QLocale::MetricSystem);
            EXPECT_TRUE(dialog->paper()->currentText().startsWith("Letter"));
            EXPECT_TRUE(dialog->portrait()->isChecked());
            if (!testing::showWindow(*dialog, dialog->sizeHint())) return int(QDialog::Rejected);
            testing::saveScreenshot(*dialog, dialog->metric() ? "page_setup_dialog_metric" : "page_setup_dialog");
            // Alt+A goes to the paper list, where Down picks the next paper: Legal.
            testing::key(dialog, Qt::Key_A, Qt::AltModifier);
            testing::key(dialog, Qt::Key_Down);
            testing::click(dialog->landscape());
            testing::key(dialog, Qt::Key_T, Qt::AltModifier);
            testing::key(dialog, Qt::Key_A, Qt::ControlModifier);
            testing::type(dialog, c.typedTop);
            testing::key(dialog, Qt::Key_Return);
            return dialog->result();
        }, noPrinter);
        EXPECT_TRUE(ran);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(setup.paperWidth, 12240);
        EXPECT_EQ(setup.paperHeight, 20160);
        EXPECT_EQ(setup.orientation, 1);
        EXPECT_EQ(setup.marginTop, c.top);
        EXPECT_EQ(setup.marginLeft, 720);
        EXPECT_EQ(setup.marginRight, 1000);

        // Cancelled, nothing changes.
        const PageSetup kept = setup;
        EXPECT_FALSE(printerSetupDialog(1, setup, nullptr, [](QDialog& d) {
            static_cast<PageSetupDialog&>(d).landscape()->setChecked(false);
            return int(QDialog::Rejected);
        }, noPrinter));
        EXPECT_EQ(setup.orientation, kept.orientation);
    }
    QLocale::setDefault(before);
}

TEST_F(PrintingTest, APaperOutsideTheListStaysAsItIs) {
    PageSetup odd;
    odd.paperWidth = 7000;
    odd.paperHeight = 9000;
    PageSetupDialog dialog(odd);
    EXPECT_TRUE(dialog.paper()->currentText().startsWith("Other")) << dialog.paper()->currentText().toStdString();
    EXPECT_EQ(dialog.chosen().paperWidth, 7000);
    EXPECT_EQ(dialog.chosen().paperHeight, 9000);
    PageSetup a4;
    a4.paperWidth = 11906;
    a4.paperHeight = 16838;
    EXPECT_TRUE(PageSetupDialog(a4).paper()->currentText().startsWith("A4"));
}

TEST_F(PrintingTest, ThePdfFileIsAskedForInTheSaveDialog) {
    QTemporaryDir dir;
    ui::ScriptedPrompts prompts;
    const PdfFallback pdf{&prompts, [&] { return dir.path().toStdString(); }};
    struct Case {
        std::string answer;
        std::string path;
    } cases[] = {{dir.filePath("ration").toStdString(), dir.filePath("ration.pdf").toStdString()},
                 {dir.filePath("Ration.PDF").toStdString(), dir.filePath("Ration.PDF").toStdString()},
                 {"", ""}};
    for (const Case& c : cases) {
        if (!c.answer.empty()) prompts.queueFile(c.answer);
        EXPECT_EQ(askPdfFile(pdf, "Vesk Report"), c.path) << c.answer;
        const auto& asked = prompts.fileDialogs().back();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.options.fileName, "Vesk Report.pdf");
        EXPECT_EQ(asked.options.initialFolder, dir.path().toStdString());
        EXPECT_EQ(asked.options.filter, "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*");
        EXPECT_NE(asked.options.title.find("PDF"), std::string::npos);
    }
    EXPECT_EQ(askPdfFile(PdfFallback{}, "Vesk Report"), "");  // nobody to ask
    // A report's name is offered as a file name: a "/" in it would name a folder.
    prompts.queueFile("");
    askPdfFile(pdf, "Heifers - Min/Vit Feed Report");
    EXPECT_EQ(prompts.fileDialogs().back().options.fileName, "Heifers - Min-Vit Feed Report.pdf");
}

// A new PDF file gets the permissions the umask gives the user's files; one printed over an
// existing file keeps that file's own.
TEST_F(PrintingTest, APdfFileGetsTheUsersNormalPermissions) {
    FinishedDocument doc;
    doc.name = "Vesk Report";
    doc.pages.push_back(letterPage(0));
    QTemporaryDir dir;
    namespace fs = std::filesystem;
    const mode_t umaskWas = ::umask(022);
    const QString fresh = dir.filePath("fresh.pdf");
    QString error;
    EXPECT_TRUE(printToPdf(doc, fresh, &error)) << error.toStdString();
    EXPECT_EQ(fs::status(fresh.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const QString kept = dir.filePath("kept.pdf");
    QFile(kept).open(QIODevice::WriteOnly);
    fs::permissions(kept.toStdString(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(printToPdf(doc, kept, &error)) << error.toStdString();
    EXPECT_EQ(fs::status(kept.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ::umask(umaskWas);
}

TEST_F(PrintingTest, PrintingIntoAPdfFileKeepsEachPagesPaper) {
    FinishedDocument doc;
    doc.name = "Vesk Report";
    for (int orientation : {0, 1, 0}) {
        FinishedPage page = letterPage(orientation);
        page.texts.push_back(testing::text(720, 1440, orientation ? "Mineral Requirements" : "Summary Report",
                                           testing::font("Arial", 12)));
        doc.pages.push_back(page);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the previous file");
    old.close();
    QString error;
    ASSERT_TRUE(printToPdf(doc, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(5), "%PDF-");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"});  // nothing left over
    if (testing::haveTool("pdfinfo")) {
        const QString info = testing::runTool("pdfinfo", {"-f", "1", "-l", "3", path});
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+612 x 792"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+792 x 612"))) << info.toStdString();
        const QString text = testing::runTool("pdftotext", {path, "-"});
        EXPECT_TRUE(text.contains("Mineral Requirements")) << text.toStdString();
    }

    // A folder that cannot be written: refused with the name, nothing written.
    const QString nowhere = dir.filePath("no such folder/printed.pdf");
    EXPECT_FALSE(printToPdf(doc, nowhere, &error));
    EXPECT_TRUE(error.contains(nowhere)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
}  // namespace vesk::document::qt
