#include "simulation/SettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "FileTestSupport.h"
#include "basic/NumberText.h"
#include "simulation/DataFiles.h"
#include "simulation/SimulationFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

// Settings that differ from the standard ones everywhere.
void unusualSettings(ProgramSettings& s) {
    s.AutoSaveOnExit = false;
    s.TreeVisible = false;
    s.CurrentInputsTab = 2;
    s.PrinterDevice = "Laser \xE2\x82\xAC";
    s.ReservedSetting1 = "kept";
    s.SummaryResultItems = {"a", "", "c", "d", "e", "f", "g", "h", "i"};
    s.DefaultSummaryByAnimalType = false;
    s.DefaultGroupReportComponents = 0x7FFFFFFF;
    s.DefaultHerdReportComponents = -5;
    s.HeaderFontName = "Arial";
    s.HeaderFontSize = 9.5f;
    s.BodyFontName = "Liberation Serif";
    s.BodyFontSize = 11.3f;
    s.HeaderChoices = {"x", "", "z"};
    s.FooterChoices = {"", "Disclaimer", "Page Number"};
    s.ZoomPercent = 75;
    s.ZoomMode = 2;
    s.ShowReportOptions = false;
    s.FeedLibraries = {{"One", "one.mdb", "/a", "secret"},        {"Two", "two.mdb", "/b", ""},
                       {"Three", "three.mdb", "/c", ""},          {"Four", "four.mdb", "/d", ""},
                       {"Mine", "mine.sqlite", "/home/me", "pw"}, {"Yours", "yours.sqlite", "/home/you", ""}};
    s.NumFeedLibraries = 6;
    s.CurrentFeedLibrary = {"Mine", "/home/me", "mine.sqlite", "pw"};
    s.ShowToolbarText = false;
    s.RunCompOnChange = false;
    s.ShowIterativeOptimizer = true;
    s.EuropeSettings = 1;
    s.ShowAdvancedOptions = true;
    s.NegRumBalAdj = false;
    s.PrtB3Adjust = true;
    s.AdjPepDegEscp = false;
    s.IonoForAll = true;
    s.CopyLPMatrix = true;
    s.UseBeefNRC = true;
    s.UseHarwin = true;
    s.YG_FC = 0.1f + 0.2f;
    s.YG_NFC = 1.0f / 3.0f;
    s.AdvancedUrinaryN = true;
    s.MicrobialAsh = true;
    s.UseCB2ForPB3 = true;
    s.ReservedSetting2 = "also kept";
    s.MainWindowState = 2;
    s.MainWindowLeft = -120;
    s.MainWindowTop = 45;
    s.MainWindowWidth = 14000;
    s.MainWindowHeight = 10500;
}

}  // namespace

TEST(SettingsFileTest, StandardSettingsLayout) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    p.sim.SimulationFileName = "herd.vsks";
    const auto path = p.folder / "settings.def";
    SettingsFile file;
    ASSERT_TRUE(file.save(path, p.settings, p.sim));
    const auto lines = crlfLines(readBytes(path));
    ASSERT_EQ(lines.size(), 84u) << "72 lines and three per library";
    EXPECT_EQ(lines[0], "Vesk Default Settings File - Version 1.0.0");
    EXPECT_EQ(lines[1], p.sim.SimulationFolder);
    EXPECT_EQ(lines[2], "herd.vsks");
    EXPECT_EQ(lines[3], "True");
    EXPECT_EQ(lines[5], "Parameters");
    EXPECT_EQ(lines[6], "0");
    EXPECT_EQ(lines[7], " 0 ");
    EXPECT_EQ(lines[8], " 0 ");
    EXPECT_EQ(lines[10], "N/A");
    EXPECT_EQ(lines[11], "ME Balance");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[24], "8");
    EXPECT_EQ(lines[33], " 100 ");
    EXPECT_EQ(lines[36], "4");
    EXPECT_EQ(lines[37], "Pelto Feed Library");
    EXPECT_EQ(lines[38], "Pelto Feed Library.sqlite");
    EXPECT_EQ(lines[49], "Pelto Feed Library") << "the current library: name, file name, folder";
    EXPECT_EQ(lines[50], "Pelto Feed Library.sqlite");
    EXPECT_EQ(lines[55], "0") << "EuropeSettings";
    EXPECT_EQ(lines[64], "0.4");
    for (size_t k = 70; k < 78; ++k) EXPECT_EQ(lines[k], "") << k;
    EXPECT_EQ(lines[83], "End of Vesk Default Settings File");
}

