// The Optimizer screen's step search skips what cannot win: its estimate is an upper bound, the
// ration it applies is the full search's, and the status bar says how many of the rations its ranges
// span ran and how many were skipped.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "ScreenWorld.h"
#include "optimizer/StepSearch.h"

namespace vesk::optimizer_ui {
namespace {

using testing::ScreenWorld;

void typeCell(grid::Grid& g, int row, int col, const std::string& text) {
    g.setCurrent(row, col);
    ASSERT_TRUE(g.beginEdit(text));
    ASSERT_EQ(g.commitEdit(), grid::Verdict::Accept) << g.refusal();
}

TEST(OptimizerPrunedSearch, AppliesTheFullSearchsRationAndReportsWhatItSkipped) {
    ScreenWorld s;
    s.f->OptTabs_Click(1);
    s.f->DropOnConstraintGrid("MEI");
    grid::Grid& f = s.f->grdFeeds;
    // Corn silage 6..9 by 1, ground corn 3..6 by 1, soybean meal 1.4..2.6 by 0.4 (kg DM).
    const struct {
        int row;
        const char *min, *max, *step;
    } searched[] = {{1, "6", "9", "1"}, {4, "3", "6", "1"}, {5, "1.4", "2.6", "0.4"}};
    for (const auto& r : searched) {
        typeCell(f, r.row, 2, r.min);
        typeCell(f, r.row, 3, r.max);
        typeCell(f, r.row, 4, r.step);
    }
    // MEI between two whole numbers about its present value.
    const float lo = std::floor(s.cow->MEI * 0.97f), hi = std::ceil(s.cow->MEI * 1.1f);
    typeCell(s.f->grdConstraints, 1, 2, std::to_string(static_cast<int>(lo)));
    typeCell(s.f->grdConstraints, 1, 3, std::to_string(static_cast<int>(hi)));
    std::vector<Optimization::BFConstraint> constraints(1);
    constraints[0].Name = "MEI", constraints[0].Min = lo, constraints[0].Max = hi;
    // The same search in full, straight from the group as the screen hands it over.
    std::vector<Optimization::BFFeedRange> ranges;
    for (int i = 1; i <= s.w.sim.FeedsCollection.count(); ++i)
        ranges.push_back(
            {s.w.sim.FeedsCollection.item(i)->FeedName, s.cow->QtyFed.item(i), s.cow->QtyFed.item(i), 0, 0});
    ranges[0].Min = 6, ranges[0].Max = 9, ranges[0].Step = 1;
    ranges[3].Min = 3, ranges[3].Max = 6, ranges[3].Step = 1;
    ranges[4].Min = 1.4f, ranges[4].Max = 2.6f, ranges[4].Step = 0.4f;
    Optimization::StepSearch full(s.w.sim, s.w.settings, s.cow->Name, ranges, constraints);
    const Optimization::SearchResult expected = full.Run(1);
    ASSERT_EQ(expected.outcome, Optimization::SearchOutcome::Found) << expected.message;

    s.prompts.queueAnswer(ui::Answer::OK);
    ScreenWorld::runJob(s.f->cmdOptimize_Click());
    ASSERT_GE(s.prompts.messages().size(), 1u);
    EXPECT_EQ(s.prompts.messages()[0].text.find("This Optimizer will take at most "), 0u)
        << s.prompts.messages()[0].text;
    EXPECT_EQ(s.ration(), expected.BestRation);
    const auto status = s.shell.callsTo("SetStatusBar");
    ASSERT_FALSE(status.empty());
    // The 4 x 4 x 4 rations of the ranges, each counted once, run or skipped.
    std::smatch counts;
    const std::regex line(R"(SetStatusBar\(Optimizer\|Step search: of 64 rations, (\d+) run and (\d+) skipped as )"
                          R"(costing more than the best found; the ration found costs .+\))");
    ASSERT_TRUE(std::regex_match(status.back(), counts, line)) << status.back();
    EXPECT_EQ(std::stoi(counts[1]) + std::stoi(counts[2]), 64);
    EXPECT_GT(std::stoi(counts[2]), 0);
    EXPECT_EQ(s.f->progressFraction(), 0.0);
}

}  // namespace
}  // namespace vesk::optimizer_ui
