#pragma once

#include <array>
#include <string>
#include <vector>

#include "editors/FeedScreensHost.h"
#include "feeddb/LibraryTable.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// The captions of the eight category lists and the category each one takes.
inline constexpr std::array<const char*, 8> kCategoryCaptions = {
    "Grass Forages",        "Legume Forages",   "Grain Type Forages", "Energy Concentrates",
    "Protein Concentrates", "By Product Feeds", "Minerals",           "Commercial Feeds"};

// Proves that the default library (row 1) can be read before the dialog opens; false after the
// "Cannot Find Feed Library" message or another library message. A file in use is tried again a
// few times before the user is told.
bool CheckDefaultLibrary(const ProgramSettings& settings, ::vesk::ui::Prompts& prompts);

// The preview of the selected feeds: a heading row and one row per selected feed, 87 columns.
struct FeedPreview {
    bool visible = false;  // false: "No Feeds Selected" stands in its place
    std::vector<std::vector<std::string>> cells;
};

// The Add Feeds dialog's state and rules. A library is read into memory when it is chosen and
// its file closed at once, so nothing stays open behind the modeless window.
class AddFeedsPresenter {
public:
    AddFeedsPresenter(Simulation& sim, const ProgramSettings& settings, ::vesk::ui::Prompts& prompts, FeedScreensHost& host);

    // The dialog's load: the library names of the moment, row 1 shown.
    void load();

    const std::vector<std::string>& libraryNames() const { return libraryNames_; }
    int currentLibrary() const { return currentLibrary_; }  // 1-based row
    // Switches to another row (1-based); the shown one again changes nothing.
    void chooseLibrary(int row);
    // False once a library could not be read: only Cancel is left.
    bool librariesEnabled() const { return librariesEnabled_; }
    bool listsEnabled() const { return listsEnabled_; }

    // The names of one category list (0-7), sorted as the list shows them.
    const std::vector<std::string>& categoryList(int list) const { return lists_[static_cast<size_t>(list)]; }
    bool isSelected(int list, int entry) const;
    // A click (or space) on an entry toggles its selection.
    void toggle(int list, int entry);
    // The entry's selection as the user left it in the list, by mouse or keys.
    void select(int list, int entry, bool selected);
    // The selected names: list by list, top to bottom.
    const std::vector<std::string>& selectedNames() const { return selected_; }

    bool addEnabled() const { return !selected_.empty(); }
    const std::string& addCaption() const { return addCaption_; }

    // The preview of the selection; the cost column in the units given.
    FeedPreview preview(bool metric) const;

    // The Add button: copies the selected records into the simulation or into the mix being
    // edited, once an entry still open there is taken. True when the dialog is to close; false,
    // with nothing added, when that entry is refused.
    bool add();
    // Cancel: nothing changes.
    void cancel() { closed_ = true; }
    bool closed() const { return closed_; }

    // The table read from the shown library (for tests and the view).
    const feeddb::LibraryTable& library() const { return table_; }

private:
    bool readLibrary(int row);
    void fillLists();
    void gather();
    bool addToFeeds();
    bool addToMix();

    Simulation& sim_;
    const ProgramSettings& settings_;
    ::vesk::ui::Prompts& prompts_;
    FeedScreensHost& host_;

    std::vector<std::string> libraryNames_;
    std::vector<FeedLibraryEntry> rows_;
    int currentLibrary_ = 1;
    bool librariesEnabled_ = true;
    bool listsEnabled_ = true;
    feeddb::LibraryTable table_;
    std::array<std::vector<std::string>, 8> lists_;
    std::array<std::vector<bool>, 8> marks_;
    std::vector<std::string> selected_;
    std::string addCaption_ = "&Add Feed";
    bool closed_ = false;
};

}  // namespace vesk::editors
