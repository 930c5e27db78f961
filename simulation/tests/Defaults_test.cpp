#include "simulation/Defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>

#include "basic/VbError.h"
#include "simulation/ErrorTrap.h"
#include "support/RecordingShell.h"
#include "ui/ScriptedPrompts.h"

using namespace vesk;

namespace {

struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

// A program of its own for each test: settings, shell fake, scripted prompts, an error trap whose
// exit throws instead of ending the test run.
struct TestProgram {
    Simulation simulation;
    ProgramSettings settings;
    ShellState shellState;
    RecordingShell shell;
    ui::ScriptedPrompts prompts;
    ErrorTrap trap{prompts, std::filesystem::temp_directory_path() / "vesk-defaults-test.LOG",
                   kProgramVersion, [](int) { throw ProgramEnded(); }};
    ProgramContext context{simulation, settings, shellState, shell, prompts, trap};

    TestProgram() { shellState.DocumentsFolder = "/home/u/Documents"; }
};

std::shared_ptr<FeedClass> feed(const std::string& name) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    return f;
}

void addFeed(Simulation& sim, const std::string& name) {
    sim.FeedsCollection.add(feed(name), name);
    for (auto& g : sim.AnimalGroupsCollection) g->QtyFed.add(0.0f, name);
}

void addGroup(Simulation& sim, const std::string& name) {
    auto g = General::DefaultAnimalGroup(sim);
    g->Name = name;
    sim.AnimalGroupsCollection.add(g, name);
}

}  // namespace

