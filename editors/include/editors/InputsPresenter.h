#pragma once

// The all-inputs window: every group and every feed of the simulation in two editable grids.
// The grids' cells hold the user's edits until Return writes them back; only cells whose text
// changed since the fill are taken, so opening and returning never rounds a record, and each goes
// into the group or feed its row or column was filled from, or is told as not taken.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/GroupRules.h"
#include "grid/Grid.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk {
class Pelto;
}

namespace vesk::editors {

// ---- group grid layout
inline constexpr int kInputsGroupCols = 48;    // input columns 0-47
inline constexpr int kInputsSpacerCol = 48;    // empty, never read
inline constexpr int kInputsFirstFeedCol = 49; // quantity of feed k at 48 + k
// ---- feed grid layout
inline constexpr int kInputsFeedCols = 89;
inline constexpr int kInputsMaxFeeds = 75;

inline constexpr const char* kInputsFontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20"};

// A number as a grid cell holds it, read as every typed number is (grid::readTypedNumber: without
// the decimal-comma option a "," only groups thousands, "3,281" is 3281). nullopt when the text
// is no number.
std::optional<double> readInputsNumber(std::string_view text, const ProgramSettings& settings);

// The header of a group grid column 0-47 in the unit system given.
std::string inputsGroupHeader(int col, bool metric);
// The header of a feed grid column 0-88.
std::string inputsFeedHeader(int col, bool metric);
// The inclusive range a group grid column takes, in the unit system given, for a row of an animal
// type: the range of the group screen's or Simulation Parameters' box of the same field, so a box
// shows whatever its column took; the feed quantities 0-22.68 kg/d (0-50 lb/d).
using InputsRange = FieldRange;
InputsRange inputsGroupRange(int col, bool metric, std::string_view animalType);
// A column of a whole field: a number typed there is kept rounded, half to even, and its range is
// checked on the number kept.
bool inputsWholeColumn(int col);

// One cell a retrieval could not read, its field keeping its value; or, gone, an edit typed for a
// group or feed the simulation no longer holds (a whole row's when header is empty).
struct NotTaken {
    std::string record;  // group or feed name
    std::string header;
    std::string text;
    bool gone = false;
};

class InputsPresenter {
public:
    InputsPresenter(Simulation& sim, ProgramSettings& settings, vesk::ui::Prompts& prompts, Pelto& engine,
                    std::shared_ptr<const grid::TextMetrics> metrics, std::function<void()> refreshCurrentScreen = {});
    ~InputsPresenter();
    InputsPresenter(const InputsPresenter&) = delete;
    InputsPresenter& operator=(const InputsPresenter&) = delete;

    grid::Grid& groups() { return groups_; }
    grid::Grid& feeds() { return feeds_; }
    int16_t fontSize() const { return fontSize_; }
    bool exitConfirmed() const { return exitConfirmed_; }

    // Opening: both grids filled at 10 points.
    void open();
    // The window is asked to show, from the menu or the toolbar: filled when it was closed; a
    // window already open keeps its grids and the edits in them. True when it was filled.
    bool request();
    // The window was closed or hidden: the next opening fills the grids again.
    void closed() { open_ = false; }
    bool isOpen() const { return open_; }
    void FillGroupDataGrid(int16_t fontSize);
    void FillFeedDataGrid(int16_t fontSize);
    // Write the changed cells back; the cells that could not be read are added to notTaken.
    void RetrieveGroupData(std::vector<NotTaken>& notTaken);
    void RetrieveFeedData(std::vector<NotTaken>& notTaken);
    // The number of feeds the feed grid shows.
    int shownFeeds() const;

    // A size chosen from the list: after the user's OK the edits go into the records and both
    // grids are drawn again at that size. False when the user declined, or when an open edit
    // holds a value its cell refuses (the editor stays open on it).
    bool changeFontSize(int16_t size);
    // The same for an entry of the size list (kInputsFontSizes); false for no entry.
    bool chooseFontSize(int entry);
    // Return: groups, then feeds, written back; the user is told of cells not taken; the current
    // group is run and the main screen refreshed, and true: the window closes. False, with
    // nothing written, while an open edit holds a value its cell refuses.
    bool returnPressed();
    // The desktop ends without letting the program ask: while the window is open, what its grids
    // hold goes into the records as Return writes it, asking nothing; an entry still open goes in
    // where its cell takes it and is dropped where it would be refused (the boxes Return would show
    // are the caller's to silence). The window may then close without its question.
    void takeUnasked();
    // Cancel (and the close box): true when the window may close.
    bool cancelPressed();
    bool queryClose();

    // The cells the last Return could not take.
    const std::vector<NotTaken>& lastNotTaken() const { return lastNotTaken_; }

private:
    class GroupRules;
    class FeedRules;
    // Ends an open edit as the user's move would; false when its value is refused.
    bool endOpenEdits();
    void tellNotTaken(const std::vector<NotTaken>& notTaken);

    Simulation& sim_;
    ProgramSettings& settings_;
    vesk::ui::Prompts& prompts_;
    Pelto& engine_;
    std::function<void()> refresh_;
    grid::Grid groups_;
    grid::Grid feeds_;
    std::unique_ptr<GroupRules> groupRules_;
    std::unique_ptr<FeedRules> feedRules_;
    int16_t fontSize_ = 10;
    bool exitConfirmed_ = false;
    bool open_ = false;
    // Units and basis of the last fill: the retrieval converts back with those.
    bool filledMetric_ = true;
    bool filledDryMatter_ = true;
    // The records each group row, quantity column and feed row was filled from: an edit goes into
    // the record it was typed for, whatever its name now, and into no other.
    std::vector<std::weak_ptr<AnimalGroupClass>> groupRows_;
    std::vector<std::weak_ptr<FeedClass>> quantityColumns_, feedRows_;
    std::vector<NotTaken> lastNotTaken_;
};

}  // namespace vesk::editors
