#pragma once

#include <functional>
#include <string>

#include "document/ReportDocument.h"
#include "model/Pelto.h"
#include "reports/ReportContext.h"
#include "reports/ReportRenderer.h"
#include "simulation/ErrorTrap.h"
#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::reports::ui {

// What the reports screen works with; the program's state or a test's own.
struct ReportsScreenServices {
    Simulation& simulation;
    ProgramSettings& settings;
    const ShellState& shellState;
    Pelto& engine;
    vesk::ui::Prompts& prompts;
    ShellServices& shell;
    ErrorTrap& errorTrap;
};

// The reports screen without its widgets: the three ticked lists, the two views and every
// button's work. The view shows lists() and previewShown() and forwards clicks; the document's
// preview and printing come from whatever hooks the document has.
class ReportsPresenter {
public:
    enum class List { Groups, GroupComponents, HerdComponents };

    ReportsPresenter(ReportsScreenServices services, document::ReportDocument& vp,
                     ReportCatalogue catalogue = ReportCatalogue::standard());

    // The header and footer dialog, shown modally before View and Print while ShowReportOptions
    // is on; empty: nothing is shown.
    std::function<void()> showHeadersDialog;
    // Called after the lists or the view changed, so the widgets can show them again.
    std::function<void()> changed;

    // Refills the three lists from the simulation, running every group.
    void SetUp();
    // The screen became current / stopped being current.
    void Activate();
    void Deactivate();

    // Selection view buttons.
    void ViewReport();
    void PrintReport();
    void PageSetup();
    // Preview view buttons.
    void PreviewPrint();
    void PreviewPageSetup();
    void ExportReport();
    void Return();

    void selectAll(List list);
    void clearAll(List list);
    void setTicked(List list, int index, bool ticked);
    const std::vector<ListEntry>& entries(List list) const;
    // The list's current entry (-1: none), and the user's move of it by mouse or keys.
    int currentIndex(List list) const { return current_[static_cast<int>(list)]; }
    void setCurrent(List list, int index);

    bool previewShown() const { return preview_; }
    ReportRenderer& renderer() { return renderer_; }
    const ReportRenderer& renderer() const { return renderer_; }
    ReportContext& context() { return ctx_; }
    document::ReportDocument& document() { return vp_; }

    // Ticks list entries from a bit mask as the stored defaults do (bit i ticks entry i).
    static void applyMask(std::vector<ListEntry>& list, int32_t mask);
    // Ticks the reports the stored herd selection names (ReportCatalogue::herdPreselectionCaptions),
    // wherever they stand in the lists: a herd entry is ticked exactly when its name is chosen; a
    // chosen group report ("Feeds Summary") is ticked in the group report list as well.
    static void applyHerdPreselection(ReportSelection& selection, int32_t mask);

private:
    std::vector<ListEntry>& entriesOf(List list);
    // Runs a handler; an unexpected error ends the program through the trap.
    template <class F>
    void guarded(const char* procedure, F&& body);
    // The two checks before a render; false when a message refused it.
    bool selectionComplete(const std::string& componentsMessage);
    void SetUpPrintPreview();
    void notify() {
        if (changed) changed();
    }

    ReportsScreenServices s_;
    document::ReportDocument& vp_;
    ReportContext ctx_;
    ReportRenderer renderer_;
    bool preview_ = false;
    int current_[3] = {-1, -1, -1};
};

}  // namespace vesk::reports::ui
