// Every published mineral and vitamin value of a few groups, checked bit for bit against values
// worked out independently (tests/data/minerals_expected.py writes tests/data/minerals_expected.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixtures.h"

namespace vesk {
namespace {

using testing::dataFolder;
using testing::StageBench;

struct Scenario {
    std::string name;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::vector<float> qty;
    std::vector<std::pair<std::string, float>> expected;
};

struct ExpectedFile {
    FeedClass feeds[2];
    std::vector<Scenario> scenarios;
};

ExpectedFile readExpected() {
    std::ifstream in(dataFolder() / "minerals_expected.txt");
    if (!in) throw std::runtime_error("missing minerals_expected.txt");
    ExpectedFile x;
    x.feeds[0].FeedName = "F1";
    x.feeds[1].FeedName = "F2";
    bool inFeeds = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string name = line.substr(1, line.find(']') - 1);
            inFeeds = name == "Feeds";
            if (!inFeeds) x.scenarios.push_back({name, {}, {}, {}});
            continue;
        }
        std::istringstream words(line);
        if (inFeeds) {
            std::string feed, field;
            float value = 0;
            words >> feed >> field >> value;
            const auto* info = findField(feedFields(), field);
            if (info == nullptr) throw std::runtime_error("unknown feed field " + field);
            info->single(x.feeds[feed == "F1" ? 0 : 1]) = value;
            continue;
        }
        Scenario& sc = x.scenarios.back();
        if (line.rfind("> ", 0) == 0) {
            std::string marker, field;
            words >> marker >> field;
            std::string rest;
            std::getline(words, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            if (field == "QtyFed") {
                std::istringstream q(rest);
                float v;
                while (q >> v) sc.qty.push_back(v);
            } else {
                sc.inputs.emplace_back(field, rest);
            }
            continue;
        }
        std::string key;
        double value = 0;
        words >> key >> value;
        sc.expected.emplace_back(key, static_cast<float>(value));
    }
    return x;
}

bool isUnits(const std::string& key) {
    return key.size() > 6 && key.compare(key.size() - 6, 6, ".Units") == 0;
}

void setInput(AnimalGroupClass& g, const std::string& field, const std::string& value) {
    if (field == "BreedType")
        g.BreedType = value;
    else if (field == "AnimalType")
        g.AnimalType = value;
    else if (field == "Breed")
        g.Breed = value;
    else if (field == "Activity")
        g.Activity = value;
    else if (field == "SBW")
        g.SBW = std::stof(value);
    else if (field == "MW")
        g.MW = std::stof(value);
    else if (field == "SWG")
        g.SWG = std::stof(value);
    else if (field == "ProteinInGain")
        g.ProteinInGain = std::stof(value);
    else if (field == "MilkProduction")
        g.MilkProduction = std::stof(value);
    else if (field == "CBW")
        g.CBW = std::stof(value);
    else if (field == "Temp")
        g.Temp = std::stof(value);
    else if (field == "DaysPregnant")
        g.DaysPregnant = static_cast<int16_t>(std::stoi(value));
    else if (field == "DaysSinceCalving")
        g.DaysSinceCalving = static_cast<int16_t>(std::stoi(value));
    else
        throw std::runtime_error("unknown group field " + field);
}

TEST(MineralTable, EveryPublishedValueOfEachGroup) {
    const ExpectedFile x = readExpected();
    ASSERT_GE(x.scenarios.size(), 6u);
    for (const Scenario& sc : x.scenarios) {
        SCOPED_TRACE(sc.name);
        StageBench b{x.feeds[0], x.feeds[1]};
        for (const auto& [field, value] : sc.inputs) setInput(*b.group, field, value);
        ASSERT_EQ(sc.qty.size(), 2u);
        b.feed({sc.qty[0], sc.qty[1]});
        b.prepare();
        b.engine().MineralRequirements(*b.group, b.feeds());
        const ModelResults& r = b.engine().Results();
        ASSERT_EQ(sc.expected.size(), 17u * 17u + 1u);
        for (const auto& [key, value] : sc.expected) EXPECT_EQ(r.single(key), value) << key;
        // Keys come in the file's order, each nutrient's text unit first.
        std::vector<std::string> keys;
        for (int i = 1; i <= r.count(); ++i) {
            const std::string key(r.keyAt(i));
            if (!isUnits(key)) keys.push_back(key);
        }
        ASSERT_EQ(keys.size(), sc.expected.size());
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], sc.expected[i].first) << i;
        for (int n = 0; n < 17; ++n) {
            const std::string units(r.keyAt(n * 18 + 1));
            EXPECT_TRUE(isUnits(units)) << units;
        }
    }
}

}  // namespace
}  // namespace vesk