TEST(SettingsFileTest, StandardSettingsLineForLine) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    p.settings.ShowAdvancedOptions = true;
    p.sim.SimulationFileName = "herd.vsks";
    const auto path = p.folder / "settings.def";
    ASSERT_TRUE(SettingsFile().save(path, p.settings, p.sim));
    const std::string sims = p.state.DocumentsFolder + "/Kelmor/Vesk Files/Simulations";
    const std::string libs = p.state.DocumentsFolder + "/Kelmor/Vesk Files/Feed Libraries";
    std::vector<std::string> expected = {
        "Vesk Default Settings File - Version 1.0.0", sims, "herd.vsks", "True", "True", "Parameters", "0",
        " 0 ", " 0 ", "", "N/A", "ME Balance", "MP Balance", "ME Allowable Milk", "MP Allowable Milk", "",
        "Predicted Dry Matter Intake", "DMI/Maintenance DMI", "", "Predicted Ruminal pH", "True", "0", "0",
        "Times New Roman", "8", "Times New Roman", "12", "Medium Date (01-Jan-99)", "Group Name",
        "Page Number", "", "Disclaimer", "", " 100 ", " 0 ", "True", "4",
        // The four libraries: name, file name, folder; then the current one the same way.
        "Pelto Feed Library", "Pelto Feed Library.sqlite", libs, "Pelto Tropical Feed Library",
        "Pelto Tropical Feed Library.sqlite", libs, "Osk Feed Library", "Pelto - Osk Feed Library.sqlite", libs,
        "User-Created Feeds Library", "Pelto User-Created Feeds Library.sqlite", libs, "Pelto Feed Library",
        "Pelto Feed Library.sqlite", libs,
        // ShowToolbarText to UseCB2ForPB3, then ReservedSetting2.
        "True", "True", "False", "0", "True", "True", "False", "True", "False", "False", "False", "False",
        "0.4", "0.4", "False", "False", "False", ""};
    for (int k = 0; k < 8; ++k) expected.push_back("");
    for (int k = 0; k < 5; ++k) expected.push_back(" 0 ");
    expected.push_back("End of Vesk Default Settings File");
    const auto lines = crlfLines(readBytes(path));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
}

TEST(SettingsFileTest, EachFlagLineReadsIntoItsOwnSetting) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    const auto path = p.folder / "settings.def";
    ASSERT_TRUE(SettingsFile().save(path, p.settings, p.sim));
    const auto standard = crlfLines(readBytes(path));
    using S = ProgramSettings;
    // Line numbers with four libraries.
    const struct {
        size_t line;
        bool S::*setting;
    } flags[] = {
        {4, &S::AutoSaveOnExit},
        {5, &S::TreeVisible},
        {21, &S::DefaultSummaryByAnimalType},
        {36, &S::ShowReportOptions},
        {53, &S::ShowToolbarText},
        {54, &S::RunCompOnChange},
        {55, &S::ShowIterativeOptimizer},
        {57, &S::ShowAdvancedOptions},
        {58, &S::NegRumBalAdj},
        {59, &S::PrtB3Adjust},
        {60, &S::AdjPepDegEscp},
        {61, &S::IonoForAll},
        {62, &S::CopyLPMatrix},
        {63, &S::UseBeefNRC},
        {64, &S::UseHarwin},
        {67, &S::AdvancedUrinaryN},
        {68, &S::MicrobialAsh},
        {69, &S::UseCB2ForPB3},
    };
    for (const auto& flipped : flags) {
        SCOPED_TRACE(flipped.line);
        auto lines = standard;
        std::string& text = lines[flipped.line - 1];
        ASSERT_TRUE(text == "True" || text == "False") << text;
        const bool stored = text == "True";
        text = stored ? "0" : "-1";  // numbers count as flags too
        writeBytes(path, joinCrlf(lines));
        ProgramSettings read;
        ASSERT_TRUE(SettingsFile().load(path, read, p.sim, p.prompts, {}));
        for (const auto& f : flags) {
            const bool wanted = f.line == flipped.line ? !stored : standard[f.line - 1] == "True";
            EXPECT_EQ(read.*f.setting, wanted) << "line " << f.line;
        }
    }
}

