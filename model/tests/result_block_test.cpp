// A run's results held by position: the copy into the group record, the results a later run reads
// back from the record, and the run without the copy that the optimizers use.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "model/GroupOutput.h"

namespace vesk {
namespace {

using testing::EngineWorld;

// Every result of a run as text, each number by its bits.
std::vector<std::string> figures(const ModelResults& r) {
    std::vector<std::string> out;
    for (int i = 1; i <= r.count(); ++i) {
        const int id = r.keyIdAt(i);
        std::string line(r.keyAt(i));
        switch (r.kindAt(i)) {
            case ResultKind::Single:
                line += " " + std::to_string(std::bit_cast<uint32_t>(r.singleById(id)));
                break;
            case ResultKind::Long:
                line += " " + std::to_string(r.longById(id));
                break;
            case ResultKind::Boolean:
                line += r.booleanById(id) ? " true" : " false";
                break;
            case ResultKind::Text:
                line += " " + r.textById(id);
                break;
            default: {
                const ResultArrayView a = r.arrayById(id);
                for (int k = a.lbound; k <= a.ubound; ++k)
                    line += " " + std::to_string(std::bit_cast<uint32_t>(a[k]));
            }
        }
        out.push_back(line);
    }
    return out;
}

const char* const kTypes[] = {"Lactating Dairy Cow", "Dry Cow", "Replacement Heifer", "Lactating Beef Cow",
                              "Growing/Finishing"};

// One group of a type on the fixture feeds, fed some of them.
AnimalGroupClass& fedGroup(EngineWorld& w, const char* type) {
    w.useFeeds();
    AnimalGroupClass& g = w.addGroup("G", type);
    for (int f = 1; f <= g.QtyFed.count(); ++f) g.QtyFed.item(f) = f % 3 == 0 ? 0.0f : 1.5f + 0.25f * f;
    return g;
}

TEST(RunReadResults, ASecondRunNeedsOnlyTheResultsItReadsBack) {
    int dependsOnThem = 0;
    for (bool levelOne : {false, true}) {
        for (const char* type : kTypes) {
            SCOPED_TRACE(std::string(type) + (levelOne ? " level 1" : " level 2"));
            // The group output computation: every result copied after each run.
            EngineWorld full;
            fedGroup(full, type);
            ASSERT_EQ(full.run("G", levelOne), "OK");
            ASSERT_EQ(full.run("G", levelOne), "OK");
            // The optimizers' run: the results stay in the block but for those read back.
            EngineWorld part;
            AnimalGroupClass& g = fedGroup(part, type);
            const auto run = [&] {
                return General::RunGroupModel(part.sim.FeedsCollection, levelOne, part.settings, part.engine,
                                              g);
            };
            ASSERT_EQ(run(), "OK");
            General::CopyRunReadResults(part.engine.Results(), g);
            ASSERT_EQ(run(), "OK");
            EXPECT_EQ(figures(part.engine.Results()), figures(full.engine.Results()));
            // Nothing copied at all: some groups' second run differs, so the check above has teeth.
            EngineWorld none;
            AnimalGroupClass& h = fedGroup(none, type);
            for (int k = 0; k < 2; ++k)
                ASSERT_EQ(
                    General::RunGroupModel(none.sim.FeedsCollection, levelOne, none.settings, none.engine, h),
                    "OK");
            dependsOnThem += figures(none.engine.Results()) != figures(full.engine.Results());
        }
    }
    EXPECT_GE(dependsOnThem, 2);
}

TEST(RunReadResults, TheRunWithoutTheCopyLeavesEveryResultFieldAlone) {
    EngineWorld w;
    AnimalGroupClass& g = fedGroup(w, "Lactating Dairy Cow");
    const GroupResults before = g;
    ASSERT_EQ(General::RunGroupModel(w.sim.FeedsCollection, false, w.settings, w.engine, g), "OK");
    EXPECT_GT(g.TotalDMFed, 0);
    EXPECT_EQ(g.ADG, before.ADG);
    EXPECT_FALSE(g.NDF_x.dimensioned());
    EXPECT_FALSE(g.MinExcess_x.dimensioned());
    // The copy afterwards gives the fields the group output computation gives.
    General::CopyModelResults(w.engine.Results(), false, g);
    EngineWorld v;
    fedGroup(v, "Lactating Dairy Cow");
    ASSERT_EQ(v.run("G", false), "OK");
    const AnimalGroupClass& u = *v.sim.findGroup("G");
    EXPECT_EQ(g.NDF_x, u.NDF_x);
    EXPECT_EQ(g.MinExcess_x, u.MinExcess_x);
    EXPECT_EQ(g.MinUnits_x, u.MinUnits_x);
    EXPECT_EQ(g.CondScoreMsg, u.CondScoreMsg);
    EXPECT_EQ(std::bit_cast<uint32_t>(g.MEI), std::bit_cast<uint32_t>(u.MEI));
}

TEST(ResultBlock, KeepsItsStorageAndForgetsTheLastRunsKeys) {
    ModelResults r;
    basic::BoundedArray<float> a(1, 3000);  // more than the pool first holds
    a[3000] = 7;
    r.addArray("NDF(x)", a);
    r.addText("CondScoreMsg", "Days to Gain 1 Condition Score :  12");
    EXPECT_EQ(r.array("NDF(x)")[3000], 7);
    r.clear();
    EXPECT_FALSE(r.contains("NDF(x)"));
    EXPECT_EQ(r.count(), 0);
    EXPECT_TRUE(r.allFinite());
    r.addText("CondScoreMsg", "Days to Lose 1 Condition Score :  3");
    EXPECT_EQ(r.text("CondScoreMsg"), "Days to Lose 1 Condition Score :  3");
    // An array of one element that is infinite, after finite ones: the first key not finite.
    r.addSingle("TotalNDF", 1);
    basic::BoundedArray<float> inf(1, 1);
    inf[1] = std::numeric_limits<float>::infinity();
    r.addArray("CP(x)", inf);
    r.addSingle("TotalCP", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(r.firstNonFiniteKey(), "CP(x)");
    r.clear();
    EXPECT_EQ(r.firstNonFiniteKey(), "");
}

}  // namespace
}  // namespace vesk
