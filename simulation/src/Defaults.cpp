#include "simulation/Defaults.h"

#include <charconv>

#include "basic/TextCase.h"
#include "basic/VbError.h"
#include "simulation/DataFiles.h"
#include "simulation/ErrorTrap.h"
#include "simulation/Units.h"

namespace vesk::General {

namespace {

void setDefaultBounds(AnimalGroupClass& g) {
    g.Low_ME = 1, g.Up_ME = 1.1f;
    g.Low_MP = 1, g.Up_MP = 1.1f;
    g.Low_eNDF = 1, g.Up_eNDF = 10;
    g.Low_NDF = 1, g.Up_NDF = 10;
    g.Low_Ca = 1, g.Up_Ca = 1;
    g.Low_P = 1, g.Up_P = 1.1f;
    g.Low_RNR = 0.8f, g.Up_RNR = 1.1f;
    g.Low_RPR = 1, g.Up_RPR = 10;
    g.Low_DMI = 1, g.Up_DMI = 1;
    g.Low_MET = 1, g.Up_MET = 1.1f;
    g.Low_LYS = 1, g.Up_LYS = 1.1f;
}

// The first name of candidate, base #2, base #3, ... for which `taken` is false.
template <class Taken>
std::string uniqueName(std::string_view base, std::string_view candidate, Taken taken) {
    std::string name(candidate);
    while (taken(name)) {
        int n = 1;
        const std::string prefix = std::string(base) + " #";
        if (name != base && name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            const char* first = name.data() + prefix.size();
            const char* last = name.data() + name.size();
            auto [ptr, ec] = std::from_chars(first, last, n);
            if (ec != std::errc() || ptr != last || n < 1) n = 1;
        }
        // The suffix numbers are 16-bit.
        if (n >= 32767) basic::raiseVbError(basic::vberr::kOverflow, "General");
        name = prefix + std::to_string(n + 1);
    }
    return name;
}

}  // namespace

std::shared_ptr<AnimalGroupClass> DefaultAnimalGroup(Simulation& sim) {
    auto g = std::make_shared<AnimalGroupClass>();
    sim.CurrentAnimalGroup = g;
    g->Name = kDefaultGroupName;
    g->NumberInGroup = 1;
    g->DaysToFeed = 365;
    g->AnimalType = "Lactating Dairy Cow";
    g->Age = 65;
    g->SBW = 635;
    g->FBW = units::fullBodyWeight(635);
    g->Sex = "Cow";
    g->BreedType = "Dairy";
    g->Breed = "Holstein";
    g->BreedingSystem = "Straightbred";
    g->DaysPregnant = 122;
    g->DaysSinceCalving = 222;
    g->LactationNumber = 4;
    g->CalvingInterval = 24;
    g->CBW = 43;
    g->AgeAtFirstCalving = 22;
    g->Grade = "";
    g->MW = 658;
    g->RelativeMilkProduction = 5;
    g->MilkProduction = 31;
    g->MilkFat = 3.7f;
    g->MilkProtein = 3;
    g->MilkPrice = 1.15f;
    g->RollingHerdAverage = 10000;
    g->CS9 = 5.8f;
    g->CS5 = 3.4f;
    g->DamBreed = g->SireBreed = g->GranddamBreed = g->GrandsireBreed = "Holstein";
    g->Additive = "None";
    g->AddedFat = false;
    g->HairDepth = 0.3f;
    g->Hide = "Thin";
    g->HairCoat = "No Mud";
    g->MudDepth = 0;
    g->HeatStress = "None";
    g->NightCooling = "Night Cooling";
    g->HoursOfSunlight = 5;
    g->StormExposure = false;
    g->WindSpeed = 1;
    g->PrevTemp = g->Temp = 20;
    g->PrevRH = g->RH = 30;
    g->Activity = "Intensive Grazing";
    g->TimeStanding = 5;
    g->BodyPositionChanges = 10;
    g->FlatDistanceWalked = 500;
    g->SlopedDistanceWalked = 5;
    g->QtyFed = rationFor(sim.FeedsCollection);
    g->IntakeScalar = 1;
    setDefaultBounds(*g);
    return g;
}

std::shared_ptr<AnimalGroupClass> DefaultAnimalGroup(ProgramContext& ctx) {
    try {
        return DefaultAnimalGroup(ctx.simulation);
    } catch (const basic::VbError& e) {
        ctx.errorTrap.UnrecoverableError(e, "General", "DefaultAnimalGroup");
    } catch (const std::exception& e) {
        ctx.errorTrap.UnrecoverableError(basic::VbError(basic::vberr::kInternalError, "General", e.what()),
                                         "General", "DefaultAnimalGroup");
    }
    return ctx.simulation.CurrentAnimalGroup;
}

void DefaultFeed(Simulation& sim) {
    auto f = std::make_shared<FeedClass>();
    sim.CurrentFeed = f;
    f->FeedName = kDefaultFeedName;
    f->Category = "Grain Type Forage";
    f->MixFeed = false;
    f->IntRefNum = "3-28-250";
    f->Cost = 0;
    f->Conc = 0;
    f->Forage = 100;
    f->DM = 33;
    f->NDF = 45;
    f->Lignin = 8;
    f->CP = 9.2f;
    f->TDN = 67;
    f->DIP = 78;
    f->UIP1X = 20;
    f->UIP3X = 22;
    f->Starch = 80;
    f->Fat = 3.1f;
    f->Ash = 4;
    f->eNDF = 81;
    f->MEng = 2.6f;
    f->NEm = 1.56f;
    f->NEg = 0.97f;
    f->SolP = 53;
    f->NPN = 100;
    f->NDFIP = 16;
    f->ADFIP = 7;
    f->Protein_A = 1000000;
    f->Protein_B1 = 300;
    f->Protein_B2 = 15;
    f->Protein_B3 = 0.25f;
    f->Protein_C = 0;
    f->ID_CHO_A = 100;
    f->ID_CHO_B1 = 75;
    f->ID_CHO_B2 = 20;
    f->ID_CHO_C = 0;
    f->ID_Protein_A = 100;
    f->ID_Protein_B1 = 100;
    f->ID_Protein_B2 = 100;
    f->ID_Protein_B3 = 80;
    f->ID_Protein_C = 0;
    f->ID_Fat = 95;
    f->ID_Ash = 50;
    f->Met = 0.8f;
    f->Lys = 2.13f;
    f->Arg = 1.87f;
    f->Thr = 2.13f;
    f->Leu = 6.4f;
    f->Ile = 2.4f;
    f->Valine = 3.2f;
    f->His = 1.07f;
    f->Phe = 2.94f;
    f->Trp = 0.11f;
    f->CHO_A = 10;
    f->CHO_B1 = 35;
    f->CHO_B2 = 6;
    f->CHO_C = 0;
    f->Ca = 0.31f;
    f->P = 0.27f;
    f->Mg = 0.22f;
    f->Cl = 0.18f;
    f->K = 1.22f;
    f->Na = 0.03f;
    f->s = 0.12f;
    f->Co = 0.1f;
    f->Cu = 9.2f;
    f->i = 0;
    f->Fe = 180;
    f->Mn = 41.1f;
    f->Se = 0;
    f->Zn = 21.2f;
    f->VitA = 58.1f;
    f->VitD = 0;
    f->VitE = 0;
    f->CaBio = f->PBio = f->MgBio = f->ClBio = f->KBio = f->NaBio = f->SBio = f->CoBio = f->CuBio = f->IBio =
        f->FeBio = f->MnBio = f->SeBio = f->ZnBio = f->VitABio = f->VitDBio = f->VitEBio = 1;

    // Each step on its own: one that fails is skipped and the next one runs.
    try {
        sim.FeedsCollection.add(f, f->FeedName);
    } catch (const basic::VbError&) {
    }
    for (auto& group : sim.AnimalGroupsCollection) {
        sim.CurrentAnimalGroup = group;
        try {
            group->QtyFed.add(0.0f, f->FeedName);
        } catch (const basic::VbError&) {
        }
    }
    sim.CurrentAnimalGroup.reset();
    sim.CurrentFeedName = f->FeedName;
}

std::shared_ptr<AnimalGroupClass> CopyAnimalGroup(Simulation& sim, const AnimalGroupClass& s,
                                                  ui::Prompts& prompts) {
    auto c = std::make_shared<AnimalGroupClass>();
    sim.CurrentAnimalGroup = c;
    try {
        c->Name = "Copy of " + s.Name;
        c->NumberInGroup = s.NumberInGroup;
        c->DaysToFeed = s.DaysToFeed;
        c->AnimalType = s.AnimalType;
        c->Age = s.Age;
        c->SBW = s.SBW;
        c->FBW = units::fullBodyWeight(s.SBW);
        c->Sex = s.Sex;
        c->BreedType = s.BreedType;
        c->Breed = s.Breed;
        c->BreedingSystem = s.BreedingSystem;
        c->DaysPregnant = s.DaysPregnant;
        c->DaysSinceCalving = s.DaysSinceCalving;
        c->LactationNumber = s.LactationNumber;
        c->CalvingInterval = s.CalvingInterval;
        c->CBW = s.CBW;
        c->AgeAtFirstCalving = s.AgeAtFirstCalving;
        c->Grade = s.Grade;
        c->MW = s.MW;
        c->RelativeMilkProduction = s.RelativeMilkProduction;
        c->MilkProduction = s.MilkProduction;
        c->MilkFat = s.MilkFat;
        c->MilkProtein = s.MilkProtein;
        c->MilkPrice = s.MilkPrice;
        c->RollingHerdAverage = s.RollingHerdAverage;
        c->CS9 = s.CS9;
        c->CS5 = s.CS5;
        c->DamBreed = s.DamBreed;
        c->SireBreed = s.SireBreed;
        c->GranddamBreed = s.GranddamBreed;
        c->GrandsireBreed = s.GrandsireBreed;
        c->Additive = s.Additive;
        c->AddedFat = s.AddedFat;
        c->HairDepth = s.HairDepth;
        c->Hide = s.Hide;
        c->HairCoat = s.HairCoat;
        c->MudDepth = s.MudDepth;
        c->HeatStress = s.HeatStress;
        c->MinNightTemp = s.MinNightTemp;
        c->NightCooling = s.NightCooling;
        c->HoursOfSunlight = s.HoursOfSunlight;
        c->StormExposure = s.StormExposure;
        c->WindSpeed = s.WindSpeed;
        c->PrevTemp = s.PrevTemp;
        c->PrevRH = s.PrevRH;
        c->Temp = s.Temp;
        c->RH = s.RH;
        c->Activity = s.Activity;
        c->TimeStanding = s.TimeStanding;
        c->BodyPositionChanges = s.BodyPositionChanges;
        c->FlatDistanceWalked = s.FlatDistanceWalked;
        c->SlopedDistanceWalked = s.SlopedDistanceWalked;
        for (const auto& feed : sim.FeedsCollection) {
            sim.CurrentFeed = feed;
            c->QtyFed.add(s.QtyFed.item(feed->FeedName), feed->FeedName);
        }
        sim.CurrentFeed.reset();
        c->IntakeScalar = s.IntakeScalar;
        copyFields(animalGroupBoundFields(), s, *c);
    } catch (const basic::VbError&) {
        sim.CurrentFeed.reset();
        prompts.messageBox(
            "An error has occurred during the copying of this group.\r\n"
            "Please check this new group carefully for discrepancies.",
            "Copy Error", ui::Buttons::OK, ui::Icon::Critical);
    }
    return c;
}

std::string CreateUniqueAnimalGroupName(const Simulation& sim, std::string_view base,
                                        std::string_view candidate) {
    return uniqueName(base, candidate, [&](const std::string& name) {
        for (const auto& g : sim.AnimalGroupsCollection)
            if (basic::equalsNoCase(g->Name, name)) return true;
        return false;
    });
}

std::string CreateUniqueMixName(const Simulation& sim, std::string_view base, std::string_view candidate) {
    return uniqueName(base, candidate, [&](const std::string& name) {
        for (const auto& m : sim.MixesCollection)
            if (basic::equalsNoCase(m->MixName, name)) return true;
        return false;
    });
}

void SetDefaultsByAnimalType(AnimalGroupClass& g, std::string_view type) {
    struct Column {
        const char* type;
        float age;
        const char* sex;
        float sbw;
        const char* breedType;
        int16_t daysPregnant, daysSinceCalving;
        float lactationNumber, calvingInterval, cbw, ageAtFirstCalving, mw, rollingHerdAverage,
            milkProduction;
        bool setRelativeMilk;
        float milkFat, milkProtein, milkPrice;
        bool setCS5;
        float cs5;
        bool setCS9;
        float cs9;
        const char* breed;
    };
    static const Column columns[] = {
        {"Lactating Dairy Cow",
         47,
         "Cow",
         589,
         "Dairy",
         0,
         94,
         4,
         12.5f,
         43,
         22,
         589,
         9979,
         37.65f,
         false,
         3.9f,
         3,
         0.31f,
         true,
         2.58f,
         false,
         0,
         "Holstein"},
        {"Dry Cow", 45,     "Cow", 657.7f, "Dairy", 276,   333,  4,     12.5f, 43, 22,        589,
         9979,      37.65f, false, 3.9f,   3,       0.31f, true, 2.58f, false, 0,  "Holstein"},
        {"Replacement Heifer",
         17,
         "Heifer",
         500,
         "Dairy",
         160,
         0,
         0,
         12.5f,
         43,
         22,
         589,
         9979,
         0,
         false,
         0,
         0,
         0.31f,
         true,
         3,
         false,
         0,
         "Holstein"},
        {"Lactating Beef Cow",
         62,
         "Cow",
         612.3f,
         "Beef",
         0,
         50,
         5,
         12,
         38.5f,
         24,
         612.3f,
         0,
         0,
         true,
         3.9f,
         3,
         0.31f,
         false,
         0,
         true,
         5,
         "Angus"},
        {"Growing/Finishing",
         9,
         "Steer",
         400,
         "Beef",
         0,
         0,
         0,
         12.5f,
         38,
         22,
         567,
         0,
         0,
         false,
         0,
         0,
         0,
         false,
         0,
         true,
         5,
         "Angus"},
    };
    const Column* col = nullptr;
    for (const auto& c : columns)
        if (type == c.type) col = &c;
    if (!col) return;

    g.AnimalType = col->type;
    g.Age = col->age;
    g.Sex = col->sex;
    g.SBW = col->sbw;
    g.FBW = units::fullBodyWeight(g.SBW);
    g.BreedType = col->breedType;
    g.DaysPregnant = col->daysPregnant;
    g.DaysSinceCalving = col->daysSinceCalving;
    g.LactationNumber = col->lactationNumber;
    g.CalvingInterval = col->calvingInterval;
    g.CBW = col->cbw;
    g.AgeAtFirstCalving = col->ageAtFirstCalving;
    g.Grade = "Small Marbling, 28% Body Fat";
    g.MW = col->mw;
    g.RollingHerdAverage = col->rollingHerdAverage;
    g.MilkProduction = col->milkProduction;
    if (col->setRelativeMilk) g.RelativeMilkProduction = 5;
    g.MilkFat = col->milkFat;
    g.MilkProtein = col->milkProtein;
    g.MilkPrice = col->milkPrice;
    if (col->setCS5) g.CS5 = col->cs5;
    if (col->setCS9) g.CS9 = col->cs9;
    g.BreedingSystem = "Straightbred";
    g.Breed = col->breed;
    g.DamBreed = g.SireBreed = g.GranddamBreed = g.GrandsireBreed = col->breed;
    g.Additive = "None";
    g.AddedFat = false;
    g.WindSpeed = 1.61f;
    g.PrevTemp = 15.56f;
    g.PrevRH = 40;
    g.Temp = 15.56f;
    g.RH = 40;
    g.HoursOfSunlight = 0;
    g.StormExposure = false;
    g.HairDepth = 0.64f;
    g.MudDepth = 0;
    g.Hide = "Thin";
    g.HairCoat = "No Mud";
    g.HeatStress = "None";
    g.MinNightTemp = 10;
    g.Activity = "Large Free-Stalls, Close Parlor";
    g.TimeStanding = 15;
    g.BodyPositionChanges = 9;
    g.FlatDistanceWalked = 1000;
    g.SlopedDistanceWalked = 1;
}

void StandardSettings(ProgramContext& ctx) {
    applyStandardSettings(ctx.settings, ctx.shellState.DocumentsFolder);
    ctx.simulation.SimulationFolder = standardSimulationFolder(ctx.shellState.DocumentsFolder);
    ctx.shellState.setActiveScreen("Parameters");
}

void CreateDefaultSimulation(ProgramContext& ctx) {
    Simulation& sim = ctx.simulation;
    ProgramSettings& set = ctx.settings;
    try {
        sim.SimulationName = "Default Simulation";
        sim.MetricUnits = true;
        sim.DryMatterBasis = true;
        sim.CalorieUnits = true;
        sim.LevelOneSolution = false;
        sim.SimulationComments.clear();

        set.ShowToolbarText = true;
        set.RunCompOnChange = true;
        set.ShowIterativeOptimizer = false;
        set.ShowAdvancedOptions = true;
        set.NegRumBalAdj = true;
        set.PrtB3Adjust = false;
        set.AdjPepDegEscp = true;
        set.IonoForAll = false;
        set.ShowReportOptions = false;
        set.CopyLPMatrix = false;
        set.UseBeefNRC = false;
        set.UseHarwin = false;
        set.YG_FC = 0.4f;
        set.YG_NFC = 0.4f;

        sim.AnimalGroupsCollection.clear();
        sim.FeedsCollection.clear();
        sim.NumAnimalGroups = 1;

        auto group = DefaultAnimalGroup(sim);
        sim.AnimalGroupsCollection.add(group, group->Name);
        sim.CurrentGroupName = group->Name;

        DefaultFeed(sim);

        sim.NumMixes = 0;
        sim.MixesCollection.clear();
        // The mixes are gone, so no mix can be current.
        sim.CurrentMixName.clear();

        set.TreeVisible = true;
        if (!ctx.shell.MainWindowVisible()) ctx.shell.StartUp();

        sim.SimulationFileName = kDefaultSimulationFileName;
        sim.SimulationName = sim.SimulationFileName;
    } catch (const basic::VbError& e) {
        ctx.errorTrap.UnrecoverableError(e, "General", "CreateDefaultSimulation");
    } catch (const std::exception& e) {
        ctx.errorTrap.UnrecoverableError(basic::VbError(basic::vberr::kInternalError, "General", e.what()),
                                         "General", "CreateDefaultSimulation");
    }
}

}  // namespace vesk::General