TEST(CreateDefaultSimulation, OneGroupOneFeedNoMix) {
    TestProgram p;
    addFeed(p.simulation, "Hay");
    addGroup(p.simulation, "Old");
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "TMR";
    p.simulation.MixesCollection.add(mix, "TMR");
    p.simulation.CurrentMixName = "TMR";
    p.simulation.SimulationFolder = "/data/sims";
    p.simulation.LevelOneSolution = true;
    p.simulation.SimulationComments = "old";
    p.settings.ShowReportOptions = true;

    General::CreateDefaultSimulation(p.context);

    const Simulation& s = p.simulation;
    ASSERT_EQ(s.AnimalGroupsCollection.count(), 1);
    ASSERT_EQ(s.FeedsCollection.count(), 1);
    EXPECT_EQ(s.MixesCollection.count(), 0);
    const auto& g = *s.AnimalGroupsCollection.item(1);
    EXPECT_EQ(g.Name, "Default Animal Group");
    ASSERT_EQ(g.QtyFed.count(), 1);
    EXPECT_EQ(g.QtyFed.keyAt(1), "Corn Sil. 40% GR - Medium grnd (308)");
    EXPECT_EQ(g.QtyFed.item(1), 0.0f);
    EXPECT_EQ(s.CurrentGroupName, "Default Animal Group");
    EXPECT_EQ(s.CurrentFeedName, "Corn Sil. 40% GR - Medium grnd (308)");
    EXPECT_EQ(s.CurrentMixName, "");
    EXPECT_EQ(s.SimulationFileName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(s.SimulationName, "Vesk Default Simulation Data File.vsks");
    EXPECT_EQ(s.SimulationFolder, "/data/sims");
    EXPECT_TRUE(s.MetricUnits && s.DryMatterBasis && s.CalorieUnits);
    EXPECT_FALSE(s.LevelOneSolution);
    EXPECT_EQ(s.SimulationComments, "");
    EXPECT_EQ(s.NumAnimalGroups, 1);
    EXPECT_EQ(s.NumMixes, 0);
    EXPECT_TRUE(p.settings.TreeVisible);
    EXPECT_TRUE(p.settings.ShowAdvancedOptions);
    EXPECT_FALSE(p.settings.ShowReportOptions);
    EXPECT_EQ(p.settings.YG_NFC, 0.4f);
    // The main window was not visible yet: start-up shows the chosen screen.
    EXPECT_EQ(p.shell.count("StartUp"), 1);
    EXPECT_TRUE(p.prompts.messages().empty());
}

TEST(CreateDefaultSimulation, SetsEveryModelOptionAndLeavesTheOthers) {
    TestProgram p;
    ProgramSettings& s = p.settings;
    s.ShowToolbarText = false, s.RunCompOnChange = false, s.ShowIterativeOptimizer = true;
    s.ShowAdvancedOptions = false, s.NegRumBalAdj = false, s.PrtB3Adjust = true, s.AdjPepDegEscp = false;
    s.IonoForAll = true, s.ShowReportOptions = true, s.CopyLPMatrix = true, s.UseBeefNRC = true;
    s.UseHarwin = true, s.YG_FC = 0.7f, s.YG_NFC = 0.9f, s.TreeVisible = false;
    s.AdvancedUrinaryN = true, s.EuropeSettings = 1, s.MicrobialAsh = true;

    General::CreateDefaultSimulation(p.context);

    EXPECT_TRUE(s.ShowToolbarText);
    EXPECT_TRUE(s.RunCompOnChange);
    EXPECT_FALSE(s.ShowIterativeOptimizer);
    EXPECT_TRUE(s.ShowAdvancedOptions);
    EXPECT_TRUE(s.NegRumBalAdj);
    EXPECT_FALSE(s.PrtB3Adjust);
    EXPECT_TRUE(s.AdjPepDegEscp);
    EXPECT_FALSE(s.IonoForAll);
    EXPECT_FALSE(s.ShowReportOptions);
    EXPECT_FALSE(s.CopyLPMatrix);
    EXPECT_FALSE(s.UseBeefNRC);
    EXPECT_FALSE(s.UseHarwin);
    EXPECT_EQ(s.YG_FC, 0.4f);
    EXPECT_EQ(s.YG_NFC, 0.4f);
    EXPECT_TRUE(s.TreeVisible);
    // Options a new simulation does not choose.
    EXPECT_TRUE(s.AdvancedUrinaryN);
    EXPECT_EQ(s.EuropeSettings, 1);
    EXPECT_TRUE(s.MicrobialAsh);
}

TEST(CreateDefaultSimulation, NoStartUpOnceTheWindowShows) {
    TestProgram p;
    p.shell.visible = true;
    General::CreateDefaultSimulation(p.context);
    EXPECT_EQ(p.shell.count("StartUp"), 0);
}

TEST(DefaultAnimalGroup, DefaultInputsAndOneEntryPerFeed) {
    Simulation sim;
    addFeed(sim, "Hay");
    addFeed(sim, "Corn");
    auto g = General::DefaultAnimalGroup(sim);
    EXPECT_EQ(sim.CurrentAnimalGroup, g);
    EXPECT_EQ(sim.AnimalGroupsCollection.count(), 0);
    EXPECT_EQ(g->FBW, 661.45831f);
    EXPECT_EQ(g->SBW, 635.0f);
    EXPECT_EQ(g->CalvingInterval, 24.0f);
    EXPECT_EQ(g->NumberInGroup, 1);
    EXPECT_EQ(g->DaysToFeed, 365);
    EXPECT_EQ(g->Grade, "");
    EXPECT_EQ(g->NightCooling, "Night Cooling");
    EXPECT_EQ(g->Low_RNR, 0.8f);
    EXPECT_EQ(g->Up_eNDF, 10.0f);
    EXPECT_EQ(g->IntakeScalar, 1.0f);
    EXPECT_EQ(g->MinNightTemp, 0.0f);
    ASSERT_EQ(g->QtyFed.count(), 2);
    EXPECT_EQ(g->QtyFed.keyAt(1), "Hay");
    EXPECT_EQ(g->QtyFed.keyAt(2), "Corn");
    float total = 0;
    for (float q : g->QtyFed) total += q;
    EXPECT_EQ(total, 0.0f);
}

TEST(DefaultFeed, CompositionAndEveryGroupGetsAnEntry) {
    Simulation sim;
    addGroup(sim, "A");
    addGroup(sim, "B");
    General::DefaultFeed(sim);
    const FeedClass& f = *sim.FeedsCollection.item(1);
    EXPECT_EQ(f.FeedName, General::kDefaultFeedName);
    EXPECT_EQ(f.CP, 9.2f);
    EXPECT_EQ(f.Protein_A, 1000000.0f);
    EXPECT_EQ(f.Protein_B3, 0.25f);
    EXPECT_EQ(f.VitA, 58.1f);
    EXPECT_EQ(f.IntRefNum, "3-28-250");
    // Fields the feed record of the files does not carry.
    EXPECT_EQ(f.TDN, 67.0f);
    EXPECT_EQ(f.DIP, 78.0f);
    EXPECT_EQ(f.MEng, 2.6f);
    EXPECT_EQ(f.NEm, 1.56f);
    EXPECT_EQ(f.NEg, 0.97f);
    EXPECT_EQ(f.CHO_C, 0.0f);
    EXPECT_EQ(f.Protein_C, 0.0f);
    EXPECT_EQ(f.ID_CHO_C, 0.0f);
    EXPECT_EQ(f.ID_Protein_C, 0.0f);
    EXPECT_EQ(f.CaBio, 1.0f);
    EXPECT_EQ(f.VitEBio, 1.0f);
    EXPECT_EQ(f.Starch_DM, 0.0f);
    EXPECT_FALSE(f.HomeGrown);
    for (const auto& g : sim.AnimalGroupsCollection)
        EXPECT_EQ(g->QtyFed.item(General::kDefaultFeedName), 0.0f);
    EXPECT_EQ(sim.CurrentFeedName, General::kDefaultFeedName);
    EXPECT_EQ(sim.CurrentFeed.get(), &f);
    EXPECT_EQ(sim.CurrentAnimalGroup, nullptr);
}

TEST(DefaultFeed, SecondCallChangesNothing) {
    Simulation sim;
    addGroup(sim, "A");
    General::DefaultFeed(sim);
    sim.FeedsCollection.item(1)->DM = 40;
    General::DefaultFeed(sim);
    EXPECT_EQ(sim.FeedsCollection.count(), 1);
    EXPECT_EQ(sim.FeedsCollection.item(1)->DM, 40.0f);
    EXPECT_EQ(sim.AnimalGroupsCollection.item(1)->QtyFed.count(), 1);
}

TEST(CopyAnimalGroup, CopiesInputsRationAndBoundsButNotResults) {
    Simulation sim;
    addFeed(sim, "Hay");
    addFeed(sim, "Corn");
    addGroup(sim, "Heifers");
    auto& src = *sim.AnimalGroupsCollection.item(1);
    src.SBW = 400;
    src.FBW = 999;
    src.Up_P = 1.3f;
    src.Low_LYS = 0.9f;
    src.QtyFed.item("Hay") = 2.5f;
    src.QtyFed.item("Corn") = 4.25f;
    src.TotalDMFed = 6.75f;
    src.PredIntake = 7;
    src.Bat_NumFeeds = 3;
    src.MinNightTemp = -4;
    src.Temp = 12;

    ui::ScriptedPrompts prompts;
    auto c = General::CopyAnimalGroup(sim, src, prompts);
    EXPECT_EQ(c->Name, "Copy of Heifers");
    EXPECT_EQ(c->FBW, static_cast<float>(400 / 0.96));
    EXPECT_EQ(c->Up_P, 1.3f);
    EXPECT_EQ(c->Low_LYS, 0.9f);
    EXPECT_EQ(c->MinNightTemp, -4.0f);
    EXPECT_EQ(c->Temp, 12.0f);
    EXPECT_EQ(c->QtyFed.item("hay"), 2.5f);
    EXPECT_EQ(c->QtyFed.item("corn"), 4.25f);
    EXPECT_EQ(c->TotalDMFed, 0.0f);
    EXPECT_EQ(c->PredIntake, 0.0f);
    EXPECT_EQ(c->Bat_NumFeeds, 0);
    EXPECT_EQ(sim.CurrentAnimalGroup, c);
    EXPECT_EQ(sim.AnimalGroupsCollection.count(), 1);
    EXPECT_TRUE(prompts.messages().empty());
    // The copy's ration is its own.
    c->QtyFed.item("Hay") = 9;
    EXPECT_EQ(src.QtyFed.item("Hay"), 2.5f);
}

TEST(CopyAnimalGroup, MissingRationEntryShowsCopyErrorAndKeepsThePartialCopy) {
    Simulation sim;
    addFeed(sim, "Hay");
    addGroup(sim, "Cows");
    auto& src = *sim.AnimalGroupsCollection.item(1);
    src.QtyFed.item("Hay") = 3;
    src.Up_ME = 1.4f;
    sim.FeedsCollection.add(feed("Straw"), "Straw");  // no ration entry for it
    ui::ScriptedPrompts prompts;
    auto c = General::CopyAnimalGroup(sim, src, prompts);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.lastMessage().title, "Copy Error");
    EXPECT_EQ(prompts.lastMessage().text,
              "An error has occurred during the copying of this group.\r\n"
              "Please check this new group carefully for discrepancies.");
    EXPECT_EQ(prompts.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(c->Name, "Copy of Cows");
    EXPECT_EQ(c->QtyFed.item("Hay"), 3.0f);
    EXPECT_EQ(c->Up_ME, 0.0f);  // steps after the failure did not run
}

TEST(CreateUniqueName, SuffixSequence) {
    Simulation sim;
    const struct {
        std::vector<std::string> groups;
        const char* wanted;
        const char* expected;
    } cases[] = {
        {{}, "Heifers", "Heifers"},
        {{"Heifers", "Heifers #2"}, "Heifers", "Heifers #3"},
        {{"A", "A #2", "A #3"}, "A", "A #4"},
        {{"A #2"}, "A", "A"},
        {{"A", "A #3"}, "A", "A #2"},
        {{"heifers", "HEIFERS #2"}, "Heifers", "Heifers #3"},  // letter case does not make a name free
    };
    for (const auto& c : cases) {
        Simulation s;
        for (const auto& n : c.groups) addGroup(s, n);
        EXPECT_EQ(General::CreateUniqueAnimalGroupName(s, c.wanted, c.wanted), c.expected) << c.wanted;
    }
}

TEST(CreateUniqueName, MixesToo) {
    Simulation sim;
    for (const char* n : {"TMR", "tmr #2"}) {
        auto m = std::make_shared<MixClass>();
        m->MixName = n;
        sim.MixesCollection.add(m, n);
    }
    const std::string name = General::CreateUniqueMixName(sim, "TMR", "TMR");
    EXPECT_EQ(name, "TMR #3");
    EXPECT_EQ(General::CreateUniqueMixName(sim, "Premix", "Premix"), "Premix");
}

TEST(SetDefaultsByAnimalType, EachTypeSetsItsColumn) {
    const struct {
        const char* type;
        float sbw;
        const char* sex;
        const char* breed;
        int16_t daysPregnant;
        float milk;
        float mw;
    } cases[] = {
        {"Lactating Dairy Cow", 589, "Cow", "Holstein", 0, 37.65f, 589},
        {"Dry Cow", 657.7f, "Cow", "Holstein", 276, 37.65f, 589},
        {"Replacement Heifer", 500, "Heifer", "Holstein", 160, 0, 589},
        {"Lactating Beef Cow", 612.3f, "Cow", "Angus", 0, 0, 612.3f},
        {"Growing/Finishing", 400, "Steer", "Angus", 0, 0, 567},
    };
    for (const auto& c : cases) {
        Simulation sim;
        auto g = General::DefaultAnimalGroup(sim);
        General::SetDefaultsByAnimalType(*g, c.type);
        EXPECT_EQ(g->AnimalType, c.type);
        EXPECT_EQ(g->SBW, c.sbw) << c.type;
        EXPECT_EQ(g->Sex, c.sex) << c.type;
        EXPECT_EQ(g->Breed, c.breed) << c.type;
        EXPECT_EQ(g->GrandsireBreed, c.breed) << c.type;
        EXPECT_EQ(g->DaysPregnant, c.daysPregnant) << c.type;
        EXPECT_EQ(g->MilkProduction, c.milk) << c.type;
        EXPECT_EQ(g->MW, c.mw) << c.type;
        EXPECT_EQ(g->Activity, "Large Free-Stalls, Close Parlor") << c.type;
        EXPECT_EQ(g->Grade, "Small Marbling, 28% Body Fat") << c.type;
        EXPECT_EQ(g->WindSpeed, 1.61f) << c.type;
        // Never touched.
        EXPECT_EQ(g->Name, "Default Animal Group");
        EXPECT_EQ(g->NumberInGroup, 1);
        EXPECT_EQ(g->DaysToFeed, 365);
        EXPECT_EQ(g->NightCooling, "Night Cooling");
        EXPECT_EQ(g->IntakeScalar, 1.0f);
        // The full weight goes with the shrunk one, not the default group's 661.5 kg.
        EXPECT_EQ(g->FBW, static_cast<float>(c.sbw / 0.96)) << c.type;
    }
}

TEST(SetDefaultsByAnimalType, EveryValueOfEveryColumn) {
    // Columns: Lactating Dairy Cow, Dry Cow, Replacement Heifer, Lactating Beef Cow,
    // Growing/Finishing; "-" leaves the field as it was.
    const struct {
        const char* field;
        std::array<const char*, 5> values;
    } table[] = {
        {"AnimalType",
         {"Lactating Dairy Cow", "Dry Cow", "Replacement Heifer", "Lactating Beef Cow", "Growing/Finishing"}},
        {"Age", {"47", "45", "17", "62", "9"}},
        {"Sex", {"Cow", "Cow", "Heifer", "Cow", "Steer"}},
        {"SBW", {"589", "657.7", "500", "612.3", "400"}},
        {"BreedType", {"Dairy", "Dairy", "Dairy", "Beef", "Beef"}},
        {"DaysPregnant", {"0", "276", "160", "0", "0"}},
        {"DaysSinceCalving", {"94", "333", "0", "50", "0"}},
        {"LactationNumber", {"4", "4", "0", "5", "0"}},
        {"CalvingInterval", {"12.5", "12.5", "12.5", "12", "12.5"}},
        {"CBW", {"43", "43", "43", "38.5", "38"}},
        {"AgeAtFirstCalving", {"22", "22", "22", "24", "22"}},
        {"Grade",
         {"Small Marbling, 28% Body Fat", "Small Marbling, 28% Body Fat", "Small Marbling, 28% Body Fat",
          "Small Marbling, 28% Body Fat", "Small Marbling, 28% Body Fat"}},
        {"MW", {"589", "589", "589", "612.3", "567"}},
        {"RollingHerdAverage", {"9979", "9979", "9979", "0", "0"}},
        {"MilkProduction", {"37.65", "37.65", "0", "0", "0"}},
        {"RelativeMilkProduction", {"-", "-", "-", "5", "-"}},
        {"MilkFat", {"3.9", "3.9", "0", "3.9", "0"}},
        {"MilkProtein", {"3", "3", "0", "3", "0"}},
        {"MilkPrice", {"0.31", "0.31", "0.31", "0.31", "0"}},
        {"CS5", {"2.58", "2.58", "3", "-", "-"}},
        {"CS9", {"-", "-", "-", "5", "5"}},
        {"BreedingSystem", {"Straightbred", "Straightbred", "Straightbred", "Straightbred", "Straightbred"}},
        {"Breed", {"Holstein", "Holstein", "Holstein", "Angus", "Angus"}},
        {"DamBreed", {"Holstein", "Holstein", "Holstein", "Angus", "Angus"}},
        {"SireBreed", {"Holstein", "Holstein", "Holstein", "Angus", "Angus"}},
        {"GranddamBreed", {"Holstein", "Holstein", "Holstein", "Angus", "Angus"}},
        {"GrandsireBreed", {"Holstein", "Holstein", "Holstein", "Angus", "Angus"}},
        {"Additive", {"None", "None", "None", "None", "None"}},
        {"AddedFat", {"False", "False", "False", "False", "False"}},
        {"WindSpeed", {"1.61", "1.61", "1.61", "1.61", "1.61"}},
        {"PrevTemp", {"15.56", "15.56", "15.56", "15.56", "15.56"}},
        {"PrevRH", {"40", "40", "40", "40", "40"}},
        {"Temp", {"15.56", "15.56", "15.56", "15.56", "15.56"}},
        {"RH", {"40", "40", "40", "40", "40"}},
        {"HoursOfSunlight", {"0", "0", "0", "0", "0"}},
        {"StormExposure", {"False", "False", "False", "False", "False"}},
        {"HairDepth", {"0.64", "0.64", "0.64", "0.64", "0.64"}},
        {"MudDepth", {"0", "0", "0", "0", "0"}},
        {"Hide", {"Thin", "Thin", "Thin", "Thin", "Thin"}},
        {"HairCoat", {"No Mud", "No Mud", "No Mud", "No Mud", "No Mud"}},
        {"HeatStress", {"None", "None", "None", "None", "None"}},
        {"MinNightTemp", {"10", "10", "10", "10", "10"}},
        {"Activity",
         {"Large Free-Stalls, Close Parlor", "Large Free-Stalls, Close Parlor",
          "Large Free-Stalls, Close Parlor", "Large Free-Stalls, Close Parlor",
          "Large Free-Stalls, Close Parlor"}},
        {"TimeStanding", {"15", "15", "15", "15", "15"}},
        {"BodyPositionChanges", {"9", "9", "9", "9", "9"}},
        {"FlatDistanceWalked", {"1000", "1000", "1000", "1000", "1000"}},
        {"SlopedDistanceWalked", {"1", "1", "1", "1", "1"}},
    };
    const auto fields = animalGroupInputFields();
    for (int column = 0; column < 5; ++column) {
        // Every input holds a value no column sets, so a field left alone is seen as such.
        AnimalGroupClass g;
        for (const auto& f : fields) {
            switch (f.kind()) {
                case FieldKind::Single:
                    f.single(g) = 777.25f;
                    break;
                case FieldKind::Integer:
                    f.integer(g) = 777;
                    break;
                case FieldKind::Long:
                    f.longValue(g) = 777;
                    break;
                case FieldKind::Boolean:
                    f.boolean(g) = true;
                    break;
                case FieldKind::String:
                    f.text(g) = "unset";
                    break;
            }
        }
        General::SetDefaultsByAnimalType(g, table[0].values[static_cast<size_t>(column)]);
        for (const auto& f : fields) {
            SCOPED_TRACE(std::string(table[0].values[static_cast<size_t>(column)]) + " " +
                         std::string(f.name));
            std::string expected = "-";
            for (const auto& row : table)
                if (f.name == row.field) expected = row.values[static_cast<size_t>(column)];
            if (f.name == "FBW") {
                // Full body weight = shrunk body weight / 0.96, set with it.
                EXPECT_EQ(f.single(g), static_cast<float>(std::stof(table[3].values[static_cast<size_t>(column)]) / 0.96));
                continue;
            }
            switch (f.kind()) {
                case FieldKind::Single:
                    EXPECT_EQ(f.single(g), expected == "-" ? 777.25f : std::stof(expected));
                    break;
                case FieldKind::Integer:
                    EXPECT_EQ(f.integer(g), expected == "-" ? 777 : std::stoi(expected));
                    break;
                case FieldKind::Long:
                    EXPECT_EQ(f.longValue(g), expected == "-" ? 777 : std::stoi(expected));
                    break;
                case FieldKind::Boolean:
                    EXPECT_EQ(f.boolean(g), expected == "-" || expected == "True");
                    break;
                case FieldKind::String:
                    EXPECT_EQ(f.text(g), expected == "-" ? std::string("unset") : expected);
                    break;
            }
        }
    }
}

TEST(SetDefaultsByAnimalType, ConditionScoresAndRelativeMilkStayWhereTheTypeLeavesThem) {
    Simulation sim;
    auto g = General::DefaultAnimalGroup(sim);
    General::SetDefaultsByAnimalType(*g, "Growing/Finishing");
    EXPECT_EQ(g->CS9, 5.0f);
    EXPECT_EQ(g->CS5, 3.4f);  // beef types keep CS5
    EXPECT_EQ(g->RelativeMilkProduction, 5.0f);
    g->RelativeMilkProduction = 7;
    General::SetDefaultsByAnimalType(*g, "Lactating Dairy Cow");
    EXPECT_EQ(g->CS5, 2.58f);
    EXPECT_EQ(g->CS9, 5.0f);  // dairy types keep CS9
    EXPECT_EQ(g->RelativeMilkProduction, 7.0f);
    General::SetDefaultsByAnimalType(*g, "Lactating Beef Cow");
    EXPECT_EQ(g->RelativeMilkProduction, 5.0f);
    EXPECT_EQ(g->CalvingInterval, 12.0f);
}

TEST(SetDefaultsByAnimalType, UnknownTypeChangesNothing) {
    for (const char* type : {"lactating dairy cow", "Heifer", ""}) {
        Simulation sim;
        auto g = General::DefaultAnimalGroup(sim);
        AnimalGroupClass before = *g;
        General::SetDefaultsByAnimalType(*g, type);
        EXPECT_EQ(g->AnimalType, before.AnimalType) << type;
        EXPECT_EQ(g->SBW, before.SBW) << type;
        EXPECT_EQ(g->Activity, before.Activity) << type;
    }
}

TEST(StandardSettings, AlsoSetsTheSimulationFolderAndTheParametersScreen) {
    TestProgram p;
    p.shellState.setActiveScreen("Feeds");
    p.simulation.SimulationFileName = "herd.vsks";
    General::StandardSettings(p.context);
    EXPECT_EQ(p.simulation.SimulationFolder, "/home/u/Documents/Kelmor/Vesk Files/Simulations");
    EXPECT_EQ(p.simulation.SimulationFileName, "herd.vsks");
    EXPECT_TRUE(p.shellState.ParametersScreenActive);
    EXPECT_FALSE(p.shellState.FeedsScreenActive);
    EXPECT_EQ(p.settings.NumFeedLibraries, 4);
}
