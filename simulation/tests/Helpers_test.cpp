#include "simulation/Helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/RecordingShell.h"
#include "simulation/Units.h"

using namespace vesk;

namespace {
ProgramSettings withEurope(int16_t value) {
    ProgramSettings s;
    s.EuropeSettings = value;
    return s;
}
}  // namespace

TEST(FormatValue, PointOrCommaByTheOption) {
    const auto off = withEurope(0), on = withEurope(1), onAfterRestart = withEurope(-1);
    EXPECT_EQ(General::FormatValue(1234.5, "#,##0.00", off), "1,234.50");
    EXPECT_EQ(General::FormatValue(1234.5, "#,##0.00", on), "1.234,50");
    EXPECT_EQ(General::FormatValue(1234.5, "#,##0.00", onAfterRestart), "1.234,50");
    EXPECT_EQ(General::FormatValue(0.125, "00.0%", on), "12,5%");
    EXPECT_EQ(General::FormatValue(1234567, "#,##0", on), "1.234.567");
    EXPECT_EQ(General::FormatValue("12,5", "0.00", on), "12,50");
    EXPECT_EQ(General::FormatValue("12.5", "0.00", off), "12.50");
    EXPECT_EQ(General::FormatValue("N/A", "0.00", off), "N/A");
}

TEST(FormatValue, SinglesFormatFromTheirSevenDigitText) {
    const auto off = withEurope(0);
    // 2.675f is 2.67499995...; its seven-digit text 2.675 rounds up.
    EXPECT_EQ(General::FormatValue(2.675f, "0.00", off), "2.68");
    EXPECT_EQ(General::FormatValue(661.45831f, "0.0", off), "661.5");
    EXPECT_EQ(General::FormatValue(1.5e-7f, "0.0000000", off), "0.0000002");
    EXPECT_EQ(General::FormatValue(-0.0004f, "0.00", off), "0.00");
    EXPECT_EQ(General::FormatValue(int16_t{42}, "0.0", off), "42.0");
    EXPECT_EQ(General::FormatValue(1234.5, "Currency", off), "$1,234.50");
}

TEST(FormatValue, ANumberTextTakesItsDecimalCommaOnlyWithTheOption) {
    const struct {
        int16_t europe;
        const char* in;
        const char* out;
    } cases[] = {
        {1, "12,5", "12,50"}, {-1, "12,5", "12,50"}, {0, "12,5", "12,5"},
        {1, "12.5", "12,50"}, {0, "12.5", "12.50"},  {1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::FormatValue(std::string(c.in), "0.00", withEurope(c.europe)), c.out) << c.in;
}

TEST(Temperatures, ConvertBothWays) {
    EXPECT_EQ(General::FahrenheitToCelsius(212), 100.0f);
    EXPECT_EQ(General::CelsiusToFahrenheit(-40), -40.0f);
    EXPECT_EQ(General::CelsiusToFahrenheit(20), 68.0f);
    EXPECT_FLOAT_EQ(General::FahrenheitToCelsius(General::CelsiusToFahrenheit(15.56f)), 15.56f);
}

TEST(Paths, FileAndFolderOfAPath) {
    const struct {
        const char* path;
        const char* file;
        const char* folder;
    } cases[] = {
        {"/data/herd.vsks", "herd.vsks", "/data/"},
        {"herd.vsks", "", "herd.vsks/"},
        {"/data/", "", "/data/"},
        {"", "", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(General::FileNameOfPath(c.path), c.file) << c.path;
        EXPECT_EQ(General::FolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(FileExists, RegularVisibleFilesAndWildcards) {
    namespace fs = std::filesystem;
    // A folder of this process only: ctest runs tests side by side.
    const fs::path dir = fs::temp_directory_path() / ("vesk-fileexists-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "herd.vsks") << "x";
    std::ofstream(dir / ".hidden") << "x";

    std::string error = "untouched";
    EXPECT_FALSE(General::FileExists("", error));
    EXPECT_TRUE(General::FileExists((dir / "herd.vsks").string(), error));
    EXPECT_FALSE(General::FileExists((dir / "none.vsks").string(), error));
    EXPECT_FALSE(General::FileExists((dir / "sub").string(), error));
    EXPECT_FALSE(General::FileExists((dir / ".hidden").string(), error));
    EXPECT_TRUE(General::FileExists((dir / "*.vsks").string(), error));
    EXPECT_TRUE(General::FileExists((dir / "herd.vs?s").string(), error));
    EXPECT_FALSE(General::FileExists((dir / "*.def").string(), error));
    EXPECT_FALSE(General::FileExists((dir / "no-folder" / "x.vsks").string(), error));
    EXPECT_EQ(error, "untouched");
    fs::remove_all(dir);
}

TEST(Units, DisplayConversionsRoundTrip) {
    EXPECT_DOUBLE_EQ(units::weightToDisplay(100, false), 220.462);
    EXPECT_DOUBLE_EQ(units::weightToDisplay(100, true), 100);
    EXPECT_DOUBLE_EQ(units::weightFromDisplay(units::weightToDisplay(635, false), false), 635);
    EXPECT_DOUBLE_EQ(units::energyToDisplay(2, false), 8.3736);
    EXPECT_NEAR(units::quantityToDisplay(3.3, 33, false), 10, 1e-12);
    EXPECT_DOUBLE_EQ(units::quantityToDisplay(3.3, 0, false), 0);
    EXPECT_NEAR(units::quantityFromDisplay(10, 33, false), 3.3, 1e-12);
    EXPECT_NEAR(units::milkPriceToDisplay(0.31, false), 14.06135, 1e-4);
}

TEST(ShellState, ExactlyOneScreenIsActive) {
    ShellState s;
    s.setActiveScreen("Feeds");
    EXPECT_TRUE(s.FeedsScreenActive);
    EXPECT_EQ(s.activeScreen(), "Feeds");
    s.setActiveScreen("Reports");
    EXPECT_FALSE(s.FeedsScreenActive);
    EXPECT_TRUE(s.ReportsScreenActive);
    s.setActiveScreen("Nowhere");
    EXPECT_EQ(s.activeScreen(), "");
}

TEST(RecordingShell, RecordsCallsInOrder) {
    RecordingShell shell;
    shell.SetStatusBar("", "Saving Program Settings...");
    shell.MoveTo("Parameters");
    shell.SetStatusBar("", "");
    EXPECT_EQ(shell.callsTo("SetStatusBar"),
              (std::vector<std::string>{"SetStatusBar(|Saving Program Settings...)", "SetStatusBar(|)"}));
    EXPECT_EQ(shell.status, "Ready");
    EXPECT_EQ(shell.count("MoveTo"), 1);
    EXPECT_EQ(shell.calls[1], "MoveTo(Parameters)");
}
