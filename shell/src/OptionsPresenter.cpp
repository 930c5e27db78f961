#include "shell/OptionsPresenter.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "grid/EntryRefusals.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportsPresenter.h"
#include "simulation/Helpers.h"

namespace vesk::shell::screens {

namespace {

// A step that fails is skipped; the fill and the store go on with the next.
template <class F>
void step(F&& body) {
    try {
        body();
    } catch (const std::exception&) {
    }
}

int32_t maskOf(const std::vector<CheckedItem>& list) {
    int64_t m = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].selected) m += int64_t{1} << i;
    return static_cast<int32_t>(m);
}

// Two decimals where they are the number held, else every decimal it has: the box shows the setting.
std::string twoDecimals(float v) {
    const std::string text = basic::format(v, "0.00");
    return static_cast<float>(basic::Val(text)) == v ? text : basic::textForm(v);
}

// The index of the size entry equal to a size rounded to a whole number, or -1.
int sizeEntry(const std::vector<std::string>& sizes, float size) {
    const std::string wanted = std::to_string(static_cast<long>(std::lround(size)));
    auto it = std::find(sizes.begin(), sizes.end(), wanted);
    return it == sizes.end() ? -1 : static_cast<int>(it - sizes.begin());
}

// A box's number, read as every typed number is; a text that is none leaves the setting as it was.
bool readSingle(std::string_view text, bool decimalComma, float& into) {
    return grid::readTypedSingle(text, decimalComma, into) == grid::TypedNumber::Number;
}

}  // namespace

const std::vector<std::string>& summaryResultNames() {
    static const std::vector<std::string> names = {
        "Total ME Concentration", "Total NEm Concentration", "Total NEl Concentration", "Total NEg Concentration",
        "Diet ME", "Diet NEm", "Diet NEl", "Diet NEg", "Target ADG", "ME Balance", "MP Balance",
        "Physically Effective NDF Bal.", "Entered Milk", "ME Allowable Milk", "MP Allowable Milk",
        "AA Allowable Milk", "Average Daily Gain", "ME Allowable Gain", "MP Allowable Gain", "AA Allowable Gain",
        "First Limiting AA", "Second Limiting AA", "Predicted Dry Matter Intake", "Actual Dry Matter Intake",
        "Condition Score Change", "DMI/Maintenance DMI", "Predicted Ruminal pH", "Peptide Balance",
        "Rumen Nitrogen Balance", "Nitrogen Balance", "DIP", "Soluble Protein", "Total NFC", "Total Fat",
        "Net Methionine Requirement", "Net Lysine Requirement", "Individual Ration Cost", "Group Ration Cost",
        "Fecal Output", "Urine Output", "Total Manure Output", "Total Nitrogen Excretion",
        "Total Phosphorus Excretion"};
    return names;
}

void OptionsPresenter::SetUpOptions() {
    ProgramSettings& s = settings_;
    step([&] {
        f.srList.clear();
        for (const auto& name : summaryResultNames())
            if (std::find(s.SummaryResultItems.begin(), s.SummaryResultItems.end(), name) == s.SummaryResultItems.end())
                f.srList.push_back(name);
        f.srCurrent = -1;
        f.slotCurrent = 0;
        for (int i = 0; i < 9; ++i) f.slotNames[i] = s.SummaryResultItems[i].empty() ? kBlankSlot : s.SummaryResultItems[i];
        f.defaultSummaryByAnimalType = s.DefaultSummaryByAnimalType;
    });
    step([&] {
        const auto catalogue = reports::ReportCatalogue::standard();
        f.groupReports.clear();
        for (const auto& c : catalogue.groupCaptions(sim_.LevelOneSolution)) f.groupReports.push_back({c, false});
        // This list has its own fixed captions, whose order the stored bits follow.
        f.herdReports.clear();
        for (const auto& c : reports::ReportCatalogue::herdPreselectionCaptions())
            f.herdReports.push_back({c, false});
        f.groupReportsCurrent = f.herdReportsCurrent = -1;
    });
    step([&] {
        reports::ui::ReportsPresenter::applyMask(f.groupReports, s.DefaultGroupReportComponents);
        reports::ui::ReportsPresenter::applyMask(f.herdReports, s.DefaultHerdReportComponents);
    });
    step([&] {
        f.fonts = installedFonts ? installedFonts() : std::vector<std::string>{};
        std::sort(f.fonts.begin(), f.fonts.end());
        f.fonts.erase(std::unique(f.fonts.begin(), f.fonts.end()), f.fonts.end());
        f.fontSizes.clear();
        for (int size = 8; size <= 72; size += 2) f.fontSizes.push_back(std::to_string(size));
        // A font that is not installed keeps its name: the box is editable and shows it.
        f.headerFont = s.HeaderFontName;
        f.bodyFont = s.BodyFontName;
        f.headerFontSize = sizeEntry(f.fontSizes, s.HeaderFontSize);
        f.bodyFontSize = sizeEntry(f.fontSizes, s.BodyFontSize);
    });
    step([&] {
        f.header = s.HeaderChoices;
        f.leftFooter = s.FooterChoices[0];
        f.rightFooter = s.FooterChoices[2];
    });
    step([&] {
        f.zoom = std::to_string(s.ZoomPercent) + "%";
        f.zoomMode = s.ZoomMode >= 0 && s.ZoomMode <= 5 ? s.ZoomMode : f.zoomMode;
        f.showReportOptions = s.ShowReportOptions;
    });
    step([&] {
        if (s.NumFeedLibraries < 3) s.NumFeedLibraries = 3;
        if (fillFeedLibraries) fillFeedLibraries();
    });
    step([&] {
        f.toolbarText = s.ShowToolbarText;
        f.runCompOnChange = s.RunCompOnChange;
        f.showIterativeOptimizer = s.ShowIterativeOptimizer;
        f.europe = s.EuropeSettings != 0;
        // A checked box stands for 1, whatever non-zero value was stored.
        clickEuropeSettings(f.europe);
        clickToolbarText(f.toolbarText);
        f.negRumBalAdj = s.NegRumBalAdj;
        f.prtB3Enabled = f.negRumBalAdj;
        f.prtB3Adjust = f.negRumBalAdj && s.PrtB3Adjust;
        f.adjustPeptideDeg = s.AdjPepDegEscp;
        f.ionoForAll = s.IonoForAll;
        f.copyLPMatrix = s.CopyLPMatrix;
        f.mpUtilMilkFactor = shownNumber(basic::textForm(s.MPUtilMilkFactor));
        f.useBeefNRC = s.UseBeefNRC;
        f.useHarwin = s.UseHarwin;
        f.ygFC = shownNumber(twoDecimals(s.YG_FC));
        f.ygNFC = shownNumber(twoDecimals(s.YG_NFC));
        f.advancedUrinaryN = s.AdvancedUrinaryN;
        f.microbialAsh = s.MicrobialAsh;
        f.useCB2ForPB3 = s.UseCB2ForPB3;
        f.pHYldAdjFC = s.pHYldAdjFC;
        f.useOstrel = s.UseOstrelTDN;
    });
    for (size_t i = 0; i < kNumberBoxes.size(); ++i) shownNumbers_[i] = f.*kNumberBoxes[i];
    f.advancedVisible = s.ShowAdvancedOptions;
    f.currentTab = 0;
    notify();
}

