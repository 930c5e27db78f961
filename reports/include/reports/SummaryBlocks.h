#pragma once

#include <string>

namespace vesk {
struct AnimalGroupClass;
}
namespace vesk::document {
class ReportDocument;
}

namespace vesk::reports {
struct ReportContext;
}

namespace vesk::reports::Report {

// Requirements by function against supply and balance (ME, MP, Level Two MET and LYS, Ca, P, K),
// an eleven-row borderless table. OnePage false: the Summary Report layout, right after its
// title; OnePage true: under the "Diet Nutrient Balances" heading in 8 points.
void PrintNutrientBalanceTable(ReportContext& ctx, const AnimalGroupClass& Group,
                               document::ReportDocument& vp, bool OnePage);

// Intake and the performance the ration allows, lines chosen by animal type and level.
// OnePage false: the right column of the two-column feed costs / performance table, which this
// routine opens, fills (column 1 through FillFeedCosts) and closes. OnePage true: its own
// headed three-column table in 8 points.
void PrintAnimalPerformance(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp,
                            bool OnePage);

// The feed cost lines of a group's ration. A milk cost is empty when its yield is not
// positive; a gain cost reads "N/A" when its gain is not positive.
struct FeedCostTexts {
    std::string perAnimal;                      // "Cost per Animal/d :  $ 5.12"
    std::string milk, meMilk, mpMilk, aaMilk;   // "Cost per 100 kg Milk/d :  $ 14.10"
    std::string meGain, mpGain, aaGain;         // "Cost per kg ME Allowable Gain/d :  $ 3.20"
    std::string income;                         // "Income Over Feed Cost :  $4.25 (per head/d)"
};
FeedCostTexts feedCostTexts(const ReportContext& ctx, const AnimalGroupClass& Group);

// Column 1 of the open feed costs / performance table (at least 8 rows): cost per animal, milk
// and gain costs, income over feed cost.
void FillFeedCosts(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
