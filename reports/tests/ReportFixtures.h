#pragma once

// Shared set-up for the report tests: the default simulation with the engine tests' feeds,
// groups of each animal type on one ration, the standard settings, an engine, a report
// document measured by FixedMetrics and a report context whose clock stands still.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../../model/tests/EngineFixtures.h"
#include "basic/BoundedArray.h"
#include "document/ReportDocument.h"
#include "model/GroupOutput.h"
#include "model/Pelto.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/Defaults.h"
#include "simulation/ErrorTrap.h"
#include "simulation/Helpers.h"
#include "simulation/ProgramContext.h"
#include "simulation/ProgramSettings.h"
#include "../../simulation/tests/support/RecordingShell.h"
#include "simulation/Simulation.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::reports::testing {

// Friday, 6 March 2026, 15:27:16 (the tests read the clock in UTC).
inline std::chrono::system_clock::time_point fixedTime() {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 6} + std::chrono::hours{15} +
           std::chrono::minutes{27} + std::chrono::seconds{16};
}

inline constexpr const char* kAnimalTypes[] = {"Lactating Dairy Cow", "Lactating Beef Cow", "Dry Cow",
                                               "Replacement Heifer", "Growing/Finishing"};

class ReportWorld {
public:
    Simulation sim;
    ProgramSettings settings;
    ShellState shellState;
    RecordingShell shell;
    ui::ScriptedPrompts prompts;
    std::filesystem::path logFile = std::filesystem::temp_directory_path() / "vesk-report-tests" / "Vesk.LOG";
    // The trap only logs and throws here: nothing in a test may end the process.
    ErrorTrap trap{prompts, logFile, kProgramVersion, [](int status) {
                       throw std::runtime_error("program ended, status " + std::to_string(status));
                   }};
    ProgramContext program{sim, settings, shellState, shell, prompts, trap};
    Pelto engine;
    std::shared_ptr<document::FixedMetrics> metrics = std::make_shared<document::FixedMetrics>();
    document::ReportDocument vp{metrics};
    ReportContext ctx{sim, settings};
    // Lines the page-space check let the interface breathe.
    int pumps = 0;

    // The default simulation (metric, dry matter, Mcal, Level 2, one unfed default group),
    // the standard settings, and the engine tests' ten feeds added after the default feed.
    ReportWorld() {
        setenv("TZ", "UTC", 1);
        tzset();
        applyStandardSettings(settings, "/nonexistent");
        settings.MPUtilMilkFactor = 0.65f;
        General::CreateDefaultSimulation(program);
        for (const auto& feed : vesk::testing::loadFeeds()) sim.addFeed(feed);
        ctx.clock = [] { return fixedTime(); };
        ctx.pumpEvents = [this] { ++pumps; };
    }
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    // A group with the typical inputs of the animal type (default inputs when empty), fed
    // standardRation() unless told otherwise.
    AnimalGroupClass& addGroup(const std::string& name, const std::string& animalType = "Lactating Dairy Cow",
                               bool fed = true) {
        auto g = General::DefaultAnimalGroup(sim);
        g->Name = name;
        if (!animalType.empty()) General::SetDefaultsByAnimalType(*g, animalType);
        g->FBW = static_cast<float>(static_cast<double>(g->SBW) / 0.96);
        sim.AnimalGroupsCollection.add(g, name);
        if (fed) feed(*g, standardRation());
        return *g;
    }

    // One group of each animal type, named after its type, in kAnimalTypes order.
    void addGroupOfEachType() {
        for (const char* type : kAnimalTypes) addGroup(type, type);
    }

    // A lactating dairy cow's ration over ten of the engine tests' feeds.
    static std::vector<std::pair<const char*, float>> tenFeedDairyRation() {
        return {{"Corn Silage", 8},       {"Alfalfa Haylage", 4},    {"Grass Hay", 1.5f},
                {"Ground Corn", 5},       {"Soybean Meal 48", 2.2f}, {"Whole Cottonseed", 1.5f},
                {"Distillers Grains", 1}, {"Beet Pulp", 0.8f},       {"Limestone", 0.15f},
                {"Mineral Premix", 0.1f}};
    }

    static std::vector<std::pair<const char*, float>> standardRation() {
        return {{"Corn Silage", 6},
                {"Alfalfa Haylage", 3},
                {"Ground Corn", 2},
                {"Soybean Meal 48", 1},
                {"Mineral Premix", 0.1f}};
    }

    // Replaces the group's ration: the listed feeds at their kg DM, every other feed 0.
    static void feed(AnimalGroupClass& g, const std::vector<std::pair<const char*, float>>& ration) {
        for (auto& q : g.QtyFed) q = 0;
        for (const auto& [name, qty] : ration) g.QtyFed.item(name) = qty;
    }