TEST(SettingsFileTest, ReadsBackWhatWasWritten) {
    TestProgram p;
    unusualSettings(p.settings);
    p.sim.SimulationFolder = "/data/herds";
    p.sim.SimulationFileName = "Caf\xC3\xA9 herd.vsks";
    p.settings.CurrentScreenName = "Groups";
    const auto path = p.folder / "settings.def";
    SettingsFile file;
    ASSERT_TRUE(file.save(path, p.settings, p.sim));
    EXPECT_EQ(crlfLines(readBytes(path)).size(), 90u);
    EXPECT_EQ(readBytes(path).find("secret"), std::string::npos) << "no password is written";

    TestProgram q;
    General::StandardSettings(q.ctx);
    ASSERT_TRUE(file.load(path, q.settings, q.sim, q.prompts, [] { FAIL() << "no standard settings"; }));
    EXPECT_TRUE(q.prompts.messages().empty());
    ProgramSettings expected = p.settings;
    expected.EuropeSettings = -1;
    expected.CurrentScreenName = "Parameters";
    const auto& s = q.settings;
    EXPECT_EQ(s.SummaryResultItems, expected.SummaryResultItems);
    EXPECT_EQ(s.HeaderChoices, expected.HeaderChoices);
    EXPECT_EQ(s.FooterChoices, expected.FooterChoices);
    EXPECT_EQ(s.CurrentScreenName, "Parameters");
    EXPECT_EQ(s.EuropeSettings, -1);
    EXPECT_EQ(s.DefaultGroupReportComponents, 0x7FFFFFFF);
    EXPECT_EQ(s.DefaultHerdReportComponents, -5);
    EXPECT_EQ(std::bit_cast<uint32_t>(s.YG_FC), std::bit_cast<uint32_t>(expected.YG_FC));
    EXPECT_EQ(std::bit_cast<uint32_t>(s.YG_NFC), std::bit_cast<uint32_t>(expected.YG_NFC));
    EXPECT_EQ(s.BodyFontSize, 11.3f);
    ASSERT_EQ(s.NumFeedLibraries, 6);
    ASSERT_EQ(s.FeedLibraries.size(), 6u);
    EXPECT_EQ(s.FeedLibraries[4].LibraryName, "Mine");
    EXPECT_EQ(s.FeedLibraries[4].LibraryFileName, "mine.sqlite");
    EXPECT_EQ(s.FeedLibraries[4].LibraryFilePath, "/home/me");
    EXPECT_EQ(s.FeedLibraries[4].LibraryPassword, "") << "the password does not survive";
    EXPECT_EQ(s.CurrentFeedLibrary.LibraryName, "Mine");
    EXPECT_EQ(s.CurrentFeedLibrary.LibraryFilePath, "/home/me");
    EXPECT_EQ(s.CurrentFeedLibrary.LibraryFileName, "mine.sqlite");
    const bool flags[] = {s.AutoSaveOnExit,    s.TreeVisible,     s.DefaultSummaryByAnimalType,
                          s.ShowReportOptions, s.ShowToolbarText, s.RunCompOnChange,
                          s.NegRumBalAdj,      s.AdjPepDegEscp};
    for (bool f : flags) EXPECT_FALSE(f);
    const bool on[] = {s.ShowIterativeOptimizer, s.ShowAdvancedOptions, s.PrtB3Adjust, s.IonoForAll,
                       s.CopyLPMatrix,           s.UseBeefNRC,          s.UseHarwin,   s.AdvancedUrinaryN,
                       s.MicrobialAsh,           s.UseCB2ForPB3};
    for (bool f : on) EXPECT_TRUE(f);
    EXPECT_EQ(s.ReservedSetting1, "kept");
    EXPECT_EQ(s.ReservedSetting2, "also kept");
    EXPECT_EQ(s.PrinterDevice, "Laser \xE2\x82\xAC");
    EXPECT_EQ(s.ZoomPercent, 75);
    EXPECT_EQ(s.ZoomMode, 2);
    EXPECT_EQ(s.CurrentInputsTab, 2);
    EXPECT_EQ(s.MainWindowState, 2);
    EXPECT_EQ(s.MainWindowLeft, -120);
    EXPECT_EQ(s.MainWindowHeight, 10500);
    EXPECT_EQ(q.sim.SimulationFolder, "/data/herds");
    EXPECT_EQ(q.sim.SimulationFileName, "Caf\xC3\xA9 herd.vsks");
    EXPECT_EQ(q.sim.SimulationName, "Caf\xC3\xA9 herd.vsks");
}

