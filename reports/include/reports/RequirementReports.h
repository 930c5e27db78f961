#pragma once

namespace vesk {
struct AnimalGroupClass;
}
namespace vesk::document {
class ReportDocument;
}

namespace vesk::reports {
struct ReportContext;
class ReportCatalogue;

// Gives the requirement, ration and rumen and herd reports their procedures in the catalogue.
void addRequirementAndHerdReports(ReportCatalogue& catalogue);
}  // namespace vesk::reports

namespace vesk::reports::Report {

// Requirement reports of one group, in portrait unless said otherwise. A group whose results
// are missing prints zeros (and "N/A" where a ratio has no divisor).
void LactationReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void MaintenanceReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void PregnancyReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void TargetWeightsReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void GrowthReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void BodyReservesReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void AminoAcidsReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
// Landscape: intake, dietary concentration and requirements of 17 minerals and vitamins.
void MineralsReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
// Landscape: balances (deficits in red) and dietary concentrations.
void MineralBalancesReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void PredictedDMIReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);

// Ration and rumen reports of one group.
void RationAnalysisReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void BacterialNitrogenReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);
void NitrogenExcretionReport(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp);

}  // namespace vesk::reports::Report
