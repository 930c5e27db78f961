#include <stdexcept>

#include "basic/VbError.h"
#include "model/GroupOutput.h"
#include "reports/DietReports.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"
#include "reports/RequirementReports.h"
#include "reports/RumenReports.h"
#include "reports/SummaryReports.h"
#include "simulation/ErrorTrap.h"

namespace vesk::reports {

namespace {

// The entry of a caption, compared exactly; nullptr when there is none.
template <class Entries>
auto byCaption(Entries& entries, const std::string& caption) -> decltype(&entries.front()) {
    for (auto& e : entries)
        if (e.caption == caption) return &e;
    return nullptr;
}

}  // namespace

ReportCatalogue ReportCatalogue::standard() {
    ReportCatalogue c;
    struct Row {
        const char* caption;
        bool levelTwoOnly;
        int orientation;
    };
    static constexpr Row kGroupRows[] = {
        {"One Page Summary", false, 0},
        {"Mix Feeds Report", false, 0},
        {"Min/Vit Feed Report", false, 0},
        {"Summary Report", false, 0},
        {"Diet Evaluation", true, 0},
        {"Diet Summary", false, 0},
        {"Feeds Summary", false, 1},
        {"Mineral Balances", true, 1},
        {"Maintenance Requirements", false, 0},
        {"Growth Requirements", false, 0},
        {"Target Weights", false, 0},
        {"Lactation Requirements", false, 0},
        {"Pregnancy Requirements", false, 0},
        {"Body Reserves", false, 0},
        {"Mineral Requirements", false, 1},
        {"Amino Acid Supply and Requirements", true, 0},
        {"Predicted Dry Matter Intake", false, 0},
        {"Ration CHO and Protein Fractions", true, 0},
        {"Ration Degradation And Passage", true, 0},
        {"Bacterial Nitrogen", true, 0},
        {"Ration Energy", true, 0},
        {"Nitrogen Excretion", true, 0},
        {"Carbohydrate Fermentability", true, 0},
        {"Biological Values", false, 0},
    };
    for (const auto& r : kGroupRows) c.group_.push_back({r.caption, r.levelTwoOnly, r.orientation, {}});
    c.herd_ = {{"Inputs Summary", 1, {}},
               {"Whole Herd Analysis", 0, {}},
               {"Feed Requirements", 1, {}},
               {"Group Excretion Analysis", 1, {}},
               {"Simulation Comments", 0, {}}};
    c.setGroupProcedure("One Page Summary", Report::OnePageSummaryReport);
    c.setGroupProcedure("Summary Report", Report::SummaryReport);
    c.setGroupProcedure("Ration Degradation And Passage", Report::RationDegradationReport);
    c.setGroupProcedure("Ration Energy", Report::RationEnergyReport);
    c.setGroupProcedure("Carbohydrate Fermentability", Report::CHOFermentabilityReport);
    c.setGroupProcedure("Biological Values", Report::BiologicalValuesReport);
    // Diet, feed and mix reports.
    c.setGroupProcedure("Diet Evaluation", Report::DietEvaluationReport);
    c.setGroupProcedure("Diet Summary", Report::DietSummaryReport);
    c.setGroupProcedure("Feeds Summary", Report::FeedsSummaryReport);
    c.setGroupProcedure("Mix Feeds Report", Report::MixReport);
    c.setGroupProcedure("Min/Vit Feed Report", Report::MinVitFeedReport);
    // Requirement, ration and rumen, and herd reports.
    addRequirementAndHerdReports(c);
    return c;
}

std::vector<std::string> ReportCatalogue::groupCaptions(bool levelOneSolution) const {
    std::vector<std::string> out;
    for (const auto& e : group_)
        if (!(levelOneSolution && e.levelTwoOnly)) out.push_back(e.caption);
    return out;
}

std::vector<std::string> ReportCatalogue::herdCaptions() const {
    std::vector<std::string> out;
    for (const auto& e : herd_) out.push_back(e.caption);
    return out;
}

const std::vector<std::string>& ReportCatalogue::herdPreselectionCaptions() {
    static const std::vector<std::string> captions = {"Inputs Summary", "Feeds Summary",
                                                      "Whole Herd Analysis", "Feed Requirements",
                                                      "Group Excretion Analysis"};
    return captions;
}

const GroupReportEntry* ReportCatalogue::findGroupReport(const std::string& caption) const {
    return byCaption(group_, caption);
}

const HerdReportEntry* ReportCatalogue::findHerdReport(const std::string& caption) const {
    return byCaption(herd_, caption);
}

void ReportCatalogue::setGroupProcedure(const std::string& caption, GroupReportProcedure procedure) {
    GroupReportEntry* e = byCaption(group_, caption);
    if (e == nullptr) throw std::invalid_argument("no group report captioned " + caption);
    e->procedure = std::move(procedure);
}

void ReportCatalogue::setHerdProcedure(const std::string& caption, HerdReportProcedure procedure) {
    HerdReportEntry* e = byCaption(herd_, caption);
    if (e == nullptr) throw std::invalid_argument("no herd report captioned " + caption);
    e->procedure = std::move(procedure);
}

ReportRenderer::ReportRenderer(ReportContext& ctx, document::ReportDocument& vp, Pelto& engine,
                               ui::Prompts& prompts, ReportCatalogue catalogue)
    : ctx_(ctx), vp_(vp), engine_(engine), prompts_(prompts), catalogue_(std::move(catalogue)) {}

bool ReportRenderer::CreateDoc(bool Printing, bool ExportFile, const std::string& FileName) {
    // The page-space check lets the screen's buttons run while a document is built; a second
    // build must not start inside this one.
    if (building_) return false;
    building_ = true;
    bool finished = true;
    try {
        Report::GuardedAs("frmReports", "CreateDoc", [&] {
            if (ExportFile) {
                vp_.setExportFileName(FileName);
                vp_.setExportFormat(document::ExportFormatRtf);
            }
            vp_.setPreview(!Printing);
            Report::SetUpDoc(ctx_, vp_);
            vp_.setDocumentName(documentName());
            RenderDoc();
            vp_.EndDocument();
        });
    } catch (const ReportFailure& f) {
        finished = false;
        // Half a document is never shown, printed or exported.
        if (vp_.building() || vp_.finished()) vp_.DiscardDocument();
        showFailure(f.number, f.description, f.objectName, f.procedureName);
    }
    if (ExportFile) vp_.setExportFileName("");
    building_ = false;
    if (ended) ended();
    return finished;
}

std::string ReportRenderer::documentName() const {
    std::vector<std::string> groups, groupReports, herdReports;
    for (const auto& g : selection.groups)
        if (g.selected) groups.push_back(g.caption);
    for (const auto& c : selection.groupComponents) {
        const GroupReportEntry* entry = c.selected ? catalogue_.findGroupReport(c.caption) : nullptr;
        if (entry != nullptr && entry->procedure) groupReports.push_back(c.caption);
    }
    for (const auto& c : selection.herdComponents) {
        const HerdReportEntry* entry = c.selected ? catalogue_.findHerdReport(c.caption) : nullptr;
        if (entry != nullptr && entry->procedure) herdReports.push_back(c.caption);
    }
    const bool groupPart = !groups.empty() && !groupReports.empty();
    const bool herdPart = !groups.empty() && !herdReports.empty();
    if (groupPart && !herdPart && groups.size() == 1)
        return groupReports.size() == 1 ? groups.front() + " - " + groupReports.front() : groups.front();
    if (herdPart && !groupPart && herdReports.size() == 1) return herdReports.front();
    const std::string simulation = titleSimulationName(ctx_.simulation.SimulationName);
    return simulation.empty() ? std::string("Vesk Report") : simulation;
}

void ReportRenderer::RenderDoc() {
    Report::GuardedAs("frmReports", "RenderDoc", [&] {
        Simulation& sim = ctx_.simulation;
        // The page-space check lets events run, and the screen may refill its lists meanwhile;
        // this render keeps to the selection it began with.
        const ReportSelection chosen = selection;
        wholeHerdReport_ = false;
        ctx_.SavedOrientation = static_cast<int16_t>(vp_.Orientation());
        ctx_.OrientationChanged = false;

        // Group reports, from the results the screen computed when it was set up.
        bool firstGroup = true;
        for (const auto& g : chosen.groups) {
            if (!g.selected) continue;
            const auto* slot = sim.AnimalGroupsCollection.find(g.caption);
            if (slot == nullptr)
                throw basic::VbError(basic::vberr::kInvalidProcedureCall, "RenderDoc",
                                     "The animal group \"" + g.caption + "\" is not in the simulation.");
            // Held for the group's reports even if the group is deleted while events run.
            const std::shared_ptr<AnimalGroupClass> group = *slot;
            if (!firstGroup && vp_.CurrentY() > vp_.MarginTop()) vp_.NewPage();
            firstGroup = false;
            Report::SetUpHeadandFoot(ctx_, *group, vp_, wholeHerdReport_);
            for (const auto& c : chosen.groupComponents) {
                if (!c.selected) continue;
                const GroupReportEntry* entry = catalogue_.findGroupReport(c.caption);
                if (entry != nullptr && entry->procedure) entry->procedure(ctx_, *group, vp_);
            }
        }

        // The herd part runs every selected group again, whether or not a herd report is
        // selected; a group that no longer evaluates is left out.
        selectedGroups_.clear();
        for (const auto& g : chosen.groups) {
            if (!g.selected) continue;
            if (General::GroupOutputComputations(sim, ctx_.settings, engine_, g.caption, "") == "Error")
                continue;
            const auto& record = sim.AnimalGroupsCollection.item(g.caption);
            selectedGroups_.add(record, record->Name);
        }
        if (selectedGroups_.empty()) return;
        if (wholeHerdComp) wholeHerdComp(selectedGroups_, sim.FeedsCollection);
        wholeHerdReport_ = true;
        // Only "Whole Herd Report" shows of this group in the header.
        const std::shared_ptr<AnimalGroupClass> headerGroup = selectedGroups_.item(selectedGroups_.count());
        for (const auto& c : chosen.herdComponents) {
            if (!c.selected) continue;
            const HerdReportEntry* entry = catalogue_.findHerdReport(c.caption);
            // A herd report not written yet turns no page either.
            if (entry == nullptr || !entry->procedure) continue;
            vp_.setOrientation(entry->orientation);
            if (vp_.CurrentY() > vp_.MarginTop() || vp_.PageCount() > 1) vp_.NewPage();
            Report::SetUpHeadandFoot(ctx_, *headerGroup, vp_, wholeHerdReport_);
            entry->procedure(ctx_, vp_, selectedGroups_);
        }
    });
}

void ReportRenderer::showFailure(int number, const std::string& description, const std::string& objectName,
                                 const std::string& procedureName) {
    // The message says the error has been logged: the line is written before it shows.
    if (logEvent) logEvent("Un-Recoverable Error in " + objectName + "." + procedureName);
    prompts_.messageBox(
        ErrorTrap::messageText(number, description, objectName, procedureName),
        "Un-Recoverable Error", ui::Buttons::OK, ui::Icon::Critical);
}

}  // namespace vesk::reports