void OptionsPresenter::RetrieveOptions() {
    ProgramSettings& s = settings_;
    step([&] {
        s.ShowToolbarText = f.toolbarText;
        s.RunCompOnChange = f.runCompOnChange;
        s.NegRumBalAdj = f.negRumBalAdj;
        s.EuropeSettings = f.europe ? 1 : 0;
        s.PrtB3Adjust = f.negRumBalAdj && f.prtB3Adjust;
        s.AdjPepDegEscp = f.adjustPeptideDeg;
        s.IonoForAll = f.ionoForAll;
        s.CopyLPMatrix = f.copyLPMatrix;
    });
    step([&] {
        s.UseBeefNRC = f.useBeefNRC;
        s.UseHarwin = f.useHarwin;
    });
    float* const settingOf[] = {&s.MPUtilMilkFactor, &s.YG_FC, &s.YG_NFC};
    for (size_t i = 0; i < kNumberBoxes.size(); ++i)
        step([&] {
            const std::string& text = f.*kNumberBoxes[i];
            if (text == shownNumbers_[i]) return;
            if (readSingle(grid::numberBeforeUnit(text), s.europe(), *settingOf[i])) shownNumbers_[i] = text;
        });
    step([&] {
        s.AdvancedUrinaryN = f.advancedUrinaryN;
        s.MicrobialAsh = f.microbialAsh;
        s.UseCB2ForPB3 = f.useCB2ForPB3;
        s.pHYldAdjFC = f.pHYldAdjFC;
        s.UseOstrelTDN = f.useOstrel;
    });
    step([&] {
        for (int i = 0; i < 9; ++i) s.SummaryResultItems[i] = f.slotNames[i] == kBlankSlot ? std::string() : f.slotNames[i];
        s.DefaultSummaryByAnimalType = f.defaultSummaryByAnimalType;
    });
    step([&] {
        s.DefaultGroupReportComponents = maskOf(f.groupReports);
        s.DefaultHerdReportComponents = maskOf(f.herdReports);
    });
    step([&] {
        // An emptied box keeps the font the reports use.
        if (!f.headerFont.empty()) s.HeaderFontName = f.headerFont;
        if (!f.bodyFont.empty()) s.BodyFontName = f.bodyFont;
        if (f.headerFontSize >= 0) s.HeaderFontSize = std::stof(f.fontSizes.at(f.headerFontSize));
        if (f.bodyFontSize >= 0) s.BodyFontSize = std::stof(f.fontSizes.at(f.bodyFontSize));
    });
    step([&] {
        s.HeaderChoices = f.header;
        s.FooterChoices = {f.leftFooter, "Disclaimer", f.rightFooter};
    });
    step([&] {
        // Only a trailing "%" is dropped: "400" typed without one is 400, not 40.
        std::string zoom = f.zoom;
        while (!zoom.empty() && zoom.back() == ' ') zoom.pop_back();
        if (!zoom.empty() && zoom.back() == '%') zoom.pop_back();
        if (double v = 0; grid::readTypedNumber(zoom, s.europe(), v) == grid::TypedNumber::Number)
            s.ZoomPercent = basic::CInt(v);
    });
    step([&] { s.ZoomMode = static_cast<int16_t>(f.zoomMode); });
    step([&] { s.ShowReportOptions = f.showReportOptions; });
    step([&] {
        if (storeFeedLibraries) storeFeedLibraries();
    });
}

