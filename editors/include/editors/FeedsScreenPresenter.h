#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/FeedScreensHost.h"
#include "simulation/ProgramSettings.h"
#include "simulation/ShellServices.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// The feeds screen: the feed list, the composition grid of the current feed and the commands on
// the collection. The grid's cells are the only copy of the user's edits until RetrieveFeedData
// takes them into the feed; only cells whose text changed are taken, so viewing never rounds.
class FeedsScreenPresenter {
public:
    // The documents folder is read from shell when a dialog opens: the screen is made before the
    // start-up finds it.
    FeedsScreenPresenter(Simulation& sim, ProgramSettings& settings, ::vesk::ui::Prompts& prompts, FeedScreensHost& host,
                         const ShellState& shell);

    // ---- the feed list
    const std::vector<std::string>& listEntries() const { return list_; }
    int selectedIndex() const { return selected_; }
    // Stores the grid into the feed it shows, then rebuilds list, grid and tree for a feed and
    // selects it.
    void SetUpFeeds(const std::string& feedName);
    void FillFeedsCollectionList();
    // The screen comes to the front: a full set-up unless it is set up and the decimal option
    // is unchanged. leave() marks it for a full set-up next time.
    void activate();
    void leave();
    // A click on a list entry: the grid goes back into the current feed, the entry becomes current.
    void selectEntry(int index);

    // ---- the composition grid: labels and value texts of rows 0-88
    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<std::string>& values() const { return values_; }
    const std::string& cellText(int row) const { return values_.at(static_cast<size_t>(row)); }
    bool cellChanged(int row) const;
    void FillFeedDataGrid(const FeedClass& feed);
    // Takes the changed cells into the feed the grid shows; a cell that does not convert is
    // reported and its field keeps its value.
    void RetrieveFeedData();

    // The edit protocol, as the grid raises it for row (column 1 holds the values).
    struct EditStart {
        bool cancel = false;
        std::string choices;      // "a|b"; empty for free text
        std::string editorText;   // the text the editor opens on
    };
    EditStart beforeEdit(int row, int col);
    // The user ended an edit with typed; false refuses it (the cell keeps its text), with why
    // (refusal()) where no message box said it.
    bool validateEdit(int row, int col, const std::string& typed);
    const std::string& refusal() const { return refusal_; }
    // The typed text stands in the cell; it is shown as accepted.
    void afterEdit(int row, int col, const std::string& typed);
    // The name cell of a mix component gets its suffix back when left mid-edit.
    void leaveCell(int row, int col);
    // One whole edit, as the user makes it: before, validate, after. False when refused.
    bool editCell(int row, const std::string& typed);

    // ---- commands
    void moveUp();
    void moveDown();
    void removeFeed();
    // Create Feed: chooseCategory shows the dialog and gives the chosen category, or nothing.
    void createFeed(const std::function<std::optional<std::string>()>& chooseCategory);
    void loadCollection();
    void saveCollection();
    void goToMixes();
    void setDefaultBioavailabilities();
    // Add Feed(s): true when the default library can be read and the dialog may open.
    bool addFeeds();
    void saveToPersonalLibrary();
    void removeFromPersonalLibrary();

private:
    void move(bool up);
    void removeFeedNamed(const std::string& name);
    FeedClass* currentFeed() const;
    // The feed the grid was filled from while the simulation still holds it, else nullptr.
    FeedClass* shownFeed() const;

    Simulation& sim_;
    ProgramSettings& settings_;
    ::vesk::ui::Prompts& prompts_;
    FeedScreensHost& host_;
    const ShellState& shell_;

    std::vector<std::string> list_;
    int selected_ = -1;
    bool ignoreListClick_ = false;
    bool screenSetUp_ = false;
    int16_t setUpEuropeSettings_ = 0;
    bool movingFeed_ = false;
    std::string collectionFilePath_;

    bool gridMetric_ = true;
    std::vector<std::string> labels_, values_, filled_;
    std::weak_ptr<FeedClass> shown_;
    std::string refusal_;  // why the last entry was refused
};

}  // namespace vesk::editors
