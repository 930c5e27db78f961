#include "simulation/SimulationFile.h"

#include <gtest/gtest.h>

#include <regex>

#include "FileTestSupport.h"
#include "simulation/FeedsFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

const std::string kDefaultFeed = "Corn Sil. 40% GR - Medium grnd (308)";

// Reads a file into a fresh simulation without any fallback.
bool readInto(const fs::path& path, Simulation& sim, SimulationFileReader* readerOut = nullptr) {
    SimulationFileReader reader;
    SimulationFileContent content;
    const bool ok = reader.read(path, content);
    if (ok) installSimulation(sim, std::move(content));
    if (readerOut) *readerOut = reader;
    return ok;
}

// Rewrites every line of a file's bytes.
std::string mapLines(const std::string& bytes,
                     const std::function<std::string(size_t, const std::string&)>& f) {
    auto lines = crlfLines(bytes);
    for (size_t k = 0; k < lines.size(); ++k) lines[k] = f(k, lines[k]);
    return joinCrlf(lines);
}

}  // namespace

TEST(SimulationFileLayout, DefaultSimulationSavesLineForLine) {
    TestProgram p;
    General::CreateDefaultSimulation(p.ctx);
    const auto path = p.folder / "default.vsks";
    ASSERT_TRUE(General::SaveSimulationDataFile(p.ctx, path));
    const auto expected = crlfLines(readBytes(dataFile("default_simulation.vsks")));
    const auto written = crlfLines(readBytes(path));
    ASSERT_EQ(written.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(written[k], expected[k]) << "line " << k + 1;
    EXPECT_EQ(readBytes(path), readBytes(dataFile("default_simulation.vsks")))
        << "every line ends with CR LF";
    EXPECT_TRUE(p.prompts.messages().empty());
    EXPECT_EQ(p.shell.count("RetrieveCurrentInputs"), 1);
    EXPECT_EQ(p.shell.status, "Ready");
}

TEST(SimulationFileLayout, HandWrittenDefaultFileLoadsAsTheDefaultSimulation) {
    TestProgram p;
    p.sim.SimulationFileName = "default_simulation.vsks";
    auto path = dataFile("default_simulation.vsks");
    General::LoadSimulationDataFile(p.ctx, path);
    EXPECT_TRUE(p.prompts.messages().empty());

    Simulation expected;
    TestProgram q;
    General::CreateDefaultSimulation(q.ctx);
    expectSameSimulation(p.sim, q.sim);
    EXPECT_EQ(p.sim.SimulationName, "default_simulation.vsks")
        << "the name is the file's, line 3 is not read";
    EXPECT_EQ(p.sim.CurrentGroupName, "Default Animal Group");
    EXPECT_EQ(p.sim.CurrentFeedName, kDefaultFeed);
    EXPECT_EQ(p.sim.CurrentMixName, "");
    EXPECT_EQ(p.sim.NumAnimalGroups, 1);
    EXPECT_EQ(p.sim.NumMixes, 0);
    EXPECT_EQ(p.sim.FeedsCollection.item(1)->TDN, 0.0f) << "TDN is not part of the feed record";
    EXPECT_EQ(p.shell.count("SimParametersSetUp"), 2);
}

TEST(SimulationFileRoundTrip, EveryStoredValueComesBackBitForBit) {
    ScratchFolder dir;
    Simulation sim;
    generateSimulation(sim, 12, 3, 5);
    const auto path = dir / "gen.vsks";
    SimulationFileWriter writer;
    ASSERT_TRUE(writer.write(path, sim)) << writer.errorString();

    Simulation back;
    back.SimulationFileName = "gen.vsks";
    ASSERT_TRUE(readInto(path, back));
    expectSameSimulation(back, sim);
    EXPECT_EQ(back.CurrentGroupName, "Group 1");
    EXPECT_EQ(back.NumMixes, 3);

    // Writing what was read gives the same file again.
    const auto again = dir / "again.vsks";
    back.SimulationName = sim.SimulationName;
    ASSERT_TRUE(writer.write(again, back));
    EXPECT_EQ(readBytes(again), readBytes(path));
}

TEST(SimulationFileRoundTrip, MixComponentsAreTheFeedsOfTheSameName) {
    ScratchFolder dir;
    Simulation sim;
    generateSimulation(sim, 3, 2, 1);
    const auto path = dir / "mixes.vsks";
    ASSERT_TRUE(SimulationFileWriter().write(path, sim));
    Simulation back;
    ASSERT_TRUE(readInto(path, back));
    for (const auto& mix : back.MixesCollection) {
        for (auto it = mix->MixFeeds.begin(); it != mix->MixFeeds.end(); ++it) {
            EXPECT_EQ(it->get(), back.FeedsCollection.item(it.key()).get()) << it.key();
        }
    }
    // An edit through the mix is seen through the feeds, and it keeps the fields only the feeds
    // section stores.
    auto component = back.MixesCollection.item(1)->MixFeeds.item(1);
    component->DM = 12.5f;
    EXPECT_EQ(back.FeedsCollection.item(component->FeedName)->DM, 12.5f);
    EXPECT_EQ(component->Sugar, sim.FeedsCollection.item(component->FeedName)->Sugar);
}

TEST(SimulationFileRoundTrip, CommentsKeepTheirEmptyLines) {
    const struct {
        const char* comments;
        const char* readBack;
        size_t commentLines;  // lines of the comments block in the file
    } cases[] = {
        {"", "", 1},
        {"One line", "One line", 2},
        {"a\r\n\r\nb", "a\r\n\r\nb", 4},
        {"ends with an empty line\r\n", "ends with an empty line\r\n", 3},
        {"\r\n\r\nleading empty lines", "leading empty lines", 2},
        {"lone\nline feeds", "lone\r\nline feeds", 3},
        {"** End of Comments **\r\nmore", "** End of Comments ** \r\nmore", 3},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        Simulation sim;
        generateSimulation(sim, 1, 0, 1);
        sim.SimulationComments = c.comments;
        const auto path = dir / "comments.vsks";
        ASSERT_TRUE(SimulationFileWriter().write(path, sim));
        const auto lines = crlfLines(readBytes(path));
        EXPECT_EQ(lines[7 + c.commentLines], kFeedsHeader) << c.comments;
        if (c.commentLines == 1) {
            EXPECT_EQ(lines[7], "");
        }
        Simulation back;
        ASSERT_TRUE(readInto(path, back)) << c.comments;
        EXPECT_EQ(back.SimulationComments, c.readBack);
    }
}

TEST(SimulationFileForms, OlderWordsCommasAndOtherLineEndsLoad) {
    TestProgram p;
    generateSimulation(p.sim, 4, 1, 2);
    const auto path = p.folder / "source.vsks";
    ASSERT_TRUE(SimulationFileWriter().write(path, p.sim));
    const std::string bytes = readBytes(path);
    const std::regex decimal(R"(^\s*-?\d+\.\d+(E[-+]\d+)?\s*$)");

    const struct {
        const char* what;
        std::function<std::string(const std::string&)> transform;
    } forms[] = {
        {"older header and end lines",
         [](const std::string& b) {
             return mapLines(b, [](size_t, const std::string& l) {
                 for (const char* word : {"Simulation Data File", "Feeds Collection Data File",
                                          "Mixes Collection Data File", "Animal Group Data File"}) {
                     if (l == std::string("Vesk ") + word) return std::string("Pelto ") + word;
                     if (l == std::string("End of Vesk ") + word) return std::string("End of Pelto ") + word;
                 }
                 return l;
             });
         }},
        {"decimal commas",
         [&](const std::string& b) {
             return mapLines(b, [&](size_t, const std::string& l) {
                 if (!std::regex_match(l, decimal)) return l;
                 std::string out = l;
                 out[out.find('.')] = ',';
                 return out;
             });
         }},
        {"lone CR", [](const std::string& b) { return std::regex_replace(b, std::regex("\r\n"), "\r"); }},
        {"lone LF", [](const std::string& b) { return std::regex_replace(b, std::regex("\r\n"), "\n"); }},
        {"no line end after the last line", [](const std::string& b) { return b.substr(0, b.size() - 2); }},
    };
    for (const auto& form : forms) {
        const std::string changed = form.transform(bytes);
        ASSERT_NE(changed, bytes) << form.what;
        const auto file = p.folder / "form.wbs";
        writeBytes(file, changed);
        Simulation back;
        ASSERT_TRUE(readInto(file, back)) << form.what;
        expectSameSimulation(back, p.sim);
    }
}

TEST(SimulationFileRations, EveryGroupFeedsEachFeedOnceInFeedOrder) {
    ScratchFolder dir;
    Simulation sim;
    generateSimulation(sim, 3, 0, 2);
    const auto path = dir / "ration.vsks";
    ASSERT_TRUE(SimulationFileWriter().write(path, sim));
    // The first group's block names a feed that does not exist in place of "Feed 2", and lists
    // "Feed 3" in other letter case.
    int pairsSeen = 0;
    writeBytes(path, mapLines(readBytes(path), [&](size_t, const std::string& l) {
                   if (l == "Feed 2" && pairsSeen++ == 1) return std::string("Straw");
                   if (l == "Feed 3" && pairsSeen == 2) return std::string("FEED 3");
                   return l;
               }));
    Simulation back;
    ASSERT_TRUE(readInto(path, back));
    const auto& ration = back.AnimalGroupsCollection.item(1)->QtyFed;
    ASSERT_EQ(ration.count(), 3);
    EXPECT_EQ(ration.keyAt(1), "Feed 1");
    EXPECT_EQ(ration.keyAt(2), "Feed 2");
    EXPECT_EQ(ration.keyAt(3), "Feed 3");
    EXPECT_EQ(ration.item("Feed 2"), 0.0f) << "a feed the block does not list is fed 0";
    EXPECT_FALSE(ration.contains("Straw"));
    EXPECT_EQ(ration.item("Feed 3"), sim.AnimalGroupsCollection.item(1)->QtyFed.item("Feed 3"));
    expectSameRation(*back.AnimalGroupsCollection.item(2), *sim.AnimalGroupsCollection.item(2));
}

TEST(SimulationFileGroups, ASecondGroupOfTheSameNameIsRenamedAfterTheLoad) {
    TestProgram p;
    generateSimulation(p.sim, 2, 0, 2);
    p.sim.AnimalGroupsCollection.item(2)->Name = "group 1";  // the key stays, the section says "group 1"
    const auto path = p.folder / "dup.vsks";
    ASSERT_TRUE(SimulationFileWriter().write(path, p.sim));
    p.sim.SimulationFileName = "dup.vsks";
    auto loadPath = path;
    General::LoadSimulationDataFile(p.ctx, loadPath);
    ASSERT_EQ(p.sim.AnimalGroupsCollection.count(), 2);
    EXPECT_EQ(p.sim.AnimalGroupsCollection.item(2)->Name, "group 1 #2");
    EXPECT_EQ(p.sim.AnimalGroupsCollection.keyAt(2), "group 1 #2");
    EXPECT_EQ(p.titles(), std::vector<std::string>{"Duplicate Animal Group Name"});
}

// A damaged file is refused with its message and replaced by the fallback the loader promises;
// the program never ends.
TEST(SimulationFileDamage, EachDamageHasItsMessageAndFallback) {
    enum Fallback { DefaultFile, NewDefault };
    using Lines = std::vector<std::string>;
    const auto find = [](const Lines& l, const std::string& what, int nth = 1) {
        for (size_t k = 0; k < l.size(); ++k)
            if (l[k] == what && --nth == 0) return k;
        ADD_FAILURE() << "no line " << what;
        return size_t{0};
    };
    const struct {
        const char* what;
        std::function<void(Lines&)> damage;
        std::vector<std::string> titles;
        Fallback fallback;
        const char* textPart;
    } cases[] = {
        {"empty file",
         [](Lines& l) { l.clear(); },
         {"Error"},
         NewDefault,
         "Error Number :   62\r\nError Description :  Input past end of file\r\n\r\nCannot Load Default Data "
         "File."},
        {"version without points",
         [](Lines& l) { l[0] = "Version 1"; },
         {"Error"},
         NewDefault,
         "Number :   5"},
        {"letters in the version",
         [](Lines& l) { l[0] = "Version 1.x.0"; },
         {"Corrupted File"},
         NewDefault,
         "The simulation data file has been corrupted."},
        {"wrong header",
         [](Lines& l) { l[1] = "Vesk Simulation Data"; },
         {"Incorrect File Format"},
         DefaultFile,
         "This is not a Vesk Simulation File.  Load process aborted."},
        {"header in other letter case",
         [](Lines& l) { l[1] = "vesk simulation data file"; },
         {"Incorrect File Format"},
         DefaultFile,
         "Load process aborted."},
        {"flag that is no flag",
         [](Lines& l) { l[3] = "Maybe"; },
         {"Corrupted File"},
         NewDefault,
         "corrupted"},
        {"truncated in the feeds",
         [](Lines& l) { l.resize(60); },
         {"Error"},
         DefaultFile,
         "Error Number :   62\r\nError Description :  Input past end of file\r\n\r\n"
         "Cannot Load Data File.  Loading Default Data instead."},
        {"truncated in a group",
         [](Lines& l) { l.resize(l.size() - 40); },
         {"Error"},
         DefaultFile,
         "Cannot Load Data File."},
        {"letters in a feed number",
         [&](Lines& l) { l[find(l, "Feed 2") + 13] = "3x"; },
         {"Simulation Load Error"},
         DefaultFile,
         "either incompatible or has been corrupted."},
        {"empty feed number",
         [&](Lines& l) { l[find(l, "Feed 2") + 13] = ""; },
         {"Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"feed count one short",
         [&](Lines& l) { l[find(l, kFeedsHeader) + 1] = "3"; },
         {"Error Loading Input File", "Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"feed names differing in case",
         [&](Lines& l) { l[find(l, "Feed 2")] = "FEED 1"; },
         {"Error"},
         DefaultFile,
         "Number :   457"},
        {"feed count zero",
         [&](Lines& l) { l[find(l, kFeedsHeader) + 1] = "0"; },
         {"Error"},
         DefaultFile,
         "Cannot Load Data File."},
        {"mix count one short",
         [&](Lines& l) { l[find(l, "Vesk Mixes Collection Data File") + 1] = " 0 "; },
         {"Error Loading Input File", "Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"letters in a mix total",
         [&](Lines& l) { l[find(l, "Mix 1") + 2] = "lots"; },
         {"Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"too large a mix total",
         [&](Lines& l) { l[find(l, "Mix 1") + 2] = " 1E+39 "; },
         {"Error"},
         DefaultFile,
         "Number :   6"},
        {"letters in a group number",
         [&](Lines& l) { l[find(l, "Group 1") + 4] = "sixty"; },
         {"Corrupted File"},
         NewDefault,
         "corrupted"},
        {"letters in a quantity",
         [&](Lines& l) { l[find(l, "Feed 1", 2) + 1] = " one "; },
         {"Corrupted File"},
         NewDefault,
         "corrupted"},
        {"no groups",
         [&](Lines& l) {
             const size_t count = find(l, "Vesk Animal Group Data File") - 1;
             l[count] = " 0 ";
             l.erase(l.begin() + static_cast<std::ptrdiff_t>(count + 1), l.end() - 1);
         },
         {"Error"},
         DefaultFile,
         "Error Number :   9\r\nError Description :  Subscript out of range"},
        {"group count one short",
         [&](Lines& l) { l[find(l, "Vesk Animal Group Data File") - 1] = " 1 "; },
         {"Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"wrong feeds header",
         [&](Lines& l) { l[find(l, kFeedsHeader)] = "Vesk Feeds Collection"; },
         {"Incorrect File Format", "Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        {"wrong mixes header",
         [&](Lines& l) { l[find(l, "Vesk Mixes Collection Data File")] = "Vesk Mixes"; },
         {"Simulation Load Error"},
         DefaultFile,
         "incompatible"},
        // A refused group section closes the file; the next step then fails as plain damage.
        {"wrong header of the first group",
         [&](Lines& l) { l[find(l, "Vesk Animal Group Data File")] = "Animal Group"; },
         {"Incorrect File Format", "Error"},
         DefaultFile,
         "Error Number :   5\r\nError Description :  Invalid procedure call or argument\r\n\r\n"
         "Cannot Load Data File.  Loading Default Data instead."},
        {"wrong group header",
         [&](Lines& l) { l[find(l, "Vesk Animal Group Data File", 2)] = "Animal Group"; },
         {"Incorrect File Format", "Error"},
         DefaultFile,
         "Error Number :   52\r\nError Description :  Bad file name or number\r\n\r\n"
         "Cannot Load Data File.  Loading Default Data instead."},
        {"ends where the feeds begin",
         [&](Lines& l) { l.resize(find(l, kFeedsHeader)); },
         {"Error"},
         DefaultFile,
         "Error Number :   62"},
        {"ends where the mixes begin",
         [&](Lines& l) { l.resize(find(l, "Vesk Mixes Collection Data File")); },
         {"Error"},
         DefaultFile,
         "Error Number :   62"},
        {"ends where a group begins",
         [&](Lines& l) { l.resize(find(l, "Vesk Animal Group Data File", 2)); },
         {"Error"},
         DefaultFile,
         "Error Number :   62\r\nError Description :  Input past end of file"},
        {"wrong group end line",
         [&](Lines& l) { l[find(l, "End of Vesk Animal Group Data File", 2)] = "End of Group"; },
         {"Error Loading Input File", "Error"},
         DefaultFile,
         "Error Number :   52"},
        {"wrong end line",
         [](Lines& l) { l.back() = "End of Vesk Simulation"; },
         {"Simulation Load Error"},
         DefaultFile,
         "incompatible"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram p;
        // The default simulation file holds a simulation of its own, recognisable by its feed.
        Simulation fallback;
        generateSimulation(fallback, 1, 0, 1, 99);
        fallback.FeedsCollection.item(1)->FeedName = "Fallback feed";
        fallback.AnimalGroupsCollection.item(1)->QtyFed = {};
        fallback.AnimalGroupsCollection.item(1)->QtyFed.add(1.0f, "Fallback feed");
        ASSERT_TRUE(SimulationFileWriter().write(defaultSimulationFilePath(p.state.AppDataFolder), fallback));

        generateSimulation(p.sim, 3, 1, 2);
        const auto path = p.folder / "damaged.vsks";
        ASSERT_TRUE(SimulationFileWriter().write(path, p.sim));
        auto lines = crlfLines(readBytes(path));
        c.damage(lines);
        writeBytes(path, joinCrlf(lines));

        Simulation untouched;
        SimulationFileReader reader;
        EXPECT_FALSE(readInto(path, untouched, &reader));
        EXPECT_TRUE(untouched.FeedsCollection.empty()) << "a refused file changes nothing";

        p.sim.SimulationFolder = p.folder.path().string();
        p.sim.SimulationFileName = "damaged.vsks";
        auto loadPath = path;
        General::LoadSimulationDataFile(p.ctx, loadPath);
        EXPECT_EQ(p.titles(), c.titles);
        EXPECT_NE(p.prompts.lastMessage().text.find(c.textPart), std::string::npos)
            << p.prompts.lastMessage().text;
        EXPECT_TRUE(p.exits.empty());
        ASSERT_EQ(p.sim.FeedsCollection.count(), 1);
        EXPECT_EQ(p.sim.FeedsCollection.item(1)->FeedName,
                  c.fallback == DefaultFile ? std::string("Fallback feed") : kDefaultFeed);
        EXPECT_EQ(p.sim.SimulationFileName, kDefaultSimulationFileName);
    }
}

TEST(SimulationFileFallbacks, MissingFilesLeadToTheDefaultFileThenToANewSimulation) {
    TestProgram p;
    p.state.ProgramLoading = true;
    p.sim.SimulationFolder = (p.folder / "simulations").string();
    fs::create_directories(p.folder / "simulations");
    p.sim.SimulationFileName = "herd.vsks";

    // The default file is missing too: two messages, then a new default simulation.
    General::LoadDefaultSimulation(p.ctx);
    EXPECT_EQ(p.titles(), (std::vector<std::string>{"Simulation Data File Not Found",
                                                    "Default Simulation Data File Not Found"}));
    EXPECT_EQ(p.sim.SimulationFolder, veskFilesFolder(p.state.AppDataFolder).string());
    EXPECT_EQ(p.sim.SimulationFileName, kDefaultSimulationFileName);
    EXPECT_EQ(p.sim.AnimalGroupsCollection.item(1)->Name, "Default Animal Group");
    EXPECT_EQ(p.shell.count("MoveTo"), 0) << "no screen work while starting up";

    // With the default file there, a missing last file loads it and the path follows.
    TestProgram q;
    Simulation saved;
    generateSimulation(saved, 2, 0, 1);
    ASSERT_TRUE(SimulationFileWriter().write(defaultSimulationFilePath(q.state.AppDataFolder), saved));
    q.sim.SimulationFolder = q.folder.path().string();
    q.sim.SimulationFileName = "gone.vsks";
    auto path = q.folder / "gone.vsks";
    General::LoadSimulationDataFile(q.ctx, path);
    EXPECT_EQ(q.titles(), std::vector<std::string>{"Simulation Data File Not Found"});
    EXPECT_EQ(path, defaultSimulationFilePath(q.state.AppDataFolder));
    expectSameSimulation(q.sim, saved);
    EXPECT_EQ(q.sim.SimulationName, kDefaultSimulationFileName);
}

TEST(SimulationFileFallbacks, MissingFolderAndDamagedDefaultFile) {
    {
        TestProgram p;
        Simulation saved;
        generateSimulation(saved, 2, 0, 1);
        ASSERT_TRUE(SimulationFileWriter().write(defaultSimulationFilePath(p.state.AppDataFolder), saved));
        p.sim.SimulationFolder = (p.folder / "no such folder").string();
        p.sim.SimulationFileName = "herd.vsks";
        auto path = p.folder / "no such folder" / "herd.vsks";
        General::LoadSimulationDataFile(p.ctx, path);
        EXPECT_EQ(p.titles(), std::vector<std::string>{"Path Not Found"});
        EXPECT_EQ(
            p.prompts.lastMessage().text,
            "Cannot find the drive path you last used.\r\nLoading Default Simulation Data File instead.");
        expectSameSimulation(p.sim, saved);
    }
    {
        // A damaged default file is read once, then a new default simulation is made.
        TestProgram p;
        writeBytes(defaultSimulationFilePath(p.state.AppDataFolder), "Version 1.0.0\r\nsomething else\r\n");
        p.sim.SimulationFileName = kDefaultSimulationFileName;
        General::LoadDefaultSimulation(p.ctx);
        EXPECT_EQ(p.titles(), std::vector<std::string>{"Incorrect File Format"});
        EXPECT_EQ(p.sim.AnimalGroupsCollection.item(1)->Name, "Default Animal Group");
        EXPECT_EQ(p.sim.SimulationFileName, kDefaultSimulationFileName);
    }
}

TEST(SimulationFileLoad, ScreenTreeAndStatusWorkAroundALoad) {
    TestProgram p;
    p.settings.TreeVisible = true;
    General::CreateDefaultSimulation(p.ctx);
    p.shell.calls.clear();
    Simulation saved;
    generateSimulation(saved, 2, 0, 2);
    const auto path = p.folder / "herd.vsks";
    ASSERT_TRUE(SimulationFileWriter().write(path, saved));
    p.sim.SimulationFolder = p.folder.path().string();
    p.sim.SimulationFileName = "herd.vsks";
    auto loadPath = path;
    const int pumpsBefore = p.prompts.pumps();
    General::LoadSimulationDataFile(p.ctx, loadPath);
    EXPECT_EQ(p.shell.calls, (std::vector<std::string>{
                                 "MoveTo(Parameters)",
                                 "SimParametersSetUp()",
                                 "SetStatusBar(|Loading Simulation Data File...)",
                                 "RemoveGroupFromTree(Default Animal Group)",
                                 "SimParametersSetUp()",
                                 "SetUpTree()",
                                 "SetStatusBar(|)",
                             }));
    EXPECT_EQ(p.prompts.pumps() - pumpsBefore, 2);
    EXPECT_EQ(p.shell.status, "Ready");
    EXPECT_EQ(p.sim.CurrentGroupName, "Group 1");

    // Without the tree pane the tree is left alone.
    p.settings.TreeVisible = false;
    p.shell.calls.clear();
    General::LoadSimulationDataFile(p.ctx, loadPath);
    EXPECT_EQ(p.shell.count("RemoveGroupFromTree"), 0);
    EXPECT_EQ(p.shell.count("SetUpTree"), 0);
}

TEST(SimulationFileFallbacks, MissingFolderOfTheDefaultFileMakesANewSimulation) {
    TestProgram p;
    p.state.AppDataFolder = (p.folder / "no such folder").string();
    p.sim.SimulationFileName = kDefaultSimulationFileName;
    General::LoadDefaultSimulation(p.ctx);
    ASSERT_EQ(p.titles(), std::vector<std::string>{"Path Not Found"});
    EXPECT_EQ(p.prompts.lastMessage().text,
              "Cannot find the drive path Default Simulation Data File was saved to.\r\n"
              "Creating a new Default Simulation Data File instead.");
    EXPECT_EQ(p.prompts.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(p.sim.AnimalGroupsCollection.item(1)->Name, "Default Animal Group");
}

TEST(SimulationFileSave, MissingFolderOffersToTryAgain) {
    TestProgram p;
    General::CreateDefaultSimulation(p.ctx);
    p.prompts.queueAnswer(ui::Answer::OK);
    p.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(General::SaveSimulationDataFile(p.ctx, p.folder / "missing" / "x.vsks"));
    ASSERT_EQ(p.prompts.messages().size(), 2u) << "OK tries again, Cancel gives up";
    EXPECT_EQ(p.prompts.messages()[0].title, "Path Not Found");
    EXPECT_EQ(p.prompts.messages()[0].buttons, ui::Buttons::OKCancel);
    EXPECT_EQ(p.prompts.messages()[0].text,
              "The program cannot find the drive path you last used.\r\nwould you like to try again?");
    EXPECT_FALSE(fs::exists(p.folder / "missing"));
    EXPECT_EQ(p.shell.status, "Saving Simulation Data File...") << "Cancel leaves the status as it was";
}

TEST(SimulationFileSave, AFailedSaveKeepsThePreviousFileAndTheProgram) {
    TestProgram p;
    generateSimulation(p.sim, 40, 2, 5);
    const auto path = p.folder / "herd.vsks";
    ASSERT_TRUE(General::SaveSimulationDataFile(p.ctx, path));
    const std::string before = readBytes(path);

    p.sim.FeedsCollection.item(1)->DM = 55;
    bool saved = true;
    {
        FileSizeLimit limit(8192);  // the disk fills up half-way through the new file
        saved = General::SaveSimulationDataFile(p.ctx, path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(p.folder.path()), fs::directory_iterator()), 2)
        << "herd.vsks and appdata: no temporary file left over";
    EXPECT_EQ(p.prompts.lastMessage().title, "Error");
    EXPECT_NE(p.prompts.lastMessage().text.find("Disk full"), std::string::npos);
    EXPECT_TRUE(p.exits.empty());

    // A value that cannot be written (not a number) fails before the disk is touched.
    p.sim.FeedsCollection.item(2)->CP = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(General::SaveSimulationDataFile(p.ctx, path));
    EXPECT_EQ(readBytes(path), before);
}

TEST(SimulationFileSave, DefaultSimulationFileCarriesItsOwnName) {
    TestProgram p;
    generateSimulation(p.sim, 2, 0, 1);
    p.sim.SimulationName = "My herd";
    fs::remove_all(p.folder / "appdata");
    ASSERT_TRUE(General::SaveDefaultSimulation(p.ctx));
    EXPECT_EQ(p.sim.SimulationName, "My herd");
    const auto lines = crlfLines(readBytes(defaultSimulationFilePath(p.state.AppDataFolder)));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Vesk Default Simulation Data");
}

TEST(SimulationFileRead, AReaderUsedAgainForgetsTheEarlierFailure) {
    TestProgram p;
    generateSimulation(p.sim, 2, 0, 1);
    const auto lines = crlfLines(SimulationFileWriter::compose(p.sim).bytes());
    auto endLost = lines;
    const auto feedsEnd = std::find(endLost.begin(), endLost.end(), kFeedsEnd);
    ASSERT_NE(feedsEnd, endLost.end());
    *feedsEnd = "End of something else";
    auto badFlag = lines;
    badFlag[3] = "Maybe";

    SimulationFileReader reader;
    SimulationFileContent content;
    auto in = basic::LineReader::fromBytes(joinCrlf(endLost));
    ASSERT_FALSE(reader.read(in, content));
    EXPECT_EQ(reader.sectionIcon(), ui::Icon::Critical);
    in = basic::LineReader::fromBytes(joinCrlf(badFlag));
    ASSERT_FALSE(reader.read(in, content));
    EXPECT_EQ(reader.failure(), SimulationFileReader::Failure::BadValue);
    EXPECT_EQ(reader.errorNumber(), 13);

    in = basic::LineReader::fromBytes(joinCrlf(lines));
    ASSERT_TRUE(reader.read(in, content));
    EXPECT_EQ(reader.failure(), SimulationFileReader::Failure::None);
    EXPECT_EQ(reader.errorNumber(), 0);
    EXPECT_EQ(reader.errorDescription(), "");
    EXPECT_EQ(reader.sectionMessage(), "");
    EXPECT_EQ(reader.sectionIcon(), ui::Icon::None);
    EXPECT_TRUE(reader.headerAccepted());
}
