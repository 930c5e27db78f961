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

// Feed by feed, how the ration is degraded in and passes out of the rumen, the microbial
// yields, intestinal digestion, fecal output and metabolizable protein, all in g/d.
void RationDegradationReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// Apparent and true TDN, ME and NE concentrations of each fed feed, with the ration's totals.
void RationEnergyReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// One table: TDN share, ME and NE concentrations and DIP of each fed feed.
void BiologicalValuesReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

// One table: carbohydrate A, NDF and starch of each fed feed and how much of its fibre and
// starch is degraded in the rumen, with a totals row.
void CHOFermentabilityReport(ReportContext& ctx, const AnimalGroupClass& Group, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
