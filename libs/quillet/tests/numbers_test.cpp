#include "quillet/Numbers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

using namespace quillet;

TEST(QuilletNumbers, LeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {"12.5 kg/d", 12.5}, {" 1 2 3", 123}, {"- 5", -5},  {"1.2.3", 1.2}, {"12,5", 12},
        {"abc", 0},          {"", 0},         {"-", 0},     {"1e3x", 1000}, {"1e", 1},
        {"2D2", 200},        {".5", 0.5},     {"\t7\n", 7}, {"+4.", 4},     {"150 kg", 150},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(text)), value) << text;
    EXPECT_TRUE(std::isinf(LeadingNumber("1e400")));
    EXPECT_TRUE(std::isinf(ToSingle(1e39)));
    EXPECT_TRUE(std::isinf(ToSingle(-1e39)));
    EXPECT_EQ(ToSingle(0.1), 0.1f);
}

TEST(QuilletNumbers, NumberText) {
    const std::pair<float, const char*> singles[] = {
        {0.5f, "0.5"},    {1600.0f, "1600"},   {12.5f, "12.5"},         {0.1f, "0.1"},
        {-2.5f, "-2.5"},  {0.0f, "0"},         {1234567.0f, "1234567"}, {123456789.0f, "1.234568E+08"},
        {1e-5f, "1E-05"}, {0.0001f, "0.0001"},
    };
    for (const auto& [v, text] : singles) EXPECT_EQ(NumberText(v).toStdString(), text);
    EXPECT_EQ(NumberText(0.1).toStdString(), "0.1");
    EXPECT_EQ(NumberText(2.5).toStdString(), "2.5");
    EXPECT_EQ(NumberText(123456789.0).toStdString(), "123456789");
}

TEST(QuilletNumbers, WholeTextConversion) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12.5", 12.5}, {" 12.5 ", 12.5}, {"+3", 3},     {".5", 0.5}, {"5.", 5},
        {"1e3", 1000},  {"-2D1", -20},    {"", {}},      {"-", {}},   {"1.2.3", {}},
        {"12,5", {}},   {"1e400", {}},    {"12 kg", {}}, {".", {}},   {"1e", {}},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ToDouble(text), value) << text;
        EXPECT_EQ(IsNumber(text), value.has_value()) << text;
    }
}

TEST(QuilletNumbers, FormatPatterns) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {2.5, "0.00", "2.50"},
        {2.675, "0.00", "2.68"},  // the decimal the user typed, not its binary neighbour
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {-1.5, "0", "-2"},
        {-0.001, "0.00", "0.00"},
        {9.999, "0.00", "10.00"},
        {5, "0.0000", "5.0000"},
        {0.04, "0.0", "0.0"},
        {12.5, "", "12.5"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "#,##0", "12"},
        {0.256, "0.0%", "25.6%"},
        {0.5, "#.00", ".50"},
        {12.5, ".00", "12.50"},
        {3.14159, "0.###", "3.142"},
        {3.1, "0.###", "3.1"},
        {1234, "0,", "1"},
        {123, "000-00", "001-23"},
        {-3, "0;(0)", "(3)"},
        {0, "0;-0;\"zero\"", "zero"},
        {7, "0\" kg\"", "7 kg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.v, c.pattern).toStdString(), c.text) << c.v << " " << c.pattern;
}

namespace {

// Makes the process run under a locale whose decimal separator is ",": an installed one, else
// one compiled from the system's locale sources (libc's localedef, Debian's "locales" package)
// into a folder of this test's own, found through LOCPATH. Empty when it worked, else why not.
std::string useCommaLocale(const QTemporaryDir& folder) {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return {};
    if (!folder.isValid()) return "no temporary folder for the locale: " + folder.errorString().toStdString();
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath("de_DE.UTF-8")});
    localedef.waitForFinished(-1);
    const std::string output = localedef.readAll().toStdString();
    setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return {};
    return "no comma locale is installed and none could be built (scripts/setup installs the "
           "\"locales\" package): localedef " +
           (localedef.error() == QProcess::FailedToStart ? std::string("did not start")
                                                         : "ended with status " + std::to_string(localedef.exitCode())) +
           "\n" + output;
}

}  // namespace

TEST(QuilletNumbers, IndependentOfTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    const char* locpath = std::getenv("LOCPATH");
    const std::optional<std::string> savedLocpath = locpath ? std::optional<std::string>(locpath) : std::nullopt;
    QTemporaryDir folder;
    if (const std::string problem = useCommaLocale(folder); !problem.empty()) {
        ADD_FAILURE() << problem;
    } else {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        EXPECT_DOUBLE_EQ(LeadingNumber("12.5"), 12.5);
        EXPECT_EQ(ToDouble("0.25"), 0.25);
        EXPECT_EQ(NumberText(0.5f).toStdString(), "0.5");
        EXPECT_EQ(FormatNumber(2.5, "0.00").toStdString(), "2.50");
    }
    std::setlocale(LC_ALL, saved.c_str());
    if (savedLocpath)
        setenv("LOCPATH", savedLocpath->c_str(), 1);
    else
        unsetenv("LOCPATH");
}
