#include "reports/ReportsPresenter.h"

#include <exception>

#include "basic/VbError.h"
#include "model/GroupOutput.h"

namespace vesk::reports::ui {

namespace {

constexpr const char* kLocation = "Reports";
// Invalid property value: a printer that is not installed.
constexpr int kInvalidPropertyValue = 380;
constexpr const char* kRtfFilter = "All Files (*.*)|*.*|Rich Text Format (*.rtf)|*.rtf";

}  // namespace

ReportsPresenter::ReportsPresenter(ReportsScreenServices services, document::ReportDocument& vp,
                                   ReportCatalogue catalogue)
    : s_(services),
      vp_(vp),
      ctx_{services.simulation, services.settings},
      renderer_(ctx_, vp, services.engine, services.prompts, std::move(catalogue)) {
    // The page-space check lets the buttons run while a document is built.
    ctx_.pumpEvents = [this] { s_.prompts.pumpEvents(); };
    renderer_.logEvent = [this](const std::string& line) { s_.errorTrap.LogEvent(line); };
}

template <class F>
void ReportsPresenter::guarded(const char* procedure, F&& body) {
    try {
        body();
    } catch (const basic::VbError& e) {
        s_.errorTrap.UnrecoverableError(e, "frmReports", procedure);
    } catch (const std::exception& e) {
        s_.errorTrap.UnrecoverableError(basic::vberr::kInvalidProcedureCall, e.what(), "frmReports", procedure);
    }
}

std::vector<ListEntry>& ReportsPresenter::entriesOf(List list) {
    switch (list) {
        case List::Groups: return renderer_.selection.groups;
        case List::GroupComponents: return renderer_.selection.groupComponents;
        case List::HerdComponents: break;
    }
    return renderer_.selection.herdComponents;
}

const std::vector<ListEntry>& ReportsPresenter::entries(List list) const {
    return const_cast<ReportsPresenter*>(this)->entriesOf(list);
}

void ReportsPresenter::applyMask(std::vector<ListEntry>& list, int32_t mask) {
    // From the last entry down: a power of two not greater than what is left ticks its entry.
    int64_t remainder = mask;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const int64_t bit = int64_t{1} << i;
        if (bit > remainder) {
            list[i].selected = false;
        } else {
            list[i].selected = true;
            remainder -= bit;
        }
    }
}

void ReportsPresenter::applyHerdPreselection(ReportSelection& selection, int32_t mask) {
    std::vector<ListEntry> chosen;
    for (const auto& c : ReportCatalogue::herdPreselectionCaptions()) chosen.push_back({c, false});
    applyMask(chosen, mask);
    const auto isChosen = [&](const std::string& caption) {
        for (const auto& e : chosen)
            if (e.selected && e.caption == caption) return true;
        return false;
    };
    for (auto& e : selection.herdComponents) e.selected = isChosen(e.caption);
    for (auto& e : selection.groupComponents)
        if (isChosen(e.caption)) e.selected = true;
}

void ReportsPresenter::SetUp() {
    guarded("SetUp", [&] {
        ReportSelection& sel = renderer_.selection;
        sel.groups.clear();
        Simulation& sim = s_.simulation;
        // Copies: a run must not see the collection change under it.
        std::vector<std::string> names;
        for (const auto& g : sim.AnimalGroupsCollection) names.push_back(g->Name);
        for (const auto& name : names) {
            if (General::GroupOutputComputations(sim, s_.settings, s_.engine, name, "") == "Error") continue;
            sel.groups.push_back({name, name == sim.CurrentGroupName});
        }
        sel.groupComponents.clear();
        for (const auto& c : renderer_.catalogue().groupCaptions(sim.LevelOneSolution))
            sel.groupComponents.push_back({c, false});
        applyMask(sel.groupComponents, s_.settings.DefaultGroupReportComponents);
        sel.herdComponents.clear();
        for (const auto& c : renderer_.catalogue().herdCaptions()) sel.herdComponents.push_back({c, false});
        applyHerdPreselection(sel, s_.settings.DefaultHerdReportComponents);
        for (int& c : current_) c = -1;
        vp_.setOrientation(0);
    });
    notify();
}

void ReportsPresenter::Activate() {
    // A stored printer that is no longer installed gives way to the document's own.
    try {
        if (!s_.settings.PrinterDevice.empty())
            vp_.setPrinterName(s_.settings.PrinterDevice);
        else
            s_.settings.PrinterDevice = vp_.PrinterName();
    } catch (const basic::VbError& e) {
        if (e.number() != kInvalidPropertyValue) {
            s_.errorTrap.UnrecoverableError(e, "frmReports", "Form_Activate");
            return;
        }
        s_.settings.PrinterDevice = vp_.PrinterName();
    }
    SetUp();
}

void ReportsPresenter::Deactivate() {
    guarded("Form_Deactivate", [&] {
        Return();
        s_.settings.PrinterDevice = vp_.PrinterName();
    });
}

