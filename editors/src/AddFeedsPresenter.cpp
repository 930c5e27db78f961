#include "editors/AddFeedsPresenter.h"

#include <algorithm>

#include "basic/Format.h"
#include "basic/TextCase.h"
#include "editors/FeedTemplates.h"
#include "editors/FeedsGrid.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/LibraryColumns.h"
#include "simulation/Units.h"

namespace vesk::editors {

namespace {

using feeddb::LibraryError;
namespace liberr = feeddb::liberr;

constexpr std::array<const char*, 8> kCategoryValues = {
    "Grass Forage",        "Legume Forage",   "Grain Type Forage", "Energy Concentrate",
    "Protein Concentrate", "By-Product Feed", "Mineral",           "Commercial Feed"};

// The preview's columns: heading and the library column it shows.
struct PreviewColumn {
    const char* heading;
    const char* column;
};

constexpr PreviewColumn kPreview[] = {
    {"Feed Name", "Feed Name"}, {"Category", "Category"}, {"Int-Feed-Num", "IFN"},
    {"Cost", "Cost ($/Ton)"}, {"Conc. (%DM)", "Concentrate (%DM)"}, {"Forage (%DM)", "Forage (%DM)"},
    {"DM (%AF)", "DM (%AF)"}, {"NDF (%DM)", "NDF (%DM)"}, {"Lignin (%NDF)", "Lignin (%NDF)"},
    {"CP (%DM)", "CP (%DM)"}, {"UIP-1X (%CP)", "UIP-1X (%CP)"}, {"UIP-3X (%CP)", "UIP-3X (%CP)"},
    {"Starch (%NFC)", "Starch (%NSC)"}, {"Fat (%DM)", "Fat (%DM)"}, {"Ash (%DM)", "Ash (%DM)"},
    {"pef (%NDF)", "eNDF (%NDF)"}, {"Sol-P (%CP)", "Sol-P (%CP)"}, {"NPN (%Sol-P)", "NPN (%Sol-P)"},
    {"NDFIP (%CP)", "NDFIP (%CP)"}, {"ADFIP (%CP)", "ADFIP (%CP)"}, {"CHO-A (%/hr)", "CHO-A (%/hr)"},
    {"CHO-B1 (%/hr)", "CHO-B1 (%/hr)"}, {"CHO-B2 (%/hr)", "CHO-B2 (%/hr)"},
    {"Protein-A (%/hr)", "Protein-A (%/hr)"}, {"Protein-B1 (%/hr)", "Protein-B1 (%/hr)"},
    {"Protein-B2 (%/hr)", "Protein-B2 (%/hr)"}, {"Protein-B3 (%/hr)", "Protein-B3 (%/hr)"},
    {"ID-CHO-A (%)", "ID-CHO-A (%)"}, {"ID-CHO-B1 (%)", "ID-CHO-B1 (%)"}, {"ID-CHO-B2 (%)", "ID-CHO-B2 (%)"},
    {"ID-Protein-A (%)", "ID-Protein-A (%)"}, {"ID-Protein-B1 (%)", "ID-Protein-B1 (%)"},
    {"ID-Protein-B2 (%)", "ID-Protein-B2 (%)"}, {"ID-Protein-B3 (%)", "ID-Protein-B3 (%)"},
    {"ID-Fat (%)", "ID-Fat (%)"}, {"ID-Ash (%)", "ID-Ash (%)"},
    {"Methionine (%ISIP)", "Methionine (%UIP)"}, {"Lysine (%ISIP)", "Lysine (%UIP)"},
    {"Arginine (%ISIP)", "Arginine (%UIP)"}, {"Threonine (%ISIP)", "Threonine (%UIP)"},
    {"Leucine (%ISIP)", "Leucine (%UIP)"}, {"Isoleucine (%ISIP)", "Isoleucine (%UIP)"},
    {"Valine (%ISIP)", "Valine (%UIP)"}, {"Histidine (%ISIP)", "Histidine (%UIP)"},
    {"Phenylalanine (%ISIP)", "Phenylalanine (%UIP)"}, {"Tryptophan (%ISIP)", "Tryptophan (%UIP)"},
    {"Ca (%)", "Ca (%)"}, {"Ca - Bio (g/g)", "Ca-Bio"}, {"P (%)", "P (%)"}, {"P - Bio (g/g)", "P-Bio"},
    {"Mg (%)", "Mg (%)"}, {"Mg - Bio (g/g)", "Mg-Bio"}, {"Cl (%)", "Cl (%)"}, {"Cl - Bio (g/g)", "Cl-Bio"},
    {"K (%)", "K (%)"}, {"K - Bio (g/g)", "K-Bio"}, {"Na (%)", "Na (%)"}, {"Na - Bio (g/g)", "Na-Bio"},
    {"S (%)", "S (%)"}, {"S - Bio (g/g)", "S-Bio"}, {"Co (mg/kg)", "Co (mg/kg)"}, {"Co - Bio (g/g)", "Co-Bio"},
    {"Cu (mg/kg)", "Cu (mg/kg)"}, {"Cu - Bio (g/g)", "Cu-Bio"}, {"I (mg/kg)", "I (mg/kg)"},
    {"I - Bio (g/g)", "I-Bio"}, {"Fe (mg/kg)", "Fe (mg/kg)"}, {"Fe - Bio (g/g)", "Fe-Bio"},
    {"Mn (mg/kg)", "Mn (mg/kg)"}, {"Mn - Bio (g/g)", "Mn-Bio"}, {"Se (mg/kg)", "Se (mg/kg)"},
    {"Se - Bio (g/g)", "Se-Bio"}, {"Zn (mg/kg)", "Zn (mg/kg)"}, {"Zn - Bio (g/g)", "Zn-Bio"},
    {"Vit A (1000 IU/kg)", "Vit A (1000 IU/kg)"}, {"Vit-A - Bio (g/g)", "VitA-Bio"},
    {"Vit D (1000 IU/kg)", "Vit D (1000 IU/kg)"}, {"Vit-D - Bio (g/g)", "VitD-Bio"},
    {"Vit E (IU/kg)", "Vit E (IU/kg)"}, {"Vit-E - Bio (g/g)", "VitE-Bio"}, {"Starch (%DM)", "Starch"},
    {"Sugar (%DM)", "Sugar"}, {"Lactic (%DM)", "Lactic"}, {"Acetic (%DM)", "Acetic"},
    {"Propionic (%DM)", "Proprionic"}, {"Butyric (%DM)", "Butyric"}, {"IsoButyric (%DM)", "IsoButyric"},
};
static_assert(std::size(kPreview) == 87);

std::string cannotFindText(const ProgramSettings& settings, const std::string& fileName) {
    return "The Feed Library is not in the 'Feed Libraries' folder of the program directory.\r\n\r\n"
           "1. If it has been moved, please move it back to :  " +
           settings.CurrentFeedLibrary.LibraryFilePath +
           "\r\n\r\n2. If the name has been changed, please rename it to :  " + fileName +
           "\r\n\r\n3.  If the Library has been lost or corrupted, please re-install the program to get a new copy.";
}

// Sorted as a sorted list box sorts: letters alike whatever their case.
bool listOrder(const std::string& a, const std::string& b) {
    const std::string fa = basic::foldCase(a), fb = basic::foldCase(b);
    return fa != fb ? fa < fb : a < b;
}

std::string previewText(const feeddb::LibraryValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return basic::format(*d, "0.00");
    const std::string text = feeddb::valueText(v);
    return basic::isNumericText(text) ? basic::formatText(text, "0.00") : text;
}

}  // namespace

bool CheckDefaultLibrary(const ProgramSettings& settings, ui::Prompts& prompts) {
    if (settings.FeedLibraries.empty()) return false;
    feeddb::LibraryTable table;
    LibraryError error;
    const std::vector<FeedClass> standardFeeds = standardLibraryFeeds();
    // The store already waits for a file in use; a couple of further tries cover a slow share.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (feeddb::readListedLibrary(settings, settings.FeedLibraries.front(), standardFeeds, table, error))
            return true;
        if (error.number != liberr::kDiskError) break;
    }
    if (error.number == liberr::kFileNotFound)
        prompts.messageBox(cannotFindText(settings, settings.FeedLibraries.front().LibraryFileName),
                           "Cannot Find Feed Library", ui::Buttons::OK, ui::Icon::Critical);
    else
        prompts.messageBox("Error :  " + error.description, "Error", ui::Buttons::OK, ui::Icon::Critical);
    return false;
}

