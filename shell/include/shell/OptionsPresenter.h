#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "reports/ReportRenderer.h"
#include "simulation/ErrorTrap.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::shell::screens {

// The 43 summary results the animal group screen can show, in list order.
const std::vector<std::string>& summaryResultNames();
// The caption of an empty slot; never stored.
inline constexpr const char* kBlankSlot = "Blank";

// One check-box list entry, as the reports screen's lists have them.
using CheckedItem = reports::ListEntry;

// What the Options screen's boxes show; the view mirrors it and writes the user's edits back.
struct OptionsFields {
    // Summary Results tab.
    std::vector<std::string> srList;
    int srCurrent = -1;  // the list's current item, -1 none; a drag from the list takes it
    std::array<std::string, 9> slotNames;
    int slotCurrent = 0;  // the slot the keyboard places a result in
    bool defaultSummaryByAnimalType = false;
    // Reports tab.
    std::vector<CheckedItem> groupReports, herdReports;
    int groupReportsCurrent = -1, herdReportsCurrent = -1;  // the lists' current items, -1 none
    std::vector<std::string> fonts;  // the fonts offered, sorted
    std::string headerFont, bodyFont;
    std::vector<std::string> fontSizes;  // "8" ... "72"
    int headerFontSize = -1, bodyFontSize = -1;  // selected size entry, -1 none
    std::array<std::string, 3> header;
    std::string leftFooter, rightFooter;
    std::string zoom;
    int zoomMode = -1;
    bool showReportOptions = false;
    // Miscellaneous tab.
    bool toolbarText = false, runCompOnChange = false, showIterativeOptimizer = false, europe = false;
    bool negRumBalAdj = false, prtB3Adjust = false, prtB3Enabled = false, adjustPeptideDeg = false;
    bool ionoForAll = false, copyLPMatrix = false, useBeefNRC = false, useHarwin = false;
    bool advancedUrinaryN = false, microbialAsh = false, useCB2ForPB3 = false, pHYldAdjFC = false, useOstrel = false;
    std::string ygFC, ygNFC, mpUtilMilkFactor;
    bool advancedVisible = false;
    int currentTab = 0;
};

// The Options screen without its widgets: fill from and store into the settings, the boxes that
// act at once, Reset to Defaults and the summary-result chooser's drops.
class OptionsPresenter {
public:
    OptionsPresenter(ProgramSettings& settings, const Simulation& simulation) : settings_(settings), sim_(simulation) {}

    OptionsFields f;
    // The fonts the platform offers; empty: none listed.
    std::function<std::vector<std::string>()> installedFonts;
    // Shows or hides the toolbar's captions (the main window's SetToolbarText).
    std::function<void(bool)> setToolbarText;
    // Fills and stores of the feed-library page hosted on tab 2.
    std::function<void()> fillFeedLibraries, storeFeedLibraries;
    // The view shows f again.
    std::function<void()> changed;

    void SetUpOptions();
    void RetrieveOptions();

    // Every other edit, as it happens; the store reads only these fields.
    void setFlag(bool OptionsFields::*box, bool on) { f.*box = on; }
    void setText(std::string OptionsFields::*box, std::string text) { f.*box = std::move(text); }
    void setHeader(int part, std::string text);
    // The chosen entry of a size list or of the zoom modes, or a report list's current item; -1 none.
    void setChoice(int OptionsFields::*box, int index) { f.*box = index; }
    void setReportChecked(std::vector<CheckedItem> OptionsFields::*list, int index, bool on);
    void setCurrentTab(int page) { f.currentTab = page; }
    // The summary list's current item; out of range: none.
    void setSummaryCurrent(int row);

    // Boxes that act at the click. The decimal comma also writes the numbers the boxes keep, the
    // user's entries too, the way it now writes them.
    void clickEuropeSettings(bool checked);
    void clickToolbarText(bool checked);
    void clickNegRumBalAdj(bool checked);
    void ResetDefaults();

    // Summary-result chooser. A drag from the list takes its current item (-1: no drag), one from
    // a slot needs a slot that is not blank.
    int listDragSource() const { return f.srCurrent; }
    static bool canDragSlot(const OptionsFields& f, int slot);
    void dropListItemOnSlot(int listIndex, int slot);
    void dropSlotOnSlot(int source, int target);
    void dropSlotOnList(int source);
    // The keyboard's way: the slot a result goes to (out of range: unchanged), and the list's
    // current result placed there as a drop does. The list's current item stays on the row the
    // result left and the current slot moves on to the next, so results can be placed one after
    // another; a slot is emptied by dropSlotOnList.
    void setSlotCurrent(int slot);
    void placeCurrentResult();

private:
    void notify() {
        if (changed) changed();
    }
    // A number text as the decimal-comma option writes it.
    std::string shownNumber(const std::string& text) const;
    // The number boxes' fields, and their texts as the screen last filled or stored them: a box
    // still showing that text is not read back, so a setting with more decimals than its box
    // shows keeps them.
    static constexpr std::array<std::string OptionsFields::*, 3> kNumberBoxes = {
        &OptionsFields::mpUtilMilkFactor, &OptionsFields::ygFC, &OptionsFields::ygNFC};
    std::array<std::string, 3> shownNumbers_;

    ProgramSettings& settings_;
    const Simulation& sim_;
};

}  // namespace vesk::shell::screens
