#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/ReportDocument.h"
#include "model/Pelto.h"
#include "reports/Herd.h"
#include "reports/ReportContext.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::reports {

// A group report: writes one report of one group.
using GroupReportProcedure =
    std::function<void(ReportContext& ctx, const AnimalGroupClass& group, document::ReportDocument& vp)>;
// A herd report over the selected groups that evaluate, in list order.
using HerdReportProcedure = std::function<void(ReportContext& ctx, document::ReportDocument& vp,
                                               const AnimalGroupCollection& selectedGroups)>;

struct GroupReportEntry {
    std::string caption;
    bool levelTwoOnly = false;       // listed only for the Level 2 solution
    int orientation = 0;             // 0 portrait, 1 landscape (the report turns the page itself)
    GroupReportProcedure procedure;  // empty: not written yet, the caption writes nothing
};

struct HerdReportEntry {
    std::string caption;
    int orientation = 0;  // set by the render before the report runs
    HerdReportProcedure procedure;
};

// The reports the screen offers, by caption, in list order.
class ReportCatalogue {
public:
    // Every group and herd caption; the summary reports have their procedures.
    static ReportCatalogue standard();

    std::vector<GroupReportEntry>& groupReports() { return group_; }
    const std::vector<GroupReportEntry>& groupReports() const { return group_; }
    std::vector<HerdReportEntry>& herdReports() { return herd_; }
    const std::vector<HerdReportEntry>& herdReports() const { return herd_; }

    // The group list's captions at one solution level (15 at Level 1, 24 at Level 2).
    std::vector<std::string> groupCaptions(bool levelOneSolution) const;
    std::vector<std::string> herdCaptions() const;
    // The herd reports the Options screen pre-selects, in the order of the bits of the stored
    // herd selection (bit i names entry i, in settings files old and new). The names, not the
    // positions, say which report a bit ticks: "Feeds Summary" is the group report of that name.
    static const std::vector<std::string>& herdPreselectionCaptions();

    // The entry of a caption, compared exactly; nullptr when there is none.
    const GroupReportEntry* findGroupReport(const std::string& caption) const;
    const HerdReportEntry* findHerdReport(const std::string& caption) const;

    // Fills a caption's slot; an unknown caption is a programming error (std::invalid_argument).
    void setGroupProcedure(const std::string& caption, GroupReportProcedure procedure);
    void setHerdProcedure(const std::string& caption, HerdReportProcedure procedure);

private:
    std::vector<GroupReportEntry> group_;
    std::vector<HerdReportEntry> herd_;
};

// One entry of a ticked list.
struct ListEntry {
    std::string caption;
    bool selected = false;
};

// The three lists of the reports screen, in list order.
struct ReportSelection {
    std::vector<ListEntry> groups;           // group names
    std::vector<ListEntry> groupComponents;  // group report captions
    std::vector<ListEntry> herdComponents;   // herd report captions
};

// Builds the reports screen's document from its selection: every selected group's selected
// reports in list order, then the selected whole-herd reports.
class ReportRenderer {
public:
    // The herd computation over the selected groups that evaluate.
    using WholeHerdComputation =
        std::function<void(const AnimalGroupCollection& groups, const FeedCollection& feeds)>;

    ReportRenderer(ReportContext& ctx, document::ReportDocument& vp, Pelto& engine, ui::Prompts& prompts,
                   ReportCatalogue catalogue = ReportCatalogue::standard());
    // The default whole-herd computation writes to this renderer's context.
    ReportRenderer(const ReportRenderer&) = delete;
    ReportRenderer& operator=(const ReportRenderer&) = delete;

    ReportSelection selection;
    // Runs before the herd reports when set; by default the whole-herd computation, whose
    // results the herd reports of the rendering print.
    WholeHerdComputation wholeHerdComp = [this](const AnimalGroupCollection& groups, const FeedCollection& feeds) {
        Herd::computeInto(ctx_, groups, feeds);
    };
    // Records a failure in the program's log when set ("Un-Recoverable Error in <object>.<procedure>").
    std::function<void(const std::string& line)> logEvent;
    // Called when a build has ended, made or not (what waited for it goes on); may be empty.
    std::function<void()> ended;

    // Builds the document for the preview (false, false), the printer (Printing true) or the
    // preview and an RTF file (ExportFile true). True when the document was finished; false
    // when a report failed (the message was shown and the document discarded) or a build was
    // already under way.
    bool CreateDoc(bool Printing, bool ExportFile, const std::string& FileName);

    // The name the document goes by (the print job, the PDF file offered): "<group> - <report>"
    // for one group's one report, the group's name for several of its reports, the report's
    // caption for one herd report alone, else the simulation's name ("Vesk Report" without one).
    std::string documentName() const;

    bool building() const { return building_; }
    // While a document is built, what the shell's box says is at work; empty otherwise.
    std::string jobAtWork() const { return building_ ? "A report is being made from this simulation." : std::string(); }
    const AnimalGroupCollection& SelectedGroups() const { return selectedGroups_; }
    bool WholeHerdReport() const { return wholeHerdReport_; }
    ReportCatalogue& catalogue() { return catalogue_; }

private:
    void RenderDoc();
    void showFailure(int number, const std::string& description, const std::string& objectName,
                     const std::string& procedureName);

    ReportContext& ctx_;
    document::ReportDocument& vp_;
    Pelto& engine_;
    ui::Prompts& prompts_;
    ReportCatalogue catalogue_;
    AnimalGroupCollection selectedGroups_;
    bool wholeHerdReport_ = false;
    bool building_ = false;
};

}  // namespace vesk::reports