AddFeedsPresenter::AddFeedsPresenter(Simulation& sim, const ProgramSettings& settings, ui::Prompts& prompts,
                                     FeedScreensHost& host)
    : sim_(sim), settings_(settings), prompts_(prompts), host_(host) {}

void AddFeedsPresenter::load() {
    // The list of the moment: rows added or removed on the options page later do not reach it.
    rows_ = settings_.FeedLibraries;
    libraryNames_.clear();
    for (const auto& row : rows_) libraryNames_.push_back(row.LibraryName);
    currentLibrary_ = 1;
    selected_.clear();
    if (!readLibrary(1)) {
        librariesEnabled_ = false;
        listsEnabled_ = false;
    }
}

bool AddFeedsPresenter::readLibrary(int row) {
    if (row < 1 || row > static_cast<int>(rows_.size())) return false;
    feeddb::LibraryTable table;
    LibraryError error;
    // The personal library is read only as Save Feed opens it, the other base libraries (and the
    // copies of added ones beside them) as a start reads them.
    if (!feeddb::readListedLibrary(settings_, rows_[static_cast<size_t>(row - 1)], standardLibraryFeeds(), table,
                                   error)) {
        const std::string text = error.number == liberr::kFileNotFound
                                     ? "Error :  This database has been either moved or corrupted."
                                     : "Error :  " + error.description;
        prompts_.messageBox(text, "Error", ui::Buttons::OK, ui::Icon::None);
        table_ = {};
        fillLists();
        return false;
    }
    table_ = std::move(table);
    fillLists();
    return true;
}