void OptionsPresenter::setHeader(int part, std::string text) {
    if (part >= 0 && part < 3) f.header[part] = std::move(text);
}

void OptionsPresenter::setReportChecked(std::vector<CheckedItem> OptionsFields::*list, int index, bool on) {
    auto& items = f.*list;
    if (index >= 0 && index < static_cast<int>(items.size())) items[index].selected = on;
}

void OptionsPresenter::setSummaryCurrent(int row) {
    f.srCurrent = row >= 0 && row < static_cast<int>(f.srList.size()) ? row : -1;
}

std::string OptionsPresenter::shownNumber(const std::string& text) const {
    return settings_.europe() ? General::SwapDecimalSeparators(text) : text;
}

void OptionsPresenter::clickEuropeSettings(bool checked) {
    // The numbers the boxes keep are written, and so read, the way the option now writes them.
    if (checked != f.europe)
        for (size_t i = 0; i < kNumberBoxes.size(); ++i)
            for (std::string* text : {&(f.*kNumberBoxes[i]), &shownNumbers_[i]})
                if (double v = 0; grid::readTypedNumber(*text, f.europe, v) == grid::TypedNumber::Number)
                    *text = General::SwapDecimalSeparators(*text);
    const bool turned = checked != f.europe;
    f.europe = checked;
    settings_.EuropeSettings = checked ? 1 : 0;
    if (turned) notify();
}

void OptionsPresenter::clickToolbarText(bool checked) {
    f.toolbarText = checked;
    settings_.ShowToolbarText = checked;
    if (setToolbarText) setToolbarText(checked);
}

void OptionsPresenter::clickNegRumBalAdj(bool checked) {
    f.negRumBalAdj = checked;
    f.prtB3Enabled = checked;
    if (!checked) f.prtB3Adjust = false;
    notify();
}

void OptionsPresenter::ResetDefaults() {
    clickToolbarText(true);
    f.runCompOnChange = true;
    f.showIterativeOptimizer = false;
    clickNegRumBalAdj(true);
    f.prtB3Adjust = false;
    f.adjustPeptideDeg = true;
    f.ionoForAll = f.copyLPMatrix = f.useBeefNRC = f.useHarwin = false;
    f.advancedUrinaryN = f.microbialAsh = f.useCB2ForPB3 = f.pHYldAdjFC = false;
    notify();
}

bool OptionsPresenter::canDragSlot(const OptionsFields& f, int slot) {
    return slot >= 0 && slot < 9 && f.slotNames[slot] != kBlankSlot;
}

void OptionsPresenter::dropListItemOnSlot(int listIndex, int slot) {
    if (listIndex < 0 || listIndex >= static_cast<int>(f.srList.size()) || slot < 0 || slot >= 9) return;
    const std::string name = f.srList[listIndex];
    f.srList.erase(f.srList.begin() + listIndex);
    // The dragged item leaves the list and takes the current mark with it; a later one moves up.
    if (f.srCurrent == listIndex)
        f.srCurrent = -1;
    else if (f.srCurrent > listIndex)
        --f.srCurrent;
    if (f.slotNames[slot] != kBlankSlot) f.srList.push_back(f.slotNames[slot]);
    f.slotNames[slot] = name;
    notify();
}

void OptionsPresenter::dropSlotOnSlot(int source, int target) {
    if (!canDragSlot(f, source) || target < 0 || target >= 9 || source == target) return;
    if (f.slotNames[target] == f.slotNames[source]) return;
    if (f.slotNames[target] != kBlankSlot) f.srList.push_back(f.slotNames[target]);
    f.slotNames[target] = f.slotNames[source];
    f.slotNames[source] = kBlankSlot;
    notify();
}

void OptionsPresenter::dropSlotOnList(int source) {
    if (!canDragSlot(f, source)) return;
    f.srList.push_back(f.slotNames[source]);
    f.slotNames[source] = kBlankSlot;
    notify();
}

void OptionsPresenter::setSlotCurrent(int slot) {
    if (slot < 0 || slot >= 9 || slot == f.slotCurrent) return;
    f.slotCurrent = slot;
    notify();
}

void OptionsPresenter::placeCurrentResult() {
    const int row = f.srCurrent;
    if (row < 0 || row >= static_cast<int>(f.srList.size())) return;
    const int slot = f.slotCurrent;
    dropListItemOnSlot(row, slot);
    f.srCurrent = std::min(row, static_cast<int>(f.srList.size()) - 1);
    f.slotCurrent = std::min(slot + 1, 8);
    notify();
}

}  // namespace vesk::shell::screens
