#pragma once
// Shared set-up of the later engine stage tests: feeds and groups read from small text fixtures,
// an engine prepared for one run, and the published keys of a run.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/GroupOutput.h"
#include "model/Pelto.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::stage_test {

inline std::filesystem::path dataPath(std::string_view name) {
    return std::filesystem::path(__FILE__).parent_path() / "data" / std::string(name);
}

inline std::string trim(std::string t) {
    const auto b = t.find_first_not_of(" \t\r");
    const auto e = t.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

// Sets one scalar field of a record from its text form (numbers with ".", flags True/False).
template <class Record>
void setField(std::span<const FieldInfo<Record>> table, Record& r, const std::string& name,
              const std::string& value) {
    const FieldInfo<Record>* f = findField(table, name);
    if (f == nullptr) throw std::runtime_error("unknown field " + name);
    switch (f->kind()) {
        case FieldKind::Single:
            f->single(r) = std::stof(value);
            break;
        case FieldKind::Integer:
            f->integer(r) = static_cast<int16_t>(std::stoi(value));
            break;
        case FieldKind::Long:
            f->longValue(r) = std::stoi(value);
            break;
        case FieldKind::Boolean:
            f->boolean(r) = value == "True";
            break;
        case FieldKind::String:
            f->text(r) = value;
            break;
    }
}

// Sections "[Feed]" and "[Group]" of "Field = value" lines; "#" starts a comment line. A group's
// "QtyFed" line lists the quantities of the file's feeds in order, separated by ";".
struct Fixture {
    FeedCollection feeds;
    std::vector<AnimalGroupClass> groups;

    const AnimalGroupClass& group(std::string_view name) const {
        for (const auto& g : groups)
            if (g.Name == name) return g;
        throw std::runtime_error("no group " + std::string(name));
    }
};

inline Fixture loadFixture(std::string_view file) {
    std::ifstream in(dataPath(file));
    if (!in) throw std::runtime_error("cannot open fixture " + std::string(file));
    Fixture fx;
    std::shared_ptr<FeedClass> feed;
    AnimalGroupClass* group = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line == "[Feed]") {
            if (feed) fx.feeds.add(feed, feed->FeedName);
            feed = std::make_shared<FeedClass>();
            group = nullptr;
            continue;
        }
        if (line == "[Group]") {
            if (feed) fx.feeds.add(feed, feed->FeedName);
            feed.reset();
            fx.groups.emplace_back();
            group = &fx.groups.back();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) throw std::runtime_error("bad fixture line " + line);
        const std::string name = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (feed) {
            setField(feedFields(), *feed, name, value);
        } else if (group != nullptr && name == "QtyFed") {
            std::stringstream list(value);
            std::string item;
            int i = 1;
            while (std::getline(list, item, ';')) {
                group->QtyFed.add(std::stof(trim(item)), fx.feeds.item(i)->FeedName);
                ++i;
            }
        } else if (group != nullptr) {
            setField(animalGroupInputFields(), *group, name, value);
        }
    }
    if (feed) fx.feeds.add(feed, feed->FeedName);
    for (auto& g : fx.groups) {
        // A group without a ration line is fed nothing; every feed still has its entry.
        for (int i = g.QtyFed.count() + 1; i <= fx.feeds.count(); ++i)
            g.QtyFed.add(0.0f, fx.feeds.item(i)->FeedName);
        float total = 0;
        for (float q : g.QtyFed) total += q;
        g.TotalDMFed = total;
    }
    return fx;
}

// One engine prepared for a run of one group, with the run's environment from the group.
struct Bench {
    Fixture fx;
    AnimalGroupClass group;
    ProgramSettings settings;
    ModelOptions options;
    ModelEnvironment env;
    Pelto engine;

    Bench(std::string_view file, std::string_view groupName)
        : fx(loadFixture(file)), group(fx.group(groupName)) {
        settings.MPUtilMilkFactor = 0.65f;
    }