TEST(SettingsFileTest, DecimalCommaOptionStaysOn) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    const auto path = p.folder / "settings.def";
    SettingsFile file;
    for (int16_t stored : {int16_t{1}, int16_t{-1}}) {
        p.settings.EuropeSettings = stored;
        ASSERT_TRUE(file.save(path, p.settings, p.sim));
        EXPECT_EQ(crlfLines(readBytes(path))[55], basic::textForm(stored));
        ASSERT_TRUE(file.load(path, p.settings, p.sim, p.prompts, {}));
        EXPECT_EQ(p.settings.EuropeSettings, -1);
    }
}

TEST(SettingsFileTest, ThroughTheProgramContext) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    p.state.setActiveScreen("Options");
    p.shell.placement = {2, 120.5, 119.5, 14000.25, 10499.75};
    ASSERT_TRUE(General::SaveDefaultDataFile(p.ctx));
    const auto lines = crlfLines(readBytes(settingsFilePath(p.state.AppDataFolder)));
    EXPECT_EQ(lines[5], "Parameters") << "only Parameters, Feeds and Groups are written";
    EXPECT_EQ(lines[78], " 2 ");
    EXPECT_EQ(lines[79], " 120.5 ");
    EXPECT_EQ(p.shell.callsTo("SetStatusBar").front(), "SetStatusBar(|Saving Program Settings...)");

    p.state.setActiveScreen("Feeds");
    ASSERT_TRUE(General::SaveDefaultDataFile(p.ctx));
    EXPECT_EQ(crlfLines(readBytes(settingsFilePath(p.state.AppDataFolder)))[5], "Feeds");

    TestProgram q;
    q.state.AppDataFolder = p.state.AppDataFolder;
    ASSERT_TRUE(General::LoadDefaultDataFile(q.ctx));
    EXPECT_EQ(q.settings.CurrentScreenName, "Parameters") << "the program always starts on Parameters";
    EXPECT_TRUE(q.state.ParametersScreenActive);
    EXPECT_TRUE(q.shell.autoSaveChecked);
    // Window values come back as whole numbers, halves to even.
    EXPECT_EQ(q.settings.MainWindowLeft, 120);
    EXPECT_EQ(q.settings.MainWindowTop, 120);
    EXPECT_EQ(q.settings.MainWindowWidth, 14000);
    EXPECT_EQ(q.settings.MainWindowHeight, 10500);
}

TEST(SettingsFileTest, MissingFileGivesStandardSettingsWithoutAMessage) {
    TestProgram p;
    unusualSettings(p.settings);
    EXPECT_FALSE(General::LoadDefaultDataFile(p.ctx));
    EXPECT_TRUE(p.prompts.messages().empty());
    EXPECT_TRUE(p.settings.AutoSaveOnExit);
    EXPECT_EQ(p.settings.ZoomPercent, 100);
    EXPECT_EQ(p.settings.NumFeedLibraries, 4);
    EXPECT_EQ(p.sim.SimulationFolder, standardSimulationFolder(p.state.DocumentsFolder));
}

