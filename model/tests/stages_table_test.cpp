// Maintenance, intake and growth results of a few groups with unusual inputs, checked against values
// worked out independently (tests/data/stages_expected.py writes tests/data/stages_expected.txt).
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StageFixtures.h"

namespace vesk {
namespace {

using stage_test::Bench;
using stage_test::dataPath;
using stage_test::near;

struct Scenario {
    std::string name, stage, group;
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<std::pair<std::string, double>> state;
    std::vector<std::pair<std::string, double>> expected;
};

std::vector<Scenario> readScenarios() {
    std::ifstream in(dataPath("stages_expected.txt"));
    if (!in) throw std::runtime_error("missing stages_expected.txt");
    std::vector<Scenario> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            out.push_back({line.substr(1, line.find(']') - 1), {}, {}, {}, {}, {}});
            continue;
        }
        Scenario& sc = out.back();
        std::istringstream words(line);
        std::string first, second, rest;
        words >> first >> second;
        std::getline(words, rest);
        rest.erase(0, rest.find_first_not_of(' '));
        if (first != ">") {
            sc.expected.emplace_back(first, std::stod(second));
        } else if (second == "stage") {
            sc.stage = rest;
        } else if (second == "group") {
            sc.group = rest;
        } else {
            const auto space = rest.find(' ');
            const std::string field = rest.substr(0, space), value = rest.substr(space + 1);
            if (second == "set")
                sc.changes.emplace_back(field, value);
            else
                sc.state.emplace_back(field, value == "True"    ? 1.0
                                             : value == "False" ? 0.0
                                                                : std::stod(value));
        }
    }
    return out;
}

// The engine values a stage reads from earlier stages.
float* stateValue(PeltoState& s, const std::string& name) {
    static const std::map<std::string, float PeltoPublished::*> members{
        {"TotalIDM", &PeltoPublished::TotalIDM},
        {"MEI", &PeltoPublished::MEI},
        {"TotalMEConc", &PeltoPublished::TotalMEConc},
        {"TotalNEmConc", &PeltoPublished::TotalNEmConc},
        {"TotalNEgConc", &PeltoPublished::TotalNEgConc},
        {"MEPreg", &PeltoPublished::MEPreg},
        {"EQSBW", &PeltoPublished::EQSBW},
        {"CETI", &PeltoPublished::CETI},
        {"MilkYield", &PeltoPublished::MilkYield},
        {"RE", &PeltoPublished::RE},
        {"ADG", &PeltoPublished::ADG}};
    const auto it = members.find(name);
    return it == members.end() ? nullptr : &(static_cast<PeltoPublished&>(s).*(it->second));
}

TEST(StageTables, MaintenanceIntakeAndGrowthOfUnusualGroups) {
    const auto scenarios = readScenarios();
    ASSERT_GE(scenarios.size(), 14u);
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        Bench b("stage_ration.txt", sc.group);
        bool levelOne = false;
        for (const auto& [field, value] : sc.changes) {
            // Results of the group's previous run that the intake equations read back.
            if (field == "CW")
                b.group.CW = std::stof(value);
            else if (field == "BosIndicus")
                b.group.BosIndicus = value == "True";
            else
                stage_test::setField(animalGroupInputFields(), b.group, field, value);
        }
        for (const auto& [name, value] : sc.state) {
            if (name == "LevelOne") levelOne = value != 0;
            if (name == "UseHarwin") b.settings.UseHarwin = value != 0;
            if (name == "UseBeefNRC") b.settings.UseBeefNRC = value != 0;
        }
        Pelto& e = b.prepare(levelOne);
        for (const auto& [name, value] : sc.state) {
            if (float* v = stateValue(b.s(), name)) *v = static_cast<float>(value);
        }
        if (sc.stage == "Maintenance")
            e.MaintenanceRequirements(b.group, b.fx.feeds, b.env, false);
        else if (sc.stage == "Intake")
            e.PredictedDMI(b.group, b.env, false);
        else if (sc.stage == "Growth")
            e.GrowthRequirements(b.group, false);
        else
            FAIL() << "unknown stage " << sc.stage;
        const ModelResults& r = e.Results();
        ASSERT_EQ(r.count() + (sc.stage == "Maintenance" ? 1 : 0), static_cast<int>(sc.expected.size()));
        for (const auto& [key, value] : sc.expected) {
            double actual;
            if (key == "RE")
                actual = b.s().RE;  // kept for the growth stage, not published here
            else if (key == "BosIndicus")
                actual = r.boolean(key) ? 1.0 : 0.0;
            else
                actual = r.single(key);
            EXPECT_TRUE(near(actual, value, 1e-6)) << key;
        }
    }
}

}  // namespace
}  // namespace vesk
