#include "editors/FeedsScreenPresenter.h"

#include <filesystem>

#include "editors/AddFeedsPresenter.h"
#include "editors/PersonalLibrary.h"
#include "editors/FeedsGrid.h"
#include "editors/FeedsRules.h"
#include "editors/FeedTemplates.h"
#include "simulation/Defaults.h"
#include "simulation/FeedsFile.h"

namespace vesk::editors {

namespace {

// Where both feed-collection dialogs open.
std::string collectionsFolder(const ShellState& shell) {
    return shell.DocumentsFolder + "/Kelmor/Vesk Files/Feed Collections";
}

}  // namespace

FeedsScreenPresenter::FeedsScreenPresenter(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts,
                                           FeedScreensHost& host, const ShellState& shell)
    : sim_(sim), settings_(settings), prompts_(prompts), host_(host), shell_(shell) {
    setUpEuropeSettings_ = settings_.EuropeSettings;
}

FeedClass* FeedsScreenPresenter::currentFeed() const { return sim_.findFeed(sim_.CurrentFeedName); }

FeedClass* FeedsScreenPresenter::shownFeed() const {
    const std::shared_ptr<FeedClass> feed = shown_.lock();
    if (!feed) return nullptr;
    const auto* now = sim_.FeedsCollection.find(feed->FeedName);
    return now != nullptr && now->get() == feed.get() ? feed.get() : nullptr;
}

void FeedsScreenPresenter::FillFeedsCollectionList() {
    list_.clear();
    for (const auto& f : sim_.FeedsCollection) list_.push_back(f->FeedName);
    selected_ = -1;
}

void FeedsScreenPresenter::SetUpFeeds(const std::string& feedName) {
    // What the grid shows goes into the feed it shows before anything is shown again.
    RetrieveFeedData();
    FillFeedsCollectionList();
    if (const FeedClass* f = sim_.findFeed(feedName)) FillFeedDataGrid(*f);
    if (settings_.TreeVisible) host_.SetUpTree();
    int e = 0;
    for (size_t k = 0; k < list_.size(); ++k)
        if (list_[k] == feedName) {
            e = static_cast<int>(k);
            break;
        }
    if (!list_.empty()) {
        if (ignoreListClick_)
            selected_ = e;
        else
            selectEntry(e);
    }
    movingFeed_ = false;
}

void FeedsScreenPresenter::activate() {
    if (screenSetUp_ && setUpEuropeSettings_ == settings_.EuropeSettings) return;
    ignoreListClick_ = true;
    if (sim_.CurrentFeedName.empty() && !sim_.FeedsCollection.empty())
        sim_.CurrentFeedName = sim_.FeedsCollection.item(1)->FeedName;
    SetUpFeeds(sim_.CurrentFeedName);
    ignoreListClick_ = false;
    settings_.CurrentScreenName = "Feeds";
    setUpEuropeSettings_ = settings_.EuropeSettings;
    screenSetUp_ = true;
}

void FeedsScreenPresenter::leave() {
    RetrieveFeedData();
    screenSetUp_ = false;
}

void FeedsScreenPresenter::selectEntry(int index) {
    if (index < 0 || static_cast<size_t>(index) >= list_.size()) return;
    if (ignoreListClick_) {
        selected_ = index;
        return;
    }
    RetrieveFeedData();
    sim_.CurrentFeedName = list_[static_cast<size_t>(index)];
    if (const FeedClass* f = currentFeed()) FillFeedDataGrid(*f);
    selected_ = index;
    if (settings_.TreeVisible) host_.SelectCurrentTreeNode();
}

// ---- grid

bool FeedsScreenPresenter::cellChanged(int row) const {
    return values_.at(static_cast<size_t>(row)) != filled_.at(static_cast<size_t>(row));
}

void FeedsScreenPresenter::FillFeedDataGrid(const FeedClass& feed) {
    gridMetric_ = sim_.MetricUnits;
    labels_.clear();
    for (int row = 0; row < kFeedGridRows; ++row) labels_.push_back(feedGridLabel(row, gridMetric_));
    values_ = feedGridValues(feed, gridMetric_, settings_);
    filled_ = values_;
    const auto* held = sim_.FeedsCollection.find(feed.FeedName);
    shown_ = held != nullptr && held->get() == &feed ? *held : nullptr;
}

void FeedsScreenPresenter::RetrieveFeedData() {
    // Into the feed the grid was filled from, never another that has become current meanwhile; a
    // feed removed, or of a simulation no longer open, takes nothing.
    FeedClass* feed = shownFeed();
    if (!feed || values_.empty()) return;
    std::vector<bool> changed(values_.size());
    for (size_t k = 0; k < values_.size(); ++k) changed[k] = values_[k] != filled_[k];
    const auto refused = retrieveFeedGridValues(*feed, values_, changed, gridMetric_, settings_);
    filled_ = values_;
    if (refused)
        prompts_.messageBox("The value shown for \"" + *refused + "\" is not a number the feed can hold.\r\n" +
                                "The feed keeps its former value.",
                            "Value Not Taken", ui::Buttons::OK, ui::Icon::Information);
}

FeedsScreenPresenter::EditStart FeedsScreenPresenter::beforeEdit(int row, int col) {
    EditStart start;
    if (col == 0) start.cancel = true;
    std::string& text = values_.at(static_cast<size_t>(row));
    if (row == kFeedNameRow && col == 1) {
        if (text.ends_with("(M)") && text.size() >= 4) {
            text = text.substr(0, text.size() - 4);
        } else if (text.find("Min/Vit") != std::string::npos) {
            prompts_.messageBox("Min/Vit feeds cannot be renamed.", "Cannot Rename Min/Vit Feeds", ui::Buttons::OK,
                                ui::Icon::Information);
            start.cancel = true;
            start.editorText = text;
            return start;
        }
    }
    start.choices = feedRowChoices(row);
    start.editorText = text;
    return start;
}

bool FeedsScreenPresenter::validateEdit(int row, int col, const std::string& typed) {
    refusal_.clear();
    if (col != 1) return false;
    FeedClass* feed = currentFeed();
    if (!feed) return false;
    const std::string present = values_.at(static_cast<size_t>(row));
    if (row == kFeedNameRow) {
        const NameCheck check = CheckFeedName(sim_, *feed, typed, present);
        if (!check.accept) {
            prompts_.messageBox(check.message, check.title, ui::Buttons::OK, check.icon);
            return false;
        }
        if (check.rename) {
            const std::string oldName = feed->FeedName;
            const int index = selected_;
            RenameFeed(sim_, oldName, check.newName);
            if (!feed->MixFeed) host_.RenameFeedInTree(oldName, check.newName);
            values_[kFeedNameRow] = check.newName;
            filled_[kFeedNameRow] = check.newName;
            FillFeedsCollectionList();
            ignoreListClick_ = true;
            selectEntry(index);
            ignoreListClick_ = false;
            host_.SetUpTree();
        }
        return true;
    }
    const CellVerdict verdict = validateFeedCell(row, labels_.at(static_cast<size_t>(row)), typed, present, settings_);
    if (!verdict.accept) {
        refusal_ = verdict.why;
        return false;
    }
    if (verdict.pairRow >= 0) values_.at(static_cast<size_t>(verdict.pairRow)) = verdict.pairText;
    return true;
}

void FeedsScreenPresenter::afterEdit(int row, int col, const std::string& typed) {
    if (col != 1) return;
    const FeedClass* feed = currentFeed();
    if (row == kFeedNameRow) {
        values_[kFeedNameRow] = feed ? feed->FeedName : typed;
        return;
    }
    // A choice or text row keeps its text; a number is shown with two decimals.
    values_.at(static_cast<size_t>(row)) =
        (row == kCategoryRow || row == kIntRefNumRow || row == kPastureRow || row == kHomeGrownRow)
            ? typed
            : acceptedCellText(typed, settings_);
}

void FeedsScreenPresenter::leaveCell(int row, int col) {
    const FeedClass* feed = currentFeed();
    if (row == kFeedNameRow && col == 1 && feed && feed->MixFeed && !values_[kFeedNameRow].ends_with("(M)"))
        values_[kFeedNameRow] += kMixSuffix;
}

bool FeedsScreenPresenter::editCell(int row, const std::string& typed) {
    const EditStart start = beforeEdit(row, 1);
    if (start.cancel) return false;
    if (!validateEdit(row, 1, typed)) {
        leaveCell(row, 1);
        return false;
    }
    afterEdit(row, 1, typed);
    return true;
}

// ---- commands

void FeedsScreenPresenter::move(bool up) {
    if (movingFeed_ || selected_ < 0) return;
    movingFeed_ = true;
    const std::string name = list_[static_cast<size_t>(selected_)];
    // The grid's edits go with the feed rather than being lost to the refill.
    RetrieveFeedData();
    if (!MoveFeed(sim_, name, up)) {
        movingFeed_ = false;
        return;
    }
    SetUpFeeds(sim_.CurrentFeedName);
}

void FeedsScreenPresenter::moveUp() { move(true); }
void FeedsScreenPresenter::moveDown() { move(false); }

void FeedsScreenPresenter::removeFeed() {
    if (const FeedClass* f = currentFeed()) removeFeedNamed(f->FeedName);
}

void FeedsScreenPresenter::removeFeedNamed(const std::string& name) {
    const FeedClass* feed = sim_.findFeed(name);
    if (!feed) return;
    if (feed->MixFeed) {
        prompts_.messageBox("This feed is part of a mix and so cannot be removed from this screen.",
                            "Cannot Remove Mix Feed", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    if (sim_.FeedsCollection.count() == 1) {
        if (prompts_.messageBox("This is the last feed in the Feeds Collection.  Are you sure you wish to remove it?",
                                "Remove Final Feed From Collection?", ui::Buttons::OKCancel,
                                ui::Icon::Question) != ui::Answer::OK)
            return;
        sim_.removeFeed(name);
        General::DefaultFeed(sim_);
        prompts_.messageBox("The program requires the Feeds Collection to contain at least one feed,\r"
                            " so a Default Feed has been created.",
                            "Default Feed Created", ui::Buttons::OK, ui::Icon::Information);
    } else {
        int k = sim_.FeedsCollection.indexOf(name);
        if (k == sim_.FeedsCollection.count()) --k;
        sim_.removeFeed(name);
        sim_.CurrentFeedName = sim_.FeedsCollection.item(k)->FeedName;
    }
    // The removed feed's grid is gone with it.
    values_.clear();
    filled_.clear();
    SetUpFeeds(sim_.CurrentFeedName);
}

void FeedsScreenPresenter::createFeed(const std::function<std::optional<std::string>()>& chooseCategory) {
    RetrieveFeedData();
    if (const auto category = chooseCategory ? chooseCategory() : std::nullopt) {
        const std::string name = CreateFeed(sim_, *category);
        host_.AddFeedToTree(name);
    }
    if (const FeedClass* f = currentFeed()) SetUpFeeds(f->FeedName);
}

void FeedsScreenPresenter::loadCollection() {
    ui::FileDialogOptions options;
    options.filter = "All Files (*.*)|*.*|Vesk Feeds Files (*.vskf)|*.vskf|Pelto Feeds Files (*.wbf)|*.wbf";
    options.filterIndex = 2;
    options.initialFolder = collectionsFolder(shell_);
    options.fileName = collectionFilePath_;
    const std::string chosen = prompts_.openFileDialog(options);
    if (chosen.empty()) return;
    collectionFilePath_ = chosen;
    RetrieveFeedData();
    FeedsCollectionFile file;
    if (!file.load(chosen, sim_, prompts_)) {
        // The reader has shown a wrong header, a damaged file and a lost mix component itself;
        // a value that does not convert or a file that cannot be read is told here.
        const auto status = file.readError().status;
        if (status == ReadStatus::BadValue ||
            (status == ReadStatus::Damaged && file.errorString() != kCorruptedDataText &&
             file.errorString().find("This feeds collection does not hold") == std::string::npos))
            prompts_.messageBox("Error Number :  " + std::to_string(file.readError().number ? file.readError().number : 13) +
                                    "\rError Description :  " + file.errorString() +
                                    "\r\rCannot Load Feeds Collection File.",
                                "Error Loading Data File", ui::Buttons::OK, ui::Icon::Critical);
        return;
    }
    values_.clear();
    filled_.clear();
    if (settings_.TreeVisible) host_.SetUpTree();
    SetUpFeeds(sim_.CurrentFeedName);
}

void FeedsScreenPresenter::saveCollection() {
    // Edits still in the grid belong to what is saved.
    RetrieveFeedData();
    ui::FileDialogOptions options;
    options.filter = "All Files (*.*)|*.*|Vesk Feeds Files (*.vskf)|*.vskf";
    options.filterIndex = 2;
    options.initialFolder = collectionsFolder(shell_);
    const std::string chosen = prompts_.saveFileDialog(options);
    if (chosen.empty()) return;
    const std::string path = CollectionFilePath(chosen);
    std::error_code ec;
    if (path != chosen && std::filesystem::exists(path, ec) &&
        prompts_.messageBox(path + " already exists.\r\nDo you want to replace it?", "Save Collection",
                            ui::Buttons::YesNo, ui::Icon::Exclamation) != ui::Answer::Yes)
        return;
    collectionFilePath_ = path;
    FeedsCollectionFile file;
    if (!file.save(path, sim_)) {
        prompts_.messageBox("Error Number :  75\rError Description :  " + file.errorString() +
                                "\r\rCannot Save Feeds Collection Data File.",
                            "Error Saving Data File", ui::Buttons::OK, ui::Icon::Critical);
        return;
    }
    prompts_.messageBox("Data File Saved", "Save File", ui::Buttons::OK, ui::Icon::Information);
}

void FeedsScreenPresenter::goToMixes() {
    RetrieveFeedData();
    host_.OpenMixEditor();
}

void FeedsScreenPresenter::setDefaultBioavailabilities() {
    if (prompts_.messageBox("This operation will replace all of the mineral bioavailability values with default "
                            "values.\r\n\r\nContinue?",
                            "Replace Mineral Bioavailabilities with Default Values?", ui::Buttons::OKCancel,
                            ui::Icon::Information) != ui::Answer::OK)
        return;
    RetrieveFeedData();
    SetDefaultBioavailabilities(sim_);
    SetUpFeeds(sim_.CurrentFeedName);
}

bool FeedsScreenPresenter::addFeeds() {
    RetrieveFeedData();
    return CheckDefaultLibrary(settings_, prompts_);
}

void FeedsScreenPresenter::saveToPersonalLibrary() {
    RetrieveFeedData();
    if (SaveFeedToPersonalLibrary(sim_, settings_, prompts_)) SetUpFeeds(sim_.CurrentFeedName);
}

void FeedsScreenPresenter::removeFromPersonalLibrary() {
    const std::string name = RemoveFeedFromPersonalLibrary(sim_, settings_, prompts_);
    if (!name.empty()) {
        RetrieveFeedData();
        removeFeedNamed(name);
    }
}

}  // namespace vesk::editors