    // Fresh engine state for a run at the given level; the environment is taken from the group.
    Pelto& prepare(bool levelOne = false) {
        options.clear();
        options.add(false, "NegRumBalAdj");
        options.add(false, "PrtB3Adjust");
        options.add(false, "AdjPepDegEscp");
        options.add(levelOne, "LevelOne");
        env = General::BuildModelEnvironment(group);
        engine.PrepareRun(group, fx.feeds, options, settings);
        return engine;
    }
    PeltoState& s() { return engine.s; }
};

inline std::vector<std::string> keysOf(const ModelResults& r) {
    std::vector<std::string> keys;
    for (int i = 1; i <= r.count(); ++i) keys.emplace_back(r.keyAt(i));
    return keys;
}

inline std::vector<float> arrayOf(const ModelResults& r, std::string_view key) {
    const ResultArrayView v = r.array(key);
    std::vector<float> out;
    for (int i = v.lbound; i <= v.ubound; ++i) out.push_back(v[i]);
    return out;
}

// Every value a publishing call added equals the value the silent call left in its engine:
// the silent engine publishes its state afterwards and the two result sets must agree.
inline void expectSameAsPublished(Pelto& silentEngine, const Pelto& publishingEngine,
                                  ResultPublisher publisher) {
    ASSERT_EQ(silentEngine.Results().count(), 0) << "a silent call published";
    silentEngine.Publish(publisher);
    const ModelResults& a = silentEngine.Results();
    const ModelResults& b = publishingEngine.Results();
    ASSERT_EQ(keysOf(a), keysOf(b));
    for (int i = 1; i <= b.count(); ++i) {
        const std::string key(b.keyAt(i));
        switch (b.kindAt(i)) {
            case ResultKind::Single:
                EXPECT_EQ(a.single(key), b.single(key)) << key;
                break;
            case ResultKind::Long:
                EXPECT_EQ(a.longValue(key), b.longValue(key)) << key;
                break;
            case ResultKind::Boolean:
                EXPECT_EQ(a.boolean(key), b.boolean(key)) << key;
                break;
            case ResultKind::Text:
                EXPECT_EQ(a.text(key), b.text(key)) << key;
                break;
            default:
                EXPECT_EQ(arrayOf(a, key), arrayOf(b, key)) << key;
                break;
        }
    }
}

inline void setPerFeed(basic::BoundedArray<float>& a, std::vector<float> v) {
    a.redim(1, static_cast<int>(v.size()));
    for (int i = 1; i <= a.ubound(); ++i) a[i] = v[static_cast<size_t>(i - 1)];
}

// Values of the earlier stages the summary stage reads, for a three-feed ration: requirements
// of 10 / 0 / 0 / 0 Mcal and 400 / 0 / 0 / 0 g MP, a modest diet, no amino acid shortfall.
inline void setSummaryInputs(PeltoState& s) {
    s.MEI = 20;
    s.MEm = 10;
    s.TotalDietMP = 1000;
    s.MPMaint = 400;
    s.TotalMEConc = 2.5f;
    s.TotalNEmConc = 1.6f;
    s.TotalNEgConc = 1.0f;
    s.TotalNElConc = 1.61f;
    s.km = 0.64f;
    s.NEmAdditive = 1;
    s.Im = 5;
    s.TotalNDF = 6;
    s.TotaleNDF = 4;
    s.TotalCP = 3;
    s.TotalProtein = 3000;
    s.pTotalProtein = 15;
    s.Lose1CS = 400;
    s.Gain1cs = 350;
    for (auto* a : {&s.PA_x, &s.PB1_x, &s.CA_x, &s.CB1_x, &s.Fat_x, &s.DIGBTP_x, &s.DIGFP_x})
        setPerFeed(*a, {100, 200, 0});
    for (int i = 0; i <= 9; ++i) {
        s.AAA_x[i] = 50;
        s.AAReq_x[i] = 40;
        s.AATISS_x[i] = 6;
        s.AALACT_x[i] = 7;
        s.EAAL_x[i] = 0.8f;
        s.GPAA_x[i] = 5;
    }
}

// Relative closeness for values computed through single-precision steps.
inline ::testing::AssertionResult near(double actual, double expected, double rel = 2e-6) {
    const double tol = rel * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (within " << tol << ")";
}

}  // namespace vesk::stage_test