TEST(SettingsFileTest, DamagedFilesShowTheMessageAndKeepNothingOfThem) {
    TestProgram source;
    unusualSettings(source.settings);
    const auto good = source.folder / "good.def";
    ASSERT_TRUE(SettingsFile().save(good, source.settings, source.sim));
    const auto lines = crlfLines(readBytes(good));
    using Lines = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void(Lines&)> damage;
    } cases[] = {
        {"no point after the 37th character",
         [](Lines& l) { l[0] = "Vesk Default Settings File - Version 1"; }},
        {"one point only", [](Lines& l) { l[0] = "Vesk Default Settings File - Version 1.0"; }},
        {"letters in the version", [](Lines& l) { l[0] = "Vesk Default Settings File - Version a.b.c"; }},
        {"short header", [](Lines& l) { l[0] = "Settings"; }},
        {"letters in a flag", [](Lines& l) { l[3] = "Sometimes"; }},
        {"letters in a number", [](Lines& l) { l[24] = "big"; }},
        {"zoom too large", [](Lines& l) { l[33] = " 99999 "; }},
        {"ends before the end line", [](Lines& l) { l.pop_back(); }},
        {"truncated", [](Lines& l) { l.resize(40); }},
        {"empty", [](Lines& l) { l.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        p.settings.ShowAdvancedOptions = false;
        p.settings.MainWindowWidth = 777;
        auto damaged = lines;
        c.damage(damaged);
        writeBytes(settingsFilePath(p.state.AppDataFolder), joinCrlf(damaged));
        EXPECT_FALSE(General::LoadDefaultDataFile(p.ctx));
        ASSERT_EQ(p.prompts.messages().size(), 1u);
        EXPECT_EQ(p.prompts.lastMessage().title, "Cannot Load Default Settings Data File");
        EXPECT_EQ(
            p.prompts.lastMessage().text,
            "Your Default Settings file is either corrupted or invalid.\r\nTherefore, standard settings will "
            "be used, instead, and a new Default Settings File will be created.");
        EXPECT_EQ(p.prompts.lastMessage().icon, ui::Icon::Critical);
        EXPECT_TRUE(p.settings.AutoSaveOnExit) << "standard settings";
        EXPECT_EQ(p.settings.HeaderFontName, "Times New Roman");
        EXPECT_FALSE(p.settings.ShowAdvancedOptions) << "nothing read from the damaged file is kept";
        EXPECT_EQ(p.settings.MainWindowWidth, 777);
        EXPECT_TRUE(p.exits.empty());
    }
}

TEST(SettingsFileTest, AFailedWriteKeepsThePreviousFile) {
    TestProgram p;
    General::StandardSettings(p.ctx);
    ASSERT_TRUE(General::SaveDefaultDataFile(p.ctx));
    const std::string before = readBytes(settingsFilePath(p.state.AppDataFolder));
    p.settings.HeaderFontName = std::string(20000, 'x');
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        saved = General::SaveDefaultDataFile(p.ctx);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(settingsFilePath(p.state.AppDataFolder)), before);
}

TEST(ProgramDataFolders, TheFoldersOfTheProgramsOwnDataAreTheUsersAloneWhateverTheUmask) {
    // A new account's home with nothing below it: each writer makes the folders it needs, the
    // parts above included (~/.local also holds the feed libraries' lock, refused when others may
    // write in it).
    using Write = std::function<bool(TestProgram&, const fs::path& appData)>;
    const struct Writer {
        const char* name;
        Write write;
    } writers[] = {
        {"the settings", [](TestProgram& p, const fs::path&) { return General::SaveDefaultDataFile(p.ctx); }},
        {"the default simulation",
         [](TestProgram& p, const fs::path&) { return General::SaveDefaultSimulation(p.ctx); }},
        {"the log",
         [](TestProgram& p, const fs::path& appData) {
             ErrorTrap trap{p.prompts, logFilePath(appData), kProgramVersion, [](int) {}};
             return trap.LogEvent("started");
         }},
    };
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(0277)}) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(w.name) + ", umask 0" + std::to_string(mask / 64) +
                         std::to_string(mask / 8 % 8) + std::to_string(mask % 8));
            TestProgram p;
            General::StandardSettings(p.ctx);
            const fs::path home = p.folder / "home";
            fs::create_directories(home);
            fs::permissions(home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
            const fs::path appData = home / ".local" / "share";
            p.state.AppDataFolder = appData.string();
            const mode_t old = umask(mask);
            const bool written = w.write(p, appData);
            umask(old);
            EXPECT_TRUE(written);
            for (const fs::path& part :
                 {home / ".local", appData, appData / "Kelmor", veskFilesFolder(appData)}) {
                struct stat st {};
                ASSERT_EQ(lstat(part.c_str(), &st), 0) << part;
                EXPECT_EQ(st.st_mode & 07777, 0700u) << part;
            }
            EXPECT_EQ(fs::status(home).permissions(), fs::perms(0755))
                << "a folder that was there stays as it was";
        }
    }
}