    AnimalGroupClass& group(const std::string& name) {
        auto* g = sim.findGroup(name);
        if (g == nullptr) throw std::runtime_error("no group " + name);
        return *g;
    }

    // Runs the model for a group at the level given; "OK" or "Error".
    std::string run(const std::string& name, bool levelOne = false, std::string* message = nullptr) {
        sim.LevelOneSolution = levelOne;
        return General::GroupOutputComputations(sim, settings, engine, name, "", message);
    }
    // Runs every group; throws when one that is fed fails.
    void runAll(bool levelOne = false) {
        for (const auto& g : sim.AnimalGroupsCollection) {
            if (g->TotalDMFed == 0 && sumOf(*g) == 0) continue;
            std::string message;
            if (run(g->Name, levelOne, &message) != "OK") throw std::runtime_error(g->Name + ": " + message);
        }
    }

    void setMetric(bool on) { sim.MetricUnits = on; }
    void setCalories(bool on) { sim.CalorieUnits = on; }
    void setDecimalComma(bool on) { settings.EuropeSettings = on ? 1 : 0; }
    // Units and the decimal comma, as the options screen sets them.
    void setUnits(bool metric, bool calories, bool comma = false) {
        setMetric(metric);
        setCalories(calories);
        setDecimalComma(comma);
    }

    // Leaves the simulation without feeds, for tests that bring their own.
    void removeAllFeeds() {
        while (!sim.FeedsCollection.empty()) sim.removeFeed(sim.FeedsCollection.item(1)->FeedName);
    }

    // Report::SetUpDoc on the world's document.
    void setUpDoc() { Report::SetUpDoc(ctx, vp); }
    // A fresh document at a solution level, as a report has it before its sections.
    void start(bool levelOne) {
        sim.LevelOneSolution = levelOne;
        setUpDoc();
    }
    const document::Journal& journal() const { return vp.journal(); }
    const document::JournalTable& table(size_t k) const { return journal().tables().at(k); }
    // A value as the program's formatter prints it under the world's settings.
    std::string fmt(float v, const char* pattern) const { return General::FormatValue(v, pattern, settings); }
    // Ends the document so every page is in the journal.
    const document::Journal& finish() {
        if (vp.building()) vp.EndDocument();
        return vp.journal();
    }

private:
    static float sumOf(const AnimalGroupClass& g) {
        float s = 0;
        for (float q : g.QtyFed) s += q;
        return s;
    }
};

// A record array from lower bound 0 to upper, the listed values first, the rest 0.
inline basic::BoundedArray<float> values(std::initializer_list<float> list, int upper) {
    basic::BoundedArray<float> a(0, upper);
    int i = 0;
    for (float v : list) a[i++] = v;
    return a;
}

// CR LF pairs shown as "|".
inline std::string escape(std::string s) {
    for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) s.replace(at, 2, "|");
    return s;
}

// Paragraph texts ("P ...") and table shapes ("T rowsxcols") in writing order, page breaks left out.
inline std::vector<std::string> signature(const document::Journal& j, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < j.entries().size(); ++i) {
        const document::JournalEntry& e = j.entries()[i];
        if (e.kind == document::JournalEntry::Paragraph) out.push_back("P " + escape(j.paragraphs()[e.index].text));
        if (e.kind == document::JournalEntry::Table) {
            const auto& t = j.tables()[e.index];
            out.push_back("T " + std::to_string(t.rows) + "x" + std::to_string(t.cols));
        }
    }
    return out;
}

// A mix of equal shares of copies of the named feeds (named "Mix <feed>"), added to the
// simulation; returns the components' names, for a ration to feed them.
inline std::vector<std::string> addMix(Simulation& sim, const std::string& name,
                                       std::initializer_list<const char*> parts) {
    auto mix = std::make_shared<MixClass>();
    mix->MixName = name;
    std::vector<std::string> names;
    for (const char* part : parts) {
        auto component = std::make_shared<FeedClass>(*sim.findFeed(part));
        component->FeedName = std::string("Mix ") + part;
        component->MixFeed = true;
        component->MixPercent = 1.0f / static_cast<float>(parts.size());
        sim.addFeed(component);
        mix->MixFeeds.add(component, component->FeedName);
        names.push_back(component->FeedName);
    }
    mix->NumMixFds = static_cast<int16_t>(parts.size());
    sim.MixesCollection.add(mix, name);
    return names;
}

// Column widths as the document lays a table out: as asked, or all narrowed by one factor to the
// text width where together they are wider.
inline std::vector<double> laidOutWidths(const document::ReportDocument& vp, std::vector<double> asked) {
    const double room = vp.PageWidth() - vp.MarginLeft() - vp.MarginRight();
    double total = 0;
    for (double w : asked) total += w;
    if (room > 0 && total > room) {
        const double scale = room / total;
        for (double& w : asked) w *= scale;
    }
    return asked;
}

}  // namespace vesk::reports::testing