void AddFeedsPresenter::fillLists() {
    for (auto& l : lists_) l.clear();
    const int nameCol = table_.columnIndex("Feed Name");
    const int catCol = table_.columnIndex("Category");
    if (nameCol >= 0 && catCol >= 0) {
        for (const auto& row : table_.rows) {
            const auto* name = std::get_if<std::string>(&row[static_cast<size_t>(nameCol)]);
            const auto* category = std::get_if<std::string>(&row[static_cast<size_t>(catCol)]);
            if (!name || !category) continue;
            for (size_t k = 0; k < kCategoryValues.size(); ++k)
                if (*category == kCategoryValues[k]) lists_[k].push_back(*name);
        }
    }
    for (size_t k = 0; k < lists_.size(); ++k) {
        std::stable_sort(lists_[k].begin(), lists_[k].end(), listOrder);
        marks_[k].assign(lists_[k].size(), false);
    }
    selected_.clear();
}

void AddFeedsPresenter::chooseLibrary(int row) {
    if (!librariesEnabled_ || row == currentLibrary_ || row < 1 || row > static_cast<int>(rows_.size())) return;
    currentLibrary_ = row;
    selected_.clear();
    if (!readLibrary(row)) {
        librariesEnabled_ = false;
        listsEnabled_ = false;
    }
}

bool AddFeedsPresenter::isSelected(int list, int entry) const {
    const auto& m = marks_.at(static_cast<size_t>(list));
    return entry >= 0 && static_cast<size_t>(entry) < m.size() && m[static_cast<size_t>(entry)];
}

void AddFeedsPresenter::toggle(int list, int entry) {
    if (!listsEnabled_) return;
    auto& m = marks_.at(static_cast<size_t>(list));
    if (entry < 0 || static_cast<size_t>(entry) >= m.size()) return;
    m[static_cast<size_t>(entry)] = !m[static_cast<size_t>(entry)];
    gather();
}

void AddFeedsPresenter::select(int list, int entry, bool selected) {
    if (isSelected(list, entry) != selected) toggle(list, entry);
}

void AddFeedsPresenter::gather() {
    selected_.clear();
    for (size_t k = 0; k < lists_.size(); ++k)
        for (size_t e = 0; e < lists_[k].size(); ++e)
            if (marks_[k][e]) selected_.push_back(lists_[k][e]);
    // With nothing selected the caption stays as it was.
    if (!selected_.empty()) addCaption_ = selected_.size() == 1 ? "&Add Feed" : "&Add Feeds";
}

FeedPreview AddFeedsPresenter::preview(bool metric) const {
    FeedPreview p;
    if (selected_.empty()) return p;
    p.visible = true;
    std::vector<std::string> heading;
    for (const auto& c : kPreview) heading.emplace_back(c.heading);
    heading[3] = metric ? "Cost ($/Metric Ton AF)" : "Cost ($/English Ton AF)";
    p.cells.push_back(std::move(heading));
    for (const auto& name : selected_) {
        std::vector<std::string> cells(std::size(kPreview));
        const int r = table_.findRecord(name);
        if (r >= 0) {
            for (size_t c = 0; c < std::size(kPreview); ++c) {
                const feeddb::LibraryValue* v = table_.value(static_cast<size_t>(r), kPreview[c].column);
                if (c == 2 && (!v || feeddb::isNull(*v))) {
                    cells[c] = "None";
                    continue;
                }
                if (!v || feeddb::isNull(*v)) continue;
                if (c == 3 && !metric) {
                    if (const auto* d = std::get_if<double>(v)) {
                        cells[c] = basic::format(*d * units::kShortTonsPerMetricTon, "0.00");
                        continue;
                    }
                }
                cells[c] = previewText(*v);
            }
        }
        p.cells.push_back(std::move(cells));
    }
    return p;
}

