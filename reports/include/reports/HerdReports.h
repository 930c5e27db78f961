#pragma once

#include "simulation/Simulation.h"

namespace vesk::document {
class ReportDocument;
}

namespace vesk::reports {
struct ReportContext;
}

namespace vesk::reports::Report {

// The herd reports over the selected groups that evaluate, in list order. The figures come
// from the whole-herd results of the rendering (computed on the spot when there are none for
// these groups).

// The inputs of every group side by side in three landscape tables.
void InputsSummaryReport(ReportContext& ctx, document::ReportDocument& vp,
                         const AnimalGroupCollection& groups);
// Herd totals: numbers, milk, gain, energy, feed sources and costs, N, P and K, manure.
void HerdAnalysisReport(ReportContext& ctx, document::ReportDocument& vp,
                        const AnimalGroupCollection& groups);
// Tonnes of every feed, as fed, per group and in all.
void FeedRequirementsReport(ReportContext& ctx, document::ReportDocument& vp,
                            const AnimalGroupCollection& groups);
// The 37 excretion and cost figures of each group, one column per group.
void GroupExcretionReport(ReportContext& ctx, document::ReportDocument& vp,
                          const AnimalGroupCollection& groups);
// The simulation's comments.
void SimulationCommentsReport(ReportContext& ctx, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