bool ReportsPresenter::selectionComplete(const std::string& componentsMessage) {
    const auto anyTicked = [](const std::vector<ListEntry>& list) {
        for (const auto& e : list)
            if (e.selected) return true;
        return false;
    };
    const ReportSelection& sel = renderer_.selection;
    std::string message;
    if (!anyTicked(sel.groups))
        message = "You have not selected any groups.";
    else if (!anyTicked(sel.groupComponents) && !anyTicked(sel.herdComponents))
        message = componentsMessage;
    if (message.empty()) return true;
    s_.prompts.messageBox(message, "Error", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
    return false;
}

void ReportsPresenter::ViewReport() {
    guarded("cmdPrintPreview_Click", [&] {
        if (s_.settings.ShowReportOptions && showHeadersDialog) showHeadersDialog();
        s_.shell.SetStatusBar(kLocation, "Generating Report...");
        vesk::ui::BusyCursor busy(s_.prompts);
        if (!selectionComplete("You have not selected any components to view.")) {
            s_.shell.SetStatusBar(kLocation, "");
            return;
        }
        renderer_.CreateDoc(false, false, "");
        SetUpPrintPreview();
        s_.shell.SetStatusBar(kLocation, "");
    });
    notify();
}

void ReportsPresenter::PrintReport() {
    guarded("cmdPrint_Click", [&] {
        if (s_.settings.ShowReportOptions && showHeadersDialog) showHeadersDialog();
        if (!selectionComplete("You have not selected any components to print.")) return;
        renderer_.CreateDoc(true, false, "");
    });
    notify();
}

void ReportsPresenter::PageSetup() {
    guarded("cmdPageSetup_Click", [&] {
        vp_.PrinterSetupDialog(2);
        vp_.PrinterSetupDialog(1);
        vp_.setMarginTop(720);
        vp_.setMarginBottom(720);
    });
}

void ReportsPresenter::SetUpPrintPreview() {
    preview_ = true;
    // A stored zoom of 0 would mean nothing to the preview; it keeps its own then.
    if (s_.settings.ZoomPercent > 0) vp_.setPreviewZoom(s_.settings.ZoomPercent);
    vp_.setPreviewZoomMode(s_.settings.ZoomMode);
}

void ReportsPresenter::PreviewPrint() {
    guarded("cmdPPPrint_Click", [&] { renderer_.CreateDoc(true, false, ""); });
}

void ReportsPresenter::PreviewPageSetup() {
    guarded("cmdPPPageSetup_Click", [&] {
        const int page = vp_.PreviewPage();
        vp_.PrinterSetupDialog(2);
        vp_.PrinterSetupDialog(1);
        vp_.setMarginTop(720);
        vp_.setMarginBottom(720);
        SetUpPrintPreview();
        renderer_.CreateDoc(false, false, "");
        vp_.setPreviewPage(page);
    });
    notify();
}

void ReportsPresenter::ExportReport() {
    try {
        vesk::ui::FileDialogOptions options;
        options.title = "Export Report";
        options.filter = kRtfFilter;
        options.filterIndex = 2;
        options.initialFolder = s_.shellState.DocumentsFolder + "/Kelmor/Vesk Files";
        std::string name = s_.prompts.saveFileDialog(options);
        if (name.empty()) return;  // cancelled
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".rtf") != 0) name += ".rtf";
        // A report that failed has shown its own message; the file is not reported saved.
        if (renderer_.CreateDoc(false, true, name))
            s_.prompts.messageBox("Report Saved in RTF Format", "Report Saved", vesk::ui::Buttons::OK,
                                  vesk::ui::Icon::Information);
    } catch (const basic::VbError& e) {
        s_.prompts.messageBox("Error Number :  " + std::to_string(e.number()) + "\rError Description :  " +
                                  e.description() + "\r",
                              "Error Saving Report to RTF File", vesk::ui::Buttons::OK, vesk::ui::Icon::Critical);
    } catch (const std::exception& e) {
        s_.prompts.messageBox(std::string("Error Number :  5\rError Description :  ") + e.what() + "\r",
                              "Error Saving Report to RTF File", vesk::ui::Buttons::OK, vesk::ui::Icon::Critical);
    }
    notify();
}

void ReportsPresenter::Return() {
    guarded("cmdCancel_Click", [&] {
        preview_ = false;
        vp_.setOrientation(0);
    });
    notify();
}

void ReportsPresenter::selectAll(List list) {
    auto& entries = entriesOf(list);
    for (auto& e : entries) e.selected = true;
    current_[static_cast<int>(list)] = entries.empty() ? -1 : 0;
    notify();
}

void ReportsPresenter::clearAll(List list) {
    auto& entries = entriesOf(list);
    for (auto& e : entries) e.selected = false;
    current_[static_cast<int>(list)] = entries.empty() ? -1 : 0;
    notify();
}

void ReportsPresenter::setCurrent(List list, int index) {
    if (index < -1 || index >= static_cast<int>(entriesOf(list).size())) return;
    current_[static_cast<int>(list)] = index;
}

void ReportsPresenter::setTicked(List list, int index, bool ticked) {
    auto& entries = entriesOf(list);
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    entries[index].selected = ticked;
    current_[static_cast<int>(list)] = index;
}

}  // namespace vesk::reports::ui