bool AddFeedsPresenter::add() {
    // An amount or value still being typed where the feeds go is taken first, as a move takes it,
    // so the refill that shows the new feeds drops nothing; one refused stops the add.
    if (!host_.endEntriesBeforeAdding()) return false;
    const bool mixMode = host_.MixEditorOpen();
    const bool close = mixMode ? addToMix() : addToFeeds();
    if (close) closed_ = true;
    return close;
}

bool AddFeedsPresenter::addToFeeds() {
    std::string lastAdded;
    for (size_t i = 0; i < selected_.size(); ++i) {
        const int r = table_.findRecord(selected_[i]);
        if (r < 0) continue;
        auto feed = std::make_shared<FeedClass>(feeddb::feedFromRecord(table_, static_cast<size_t>(r)));
        // The collection keys names without regard to letter case, so the test does too.
        if (const auto* existing = sim_.FeedsCollection.find(feed->FeedName)) {
            prompts_.messageBox("'" + (*existing)->FeedName + "'  is already in the feeds collection.",
                                "Feed Already Selected", ui::Buttons::OK, ui::Icon::Critical);
            if (i + 1 == selected_.size()) {
                // The dialog stays open; the feeds screen shows what is current now.
                if (!lastAdded.empty()) host_.SetUpFeeds(sim_.CurrentFeedName);
                return false;
            }
            continue;
        }
        const std::string name = feed->FeedName;
        sim_.addFeed(std::move(feed));
        sim_.CurrentFeedName = name;
        host_.AddFeedToTree(name);
        lastAdded = name;
    }
    host_.SetUpFeeds(sim_.CurrentFeedName);
    return true;
}

bool AddFeedsPresenter::addToMix() {
    MixClass* target = sim_.CurrentMixName.empty() ? nullptr : sim_.findMix(sim_.CurrentMixName);
    if (!target) {
        prompts_.messageBox("The mix the feeds were meant for is no longer open in the Mix Feeds screen.\r\n\r\n"
                            "Please choose a mix there and add the feeds again.",
                            "Mix Not Found", ui::Buttons::OK, ui::Icon::Information);
        return false;
    }
    for (const auto& selected : selected_) {
        const int r = table_.findRecord(selected);
        if (r < 0) continue;
        auto feed = std::make_shared<FeedClass>(feeddb::feedFromRecord(table_, static_cast<size_t>(r)));
        bool refused = false;
        for (const auto& mix : sim_.MixesCollection) {
            for (const auto& component : mix->MixFeeds) {
                const std::string& c = component->FeedName;
                const std::string bare = withoutMixSuffix(c);
                if (basic::equalsNoCase(bare, feed->FeedName)) {
                    prompts_.messageBox("'" + c + "'  is already in " + mix->MixName +
                                            ".\r\n\r\nTo circumvent this problem, simply rename '" + c + "', either in " +
                                            mix->MixName + " or within the feed library.",
                                        "Feed Already Selected", ui::Buttons::OK, ui::Icon::Critical);
                    refused = true;
                    break;
                }
            }
        }
        if (refused) continue;
        feed->FeedName += kMixSuffix;
        if (const auto* clash = sim_.FeedsCollection.find(feed->FeedName)) {
            prompts_.messageBox("'" + (*clash)->FeedName + "'  is already in the feeds collection.",
                                "Feed Already Selected", ui::Buttons::OK, ui::Icon::Critical);
            continue;
        }
        feed->MixFeed = true;
        feed->MixName = target->MixName;
        feed->MixPercent = 0;
        feed->MixAFPercent = 0;
        const std::string name = feed->FeedName;
        const std::string last = target->MixFeeds.empty() ? std::string() : target->MixFeeds.item(target->MixFeeds.count())->FeedName;
        target->MixFeeds.add(feed, name);
        target->NumMixFds = static_cast<int16_t>(target->MixFeeds.count());
        const int after = last.empty() ? 0 : sim_.FeedsCollection.indexOf(last);
        if (after == 0 || after == sim_.FeedsCollection.count()) {
            sim_.addFeed(feed);  // a component goes to the end
        } else {
            sim_.FeedsCollection.addAfter(feed, name, after);
            for (auto& group : sim_.AnimalGroupsCollection) sim_.alignRation(*group);
        }
    }
    host_.SetUpMixFeedsList(target->MixName);
    return true;
}

}  // namespace vesk::editors
