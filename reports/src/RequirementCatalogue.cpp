// The requirement, ration and rumen and herd reports under their captions.

#include "reports/HerdReports.h"
#include "reports/ReportRenderer.h"
#include "reports/RequirementReports.h"

namespace vesk::reports {

void addRequirementAndHerdReports(ReportCatalogue& c) {
    c.setGroupProcedure("Maintenance Requirements", Report::MaintenanceReport);
    c.setGroupProcedure("Growth Requirements", Report::GrowthReport);
    c.setGroupProcedure("Target Weights", Report::TargetWeightsReport);
    c.setGroupProcedure("Lactation Requirements", Report::LactationReport);
    c.setGroupProcedure("Pregnancy Requirements", Report::PregnancyReport);
    c.setGroupProcedure("Body Reserves", Report::BodyReservesReport);
    c.setGroupProcedure("Mineral Requirements", Report::MineralsReport);
    c.setGroupProcedure("Mineral Balances", Report::MineralBalancesReport);
    c.setGroupProcedure("Amino Acid Supply and Requirements", Report::AminoAcidsReport);
    c.setGroupProcedure("Predicted Dry Matter Intake", Report::PredictedDMIReport);
    c.setGroupProcedure("Ration CHO and Protein Fractions", Report::RationAnalysisReport);
    c.setGroupProcedure("Bacterial Nitrogen", Report::BacterialNitrogenReport);
    c.setGroupProcedure("Nitrogen Excretion", Report::NitrogenExcretionReport);
    c.setHerdProcedure("Inputs Summary", Report::InputsSummaryReport);
    c.setHerdProcedure("Whole Herd Analysis", Report::HerdAnalysisReport);
    c.setHerdProcedure("Feed Requirements", Report::FeedRequirementsReport);
    c.setHerdProcedure("Group Excretion Analysis", Report::GroupExcretionReport);
    c.setHerdProcedure("Simulation Comments",
                       [](ReportContext& ctx, document::ReportDocument& vp, const AnimalGroupCollection&) {
                           Report::SimulationCommentsReport(ctx, vp);
                       });
}

}  // namespace vesk::reports
