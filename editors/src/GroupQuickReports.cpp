// Quick reports of the current group from the ration page.

#include <filesystem>

#include "editors/GroupsScreen.h"
#include "model/GroupOutput.h"

namespace vesk::editors {

void GroupsScreen::fillQuickPrint() {
    cboQuickPrint.setEntries(renderer_.catalogue().groupCaptions(ctx_.simulation.LevelOneSolution));
    cboQuickPrint.text = "Summary Report";
    ctx_.vp.setOrientation(0);
}

bool GroupsScreen::CreateDoc(bool printing, bool exportFile, const std::string& fileName) {
    AnimalGroupClass* g = current();
    if (g == nullptr) return false;
    runCurrent("frmGroups.RenderDoc");
    renderer_.selection.groups = {{g->Name, true}};
    renderer_.selection.groupComponents = {{cboQuickPrint.text, true}};
    renderer_.selection.herdComponents.clear();
    return renderer_.CreateDoc(printing, exportFile, fileName);
}

// A group without a ration has no report; the header and footer choices come first when asked for.
bool GroupsScreen::readyForReport() {
    const AnimalGroupClass* g = current();
    if (g == nullptr) return false;
    if (g->TotalDMFed == 0) {
        ctx_.prompts.messageBox("Reports cannot be generated for an animal group without a ration.",
                                "No Ration Defined", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
        return false;
    }
    if (ctx_.settings.ShowReportOptions && showReportOptions) showReportOptions();
    return true;
}

void GroupsScreen::cmdQuickView_Click() {
    if (readyForReport() && CreateDoc(false, false, "")) SetUpQuickView();
}

void GroupsScreen::SetUpQuickView() {
    previewShowing = true;
    // A stored zoom of 0 would mean nothing to the preview; it keeps its own then.
    if (ctx_.settings.ZoomPercent > 0) ctx_.vp.setPreviewZoom(ctx_.settings.ZoomPercent);
    ctx_.vp.setPreviewZoomMode(ctx_.settings.ZoomMode);
}

void GroupsScreen::cmdQuickPrint_Click() {
    if (readyForReport()) CreateDoc(true, false, "");
}

void GroupsScreen::cmdQuickPageSetup_Click() {
    ctx_.vp.PrinterSetupDialog(1);
    ctx_.vp.setMarginTop(1440);
    ctx_.vp.setMarginBottom(1440);
}

void GroupsScreen::cmdPPPrint_Click() {
    CreateDoc(true, false, "");
}

void GroupsScreen::cmdPPPageSetup_Click() {
    const int page = ctx_.vp.PreviewPage();
    ctx_.vp.PrinterSetupDialog(1);
    ctx_.vp.setMarginTop(1440);
    ctx_.vp.setMarginBottom(1440);
    CreateDoc(false, false, "");
    SetUpQuickView();
    ctx_.vp.setPreviewPage(page);
}

void GroupsScreen::cmdCancel_Click() {
    previewShowing = false;
    ctx_.vp.setOrientation(0);
}

void GroupsScreen::cmdExportReport_Click() {
    ui::FileDialogOptions options;
    options.title = "Export Report";
    options.filter = "All Files (*.*)|*.*|Rich Text Format (*.rtf)|*.rtf";
    options.filterIndex = 2;
    options.initialFolder = documentsFolder + "/Kelmor/Vesk Files";
    std::string name = saveDialog ? saveDialog(options) : ctx_.prompts.saveFileDialog(options);
    if (name.empty()) return;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".rtf") name += ".rtf";
    // The name with its extension is the one that is asked about.
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) {
        const auto answer = ctx_.prompts.messageBox(
            name + " already exists.\rDo you want to replace it?", "Export Report", ui::Buttons::YesNo,
            ui::Icon::Exclamation, ui::DefaultButton::Second);
        if (answer != ui::Answer::Yes) return;
    }
    if (CreateDoc(false, true, name))
        ctx_.prompts.messageBox("Report Saved in RTF Format", "Report Saved", ui::Buttons::OK, ui::Icon::Information);
}

}  // namespace vesk::editors
