#pragma once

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

// "Diet Evaluation": ME and MP by function, intake and performance, diet concentrations and
// rumen balances, feed costs, excretion, amino-acid ratios and the diet summary of one group.
void DietEvaluationReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// "Diet Summary": the ration summary, nutrient profile, predictions, group ration summary and
// ration costs of one group.
void DietSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// "Feeds Summary": every feed's composition in five landscape tables; the energy, TDN and DIP
// columns are the group's results for each feed.
void FeedsSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// "Mix Feeds Report": each mix the group is fed, its ingredients, costs per ton and composition.
void MixReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// "Min/Vit Feed Report": the group's mineral and vitamin feed, or a notice that it has none.
void MinVitFeedReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
