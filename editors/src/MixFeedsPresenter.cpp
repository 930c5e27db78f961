#include "editors/MixFeedsPresenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "basic/NumberText.h"
#include "basic/TextCase.h"
#include "basic/VbError.h"
#include "editors/AddFeedsPresenter.h"
#include "editors/FeedsGrid.h"
#include "editors/MixQuantities.h"
#include "grid/EntryRefusals.h"
#include "simulation/Defaults.h"
#include "simulation/Helpers.h"
#include "simulation/MixesFile.h"

namespace vesk::editors {

namespace {

constexpr float kToPounds = 2.20462f;
constexpr float kToKilograms = 0.4535929f;
constexpr grid::Colour kWhite = grid::rgb(255, 255, 255);
constexpr grid::Colour kBlue = grid::rgb(0, 0, 255);

constexpr const char* kImproperTitle = "Mix Improperly Defined";
constexpr const char* kImproperSwitch =
    "Your mix must contain at least one feed and have its feed percentages sum to 100%";
constexpr const char* kImproperReturn =
    "Your mix must contain at least one feed and have its feed percentages (DM and As-Fed) sum to 100%";
constexpr const char* kMixFilesFolder = "/Kelmor/Vesk Files/Feed Mixes";
constexpr const char* kDuplicateMixText = "A mix with this name already exists in the simulation.";
constexpr const char* kDuplicateMixTitle = "Mix Name Already Exists";
constexpr const char* kTotalTooLarge =
    "This amount would make the mix's total too large to keep. Lower this amount or another one.";

// A name that reads as a typed number does, as the groups screen's Create Mix judges it.
bool isNumber(std::string_view text, bool decimalComma) {
    double v = 0;
    return grid::readTypedNumber(text, decimalComma, v) == grid::TypedNumber::Number;
}

bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The file name Save Mix proposes for a mix: its name, with a "/" (which would name a folder) as
// "-" and a double quote (which the file dialog reads as the bounds of a name) as "'".
std::string proposedFileName(const std::string& mixName) {
    std::string name = mixName;
    for (char& ch : name) {
        if (ch == '/') ch = '-';
        if (ch == '"') ch = '\'';
    }
    return name;
}

// The as-fed amount of a dry-matter amount of a feed; none without dry matter.
double asFedOf(const FeedClass& feed, double dryMatter) {
    return feed.DM > 0 ? dryMatter / (static_cast<double>(feed.DM) / 100.0) : 0.0;
}

}  // namespace

MixFeedsPresenter::MixFeedsPresenter(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts,
                                     FeedScreensHost& host, std::shared_ptr<const grid::TextMetrics> metrics,
                                     const ShellState& shell)
    : sim_(sim),
      settings_(settings),
      prompts_(prompts),
      host_(host),
      shell_(shell),
      qty_(metrics, 1, 5, 1, 1),
      avg_(metrics, 2, 11, 1, 0) {
    qty_.setHandler(this);
    qty_.setDecimalComma([this] { return settings_.europe(); });
    avg_.setEditable(false);
}

MixFeedsPresenter::~MixFeedsPresenter() { qty_.setHandler(nullptr); }

std::string MixFeedsPresenter::amount(float v) const { return General::FormatValue(v, "0.0000", settings_); }

std::string MixFeedsPresenter::share(double fraction) const {
    return General::FormatValue(static_cast<float>(fraction * 100.0), "0.0000", settings_) + "%";
}

// The number typed into a cell as the user wrote it (0 where it is none).
double MixFeedsPresenter::typedAmount(int row, int col) const {
    double v = 0;
    grid::readTypedNumber(qty_.text(row, col), settings_.europe(), v);
    return v;
}

float MixFeedsPresenter::cellShare(int row, int col) const {
    std::string t = qty_.text(row, col);
    if (!t.empty()) t.pop_back();
    float v = 0;
    grid::readTypedSingle(t, settings_.europe(), v);
    return v;
}

bool MixFeedsPresenter::gridShows(const MixClass& mix) const {
    return qtyVisible_ && shownMix_ == mix.MixName && shownCount_ == mix.MixFeeds.count() &&
           qty_.rows() == shownCount_ + 4;
}

// ---- the quantities grid

void MixFeedsPresenter::SetUpMixQtys(const std::string& mixName) {
    const MixClass* mix = mixName.empty() ? nullptr : sim_.findMix(mixName);
    qty_.setRedraw(false);
    if (!mix || mix->MixFeeds.count() <= 0) {
        qty_.clear();
        qty_.setRows(1);
        qty_.recordFilled();
        qty_.setRedraw(true);
        qtyVisible_ = false;
        shownMix_.clear();
        shownCount_ = 0;
        return;
    }
    const int n = mix->MixFeeds.count();
    const bool metric = sim_.MetricUnits;
    const float u = metric ? 1.0f : kToPounds;
    qty_.clear();
    qty_.setCols(5);
    qty_.setRows(n + 4);
    qty_.setFixedRows(1);
    qty_.setFixedCols(1);
    qty_.setText(0, 0, "Feed Name");
    qty_.setText(0, 1, metric ? "kg (DM)" : "lb (DM)");
    qty_.setText(0, 2, metric ? "kg (AF)" : "lb (AF)");
    qty_.setText(0, 3, "% (DM)");
    qty_.setText(0, 4, "% (AF)");

    shownMix_ = mix->MixName;
    shownCount_ = n;
    amounts_.clear();
    const std::vector<double> asFed = MixAsFedAmounts(*mix);
    for (int i = 1; i <= n; ++i) {
        const auto& c = mix->MixFeeds.item(i);
        // A file made elsewhere may hold a component without the mix ending: its name shows whole.
        qty_.setText(i + 1, 0, withoutMixSuffix(c->FeedName));
        const double dm = static_cast<double>(c->MixPercent) * static_cast<double>(mix->MixTotal) * u;
        amounts_.push_back({dm, asFed[static_cast<size_t>(i - 1)] * u});
    }
    qty_.setText(n + 3, 0, "Totals");
    showShares();
    // The stored shares as they are, even where they do not add up to the whole.
    double stored = 0;
    for (const auto& c : mix->MixFeeds) stored += c->MixPercent;
    for (int i = 1; i <= n; ++i) qty_.setText(i + 1, 3, share(mix->MixFeeds.item(i)->MixPercent));
    qty_.setText(n + 3, 3, share(stored));
    qty_.setCellBold(n + 3, 0, n + 3, 4, true);
    qty_.setColAlignment(0, 4, grid::Align::Centre);
    qty_.autoSize(0, 4, 200);
    fitQuantities();
    qty_.recordFilled();
    qty_.setRedraw(true);
    qtyVisible_ = true;
    // Row 1 only spaces the heads from the feeds: a user starts on the first feed's amount, where
    // typing is taken, and stays where he was when the grid is drawn again after an entry.
    if (qty_.row() < 2 || qty_.row() > n + 1 || qty_.col() < 1 || qty_.col() > 2) qty_.setCurrent(2, 1);
}

void MixFeedsPresenter::SetUpMixAverages(const std::string& mixName) {
    const MixClass* mix = mixName.empty() ? nullptr : sim_.findMix(mixName);
    avg_.setRedraw(false);
    avg_.clear();
    if (!mix || mix->MixFeeds.count() <= 0) {
        avg_.setRedraw(true);
        avgVisible_ = false;
        return;
    }
    avg_.setRows(2);
    avg_.setCols(11);
    const auto averages = ComputeMixAverages(*mix);
    for (int k = 0; k < 11; ++k) {
        const auto& v = averages[static_cast<size_t>(k)];
        avg_.setText(0, k, kMixAverageHeaders[static_cast<size_t>(k)]);
        avg_.setText(1, k, v ? General::FormatValue(*v, "0.00", settings_) + " (%)" : "N/A");
    }
    avg_.setColAlignment(0, 10, grid::Align::Centre);
    fitAverages();
    avg_.setRedraw(true);
    avgVisible_ = true;
}

void MixFeedsPresenter::setGridRoom(double quantitiesTwips, double averagesTwips) {
    qtyRoom_ = quantitiesTwips;
    avgRoom_ = averagesTwips;
    if (qtyVisible_) {
        qty_.autoSize(0, 4, 200);
        fitQuantities();
    }
    if (avgVisible_) fitAverages();
}

void MixFeedsPresenter::fitQuantities() {
    double others = 0;
    for (int c = 1; c <= 4; ++c) others += qty_.colWidth(c);
    if (qtyRoom_ > qty_.colWidth(0) + others) qty_.setColWidth(0, qtyRoom_ - others);
}

void MixFeedsPresenter::fitAverages() {
    if (avgFontSize_ == 0) avgFontSize_ = avg_.fontSize();
    avg_.setFontSize(avgFontSize_);
    avg_.autoSize(0, 10, 30);
    while (avgRoom_ > 0 && avg_.totalWidth() > avgRoom_ && avg_.fontSize() > 8) {
        avg_.setFontSize(std::max(8.0, avg_.fontSize() - 1));
        avg_.autoSize(0, 10, 30);
    }
    if (avgRoom_ > avg_.totalWidth()) {
        const double extra = (avgRoom_ - avg_.totalWidth()) / 11;
        for (int c = 0; c < 11; ++c) avg_.setColWidth(c, avg_.colWidth(c) + extra);
    }
}

void MixFeedsPresenter::SetUpMixFeedsList(const std::string& mixName, int feedPos) {
    components_.clear();
    selectedComponent_ = -1;
    if (const MixClass* mix = mixName.empty() ? nullptr : sim_.findMix(mixName)) {
        for (const auto& c : mix->MixFeeds) components_.push_back(c->FeedName);
        if (!components_.empty())
            selectedComponent_ = std::clamp(feedPos < 1 ? 0 : feedPos, 0, static_cast<int>(components_.size()) - 1);
    }
    SetUpMixQtys(mixName);
    SetUpMixAverages(mixName);
}

void MixFeedsPresenter::RetrieveMixQtys(const std::string& mixName) {
    MixClass* mix = sim_.findMix(mixName);
    if (!mix || mix->MixFeeds.count() == 0) return;
    if (gridShows(*mix)) {
        // Only a grid the user changed is read back, so looking at a mix never rounds it.
        bool changed = false;
        for (int r = 2; r <= shownCount_ + 1 && !changed; ++r)
            for (int c = 1; c <= 4 && !changed; ++c) changed = qty_.changed(r, c);
        if (changed) {
            // The shares as computed, not as shown to four decimals.
            const double v = sim_.MetricUnits ? 1.0 : kToKilograms;
            double totalDm = 0, totalAf = 0;
            for (const auto& a : amounts_) {
                totalDm += a.dryMatter;
                totalAf += a.asFed;
            }
            mix->MixTotal = static_cast<float>(totalDm * v);
            for (int k = 0; k < shownCount_; ++k) {
                const auto& c = mix->MixFeeds.item(k + 1);
                const Amounts& a = amounts_[static_cast<size_t>(k)];
                c->MixPercent = totalDm > 0 ? static_cast<float>(a.dryMatter / totalDm) : 0.0f;
                c->MixAFPercent = totalAf > 0 ? static_cast<float>(a.asFed / totalAf) : 0.0f;
                if (auto* f = sim_.FeedsCollection.find(c->FeedName); f && f->get() != c.get()) {
                    (*f)->MixPercent = c->MixPercent;
                    (*f)->MixAFPercent = c->MixAFPercent;
                }
            }
            qty_.recordFilled();
        }
        // Unchanged shares leave every ration's mix quantities as they are.
        if (!changed) return;
    }
    SpreadMixQuantities(sim_, *mix);
}

bool MixFeedsPresenter::MixOK(const std::string& mixName) const {
    const MixClass* mix = sim_.findMix(mixName);
    if (!mix || !gridShows(*mix)) return false;
    float dm = 0, af = 0;
    for (int r = 2; r <= shownCount_ + 1; ++r) {
        dm += cellShare(r, 3);
        af += cellShare(r, 4);
    }
    return 99.99f < dm && dm < 100.01f && 99.99f < af && af < 100.01f;
}

bool MixFeedsPresenter::editCell(int row, int col, const std::string& typed) {
    qty_.setCurrent(row, col);
    if (!qty_.beginEdit()) return false;
    qty_.setEditText(typed);
    return qty_.commitEdit() == grid::Verdict::Accept;
}

void MixFeedsPresenter::beforeEdit(grid::Grid&, int row, int col, bool& cancel) {
    cancel = !(qtyVisible_ && row >= 2 && row <= shownCount_ + 1 && (col == 1 || col == 2));
}

void MixFeedsPresenter::validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) {
    if (col == 0) return;
    const std::string typed = g.editText();
    std::string refusal;
    double v = 0;
    float kept = 0;
    const grid::TypedNumber read = grid::readTypedNumber(typed, settings_.europe(), v);
    if (grid::separatorFault(read))
        refusal = grid::separatorText(typed, read);
    else if (read != grid::TypedNumber::Number)
        refusal = "You can only enter numbers and a decimal point.";
    else if (v < 0)
        refusal = "This value cannot be negative.";
    else if (grid::readTypedSingle(typed, settings_.europe(), kept) != grid::TypedNumber::Number)
        refusal = "This value is too large.";  // the mix's total is kept as a Single
    else if (!totalsFit(row, col, v))
        refusal = kTotalTooLarge;
    if (refusal.empty()) return;
    prompts_.messageBox(refusal, "Error", ui::Buttons::OK, ui::Icon::Critical);
    verdict = grid::Verdict::RefuseDropEntry;
}

bool MixFeedsPresenter::totalsFit(int row, int col, double typed) const {
    const MixClass* mix = sim_.findMix(sim_.CurrentMixName);
    if (!mix || !gridShows(*mix) || row < 2 || row > shownCount_ + 1) return true;
    const FeedClass& feed = *mix->MixFeeds.item(row - 1);
    std::vector<Amounts> after = amounts_;
    Amounts& now = after[static_cast<size_t>(row - 2)];
    const Amounts before = now;
    now = Amounts::typed(feed, col, typed);
    // A lower amount is always taken (one that is no number too), so a mix already too large can
    // be mended a row at a time.
    if (!(now.dryMatter > before.dryMatter) && !(now.asFed > before.asFed)) return true;
    double dm = 0, af = 0;
    for (const auto& a : after) {
        dm += a.dryMatter;
        af += a.asFed;
    }
    const double kg = sim_.MetricUnits ? 1.0 : kToKilograms;
    // Every total the mix keeps, in the units shown and as stored, is a Single.
    for (const double total : {dm, af, dm * kg})
        if (!(std::abs(total) <= std::numeric_limits<float>::max())) return false;
    return true;
}

MixFeedsPresenter::Amounts MixFeedsPresenter::Amounts::typed(const FeedClass& feed, int col, double amount) {
    return col == 1 ? Amounts{amount, asFedOf(feed, amount)}
                    : Amounts{static_cast<double>(feed.DM) / 100.0 * amount, amount};
}

void MixFeedsPresenter::afterEdit(grid::Grid&, int r, int c) {
    MixClass* mix = sim_.findMix(sim_.CurrentMixName);
    if (!mix || !gridShows(*mix)) return;
    const int n = shownCount_;
    // The grid was built for this mix, so row r is its component r - 1, whatever its name.
    if (r < 2 || r > n + 1) return;
    const FeedClass& feed = *mix->MixFeeds.item(r - 1);
    const double typed = typedAmount(r, c);
    amounts_[static_cast<size_t>(r - 2)] = Amounts::typed(feed, c, typed);
    showShares();
    RetrieveMixQtys(mix->MixName);
    SetUpMixAverages(mix->MixName);
}

// The amounts, shares and totals of the shown components, from their unrounded amounts.
void MixFeedsPresenter::showShares() {
    const int n = shownCount_;
    double totalDm = 0, totalAf = 0;
    for (const auto& a : amounts_) {
        totalDm += a.dryMatter;
        totalAf += a.asFed;
    }
    double sharesDm = 0, sharesAf = 0;
    for (int k = 0; k < n; ++k) {
        const Amounts& a = amounts_[static_cast<size_t>(k)];
        const double dm = totalDm > 0 ? a.dryMatter / totalDm : 0.0;
        const double af = totalAf > 0 ? a.asFed / totalAf : 0.0;
        qty_.setText(k + 2, 1, amount(static_cast<float>(a.dryMatter)));
        qty_.setText(k + 2, 2, amount(static_cast<float>(a.asFed)));
        qty_.setText(k + 2, 3, share(dm));
        qty_.setText(k + 2, 4, share(af));
        sharesDm += dm;
        sharesAf += af;
    }
    qty_.setText(n + 3, 1, amount(static_cast<float>(totalDm)));
    qty_.setText(n + 3, 2, amount(static_cast<float>(totalAf)));
    qty_.setText(n + 3, 3, share(sharesDm));
    qty_.setText(n + 3, 4, share(sharesAf));
}

bool MixFeedsPresenter::highlightable(int row, int col) const {
    const int n = shownCount_;
    if (row < 0 || col <= 0 || row == 0 || row == 1 || row == n + 2) return false;
    return !(row == n + 3 && (col == 3 || col == 4));
}

void MixFeedsPresenter::enterCell(grid::Grid& grid) {
    if (!highlightable(grid.row(), grid.col())) return;
    grid.setCellBackColour(grid.row(), grid.col(), kBlue);
    grid.setCellForeColour(grid.row(), grid.col(), kWhite);
}

void MixFeedsPresenter::leaveCell(grid::Grid& grid) {
    if (!highlightable(grid.row(), grid.col())) return;
    grid.setCellBackColour(grid.row(), grid.col(), kWhite);
    grid.setCellForeColour(grid.row(), grid.col(), 0);
}

// ---- the screen

void MixFeedsPresenter::MixesSetUp() {
    mixNames_.clear();
    comboText_.clear();
    for (const auto& m : sim_.MixesCollection) mixNames_.push_back(m->MixName);
    if (mixNames_.empty()) {
        sim_.CurrentMixName.clear();
        SetUpMixFeedsList("", 0);
        return;
    }
    showMix(mixNames_.front());
}

void MixFeedsPresenter::showMix(const std::string& name) {
    sim_.CurrentMixName = name;
    comboText_ = name;
    SetUpMixFeedsList(name, 0);
}

void MixFeedsPresenter::selectMix(const std::string& name) {
    if (sim_.CurrentMixName.empty()) {
        showMix(name);
        return;
    }
    if (!MixOK(sim_.CurrentMixName)) {
        prompts_.messageBox(kImproperSwitch, kImproperTitle, ui::Buttons::OK, ui::Icon::Information);
        showMix(sim_.CurrentMixName);
        return;
    }
    RetrieveMixQtys(sim_.CurrentMixName);
    showMix(name);
}

bool MixFeedsPresenter::returnToFeeds() {
    if (!sim_.FeedsCollection.empty()) {
        sim_.CurrentFeedName = sim_.FeedsCollection.item(1)->FeedName;
        host_.SetUpFeeds(sim_.CurrentFeedName);
    }
    if (!sim_.CurrentMixName.empty()) {
        MixClass* mix = sim_.findMix(sim_.CurrentMixName);
        if (mix && mix->MixFeeds.empty()) {
            if (prompts_.messageBox("Your current mix has no feeds, which is not allowed.  Delete it now?",
                                    "No Feeds In Mix", ui::Buttons::OKCancel,
                                    ui::Icon::Question) != ui::Answer::OK)
                return false;
            sim_.MixesCollection.remove(mix->MixName);
            sim_.NumMixes = static_cast<int16_t>(sim_.MixesCollection.count());
            sim_.CurrentMixName =
                sim_.MixesCollection.empty() ? std::string() : sim_.MixesCollection.item(1)->MixName;
        } else if (mix && !MixOK(sim_.CurrentMixName)) {
            prompts_.messageBox(kImproperReturn, kImproperTitle, ui::Buttons::OK, ui::Icon::Information);
            return false;
        } else if (mix) {
            RetrieveMixQtys(sim_.CurrentMixName);
        }
    }
    host_.SetUpTree();
    return true;
}

void MixFeedsPresenter::exitProgram() {
    if (comboText_.empty() || !sim_.findMix(comboText_)) return;
    if (MixOK(comboText_))
        RetrieveMixQtys(comboText_);
    else
        deleteMix();
}

// ---- commands

std::optional<std::string> MixFeedsPresenter::askName(const std::string& prompt, const std::string& title,
                                                      const std::string& defaultText, const std::string& refusal,
                                                      const std::string& renaming) {
    for (;;) {
        const auto answer = prompts_.inputBox(prompt, title, defaultText);
        if (!answer || basic::trimBlanks(*answer).empty()) return std::nullopt;
        if (isNumber(*answer, settings_.europe())) {
            prompts_.messageBox(refusal, "Invalid Mix Name", ui::Buttons::OK, ui::Icon::Information);
            continue;
        }
        // Another mix's name is refused; the shown mix's own name is made unique as any taken name.
        const MixClass* other = sim_.findMix(*answer);
        if (!renaming.empty() && other && other->MixName != renaming) {
            prompts_.messageBox(kDuplicateMixText, kDuplicateMixTitle, ui::Buttons::OK, ui::Icon::Information);
            continue;
        }
        return General::CreateUniqueMixName(sim_, *answer, *answer);
    }
}

void MixFeedsPresenter::createMix() {
    if (!sim_.CurrentMixName.empty()) {
        RetrieveMixQtys(sim_.CurrentMixName);
        if (!MixOK(sim_.CurrentMixName)) {
            prompts_.messageBox(kImproperSwitch, kImproperTitle, ui::Buttons::OK, ui::Icon::Information);
            return;
        }
    }
    const auto name = askName("Give this mix a name.", "Create Mix", "Default Mix",
                              "Your mix name must contain at least one non-numeric character.", "");
    if (!name) return;
    auto mix = std::make_shared<MixClass>();
    mix->MixName = *name;
    sim_.MixesCollection.add(mix, *name);
    sim_.NumMixes = static_cast<int16_t>(sim_.MixesCollection.count());
    mixNames_.push_back(*name);
    showMix(*name);
    addFeeds();
}

void MixFeedsPresenter::RenameMix(const std::string& original, const std::string& renamed) {
    std::shared_ptr<MixClass> mix = sim_.MixesCollection.item(original);
    mix->MixName = renamed;
    for (auto& c : mix->MixFeeds) c->MixName = renamed;
    for (auto& f : sim_.FeedsCollection)
        if (f->MixFeed && f->MixName == original) f->MixName = renamed;
    sim_.MixesCollection.remove(original);
    sim_.MixesCollection.add(mix, renamed);
    sim_.CurrentMixName = renamed;
}

void MixFeedsPresenter::renameMix() {
    if (sim_.CurrentMixName.empty() || !sim_.findMix(sim_.CurrentMixName)) {
        prompts_.messageBox("There is no mix to rename.", "Rename Mix", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    const std::string current = sim_.findMix(sim_.CurrentMixName)->MixName;
    const auto name = askName("Enter new name for mix.", "Rename Mix", "",
                              "A mix name must have at least one non-numeric character.", current);
    if (!name) return;
    RenameMix(current, *name);
    MixesSetUp();
    showMix(*name);
}

void MixFeedsPresenter::deleteMix() {
    if (prompts_.messageBox("Once deleted, this mix cannot be retrieved.\r\nDo you wish to continue?",
                            "Confirm Delete", ui::Buttons::OKCancel, ui::Icon::Question) != ui::Answer::OK)
        return;
    components_.clear();
    selectedComponent_ = -1;
    if (sim_.MixesCollection.empty()) return;
    MixClass* mix = comboText_.empty() ? nullptr : sim_.findMix(sim_.CurrentMixName);
    if (!mix) {
        SetUpMixFeedsList("", 0);
        return;
    }
    const std::string name = mix->MixName;
    std::vector<std::string> parts;
    for (const auto& c : mix->MixFeeds) parts.push_back(c->FeedName);
    for (const auto& part : parts) {
        if (sim_.FeedsCollection.contains(part)) sim_.removeFeed(part);
        // The feeds screen must not be left on a feed that is gone.
        if (basic::equalsNoCase(sim_.CurrentFeedName, part))
            sim_.CurrentFeedName = sim_.FeedsCollection.empty() ? std::string() : sim_.FeedsCollection.item(1)->FeedName;
    }
    sim_.MixesCollection.remove(name);
    sim_.NumMixes = static_cast<int16_t>(sim_.MixesCollection.count());
    mixNames_.erase(std::remove(mixNames_.begin(), mixNames_.end(), name), mixNames_.end());
    if (mixNames_.empty()) {
        sim_.CurrentMixName.clear();
        comboText_.clear();
        SetUpMixFeedsList("", 0);
        return;
    }
    showMix(mixNames_.front());
}

void MixFeedsPresenter::loadMix() {
    if (!sim_.CurrentMixName.empty() && !MixOK(sim_.CurrentMixName)) return;
    ui::FileDialogOptions options;
    options.title = "Load Mix";
    options.filter = "All Files (*.*)|*.*|Vesk Feeds-Mix Files (*.vskx)|*.vskx|Pelto Feeds-Mix Files (*.wbm)|*.wbm";
    options.filterIndex = 2;
    options.initialFolder = shell_.DocumentsFolder + kMixFilesFolder;
    const std::string path = prompts_.openFileDialog(options);
    if (path.empty()) return;
    MixFile file;
    if (!file.load(path, sim_, prompts_)) {
        prompts_.messageBox("The file you selected is either not a mix file, or has been corrupted.",
                            "Load Mix Aborted", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    MixesSetUp();
    showMix(sim_.MixesCollection.item(sim_.MixesCollection.count())->MixName);
}

void MixFeedsPresenter::saveMix() {
    if (!MixOK(sim_.CurrentMixName)) {
        prompts_.messageBox(
            "The percentage contributions of the feeds in your mix must total exactly 100%.\r\nPlease edit your "
            "values and try again.",
            "Invalid Mix - Save Canceled", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    const std::string current = sim_.findMix(sim_.CurrentMixName)->MixName;
    ui::FileDialogOptions options;
    options.title = "Save Mix";
    options.filter = "All Files (*.*)|*.*|Vesk Feeds-Mix Files (*.vskx)|*.vskx";
    options.filterIndex = 2;
    options.initialFolder = shell_.DocumentsFolder + kMixFilesFolder;
    options.fileName = proposedFileName(current);
    std::string path = prompts_.saveFileDialog(options);
    if (path.empty()) return;
    std::string title = General::FileNameOfPath(path);
    if (endsWith(title, ".vskx")) title.resize(title.size() - 5);
    // The proposed name accepted keeps the mix's name; another title typed renames the mix.
    if (!title.empty() && title != current && title != options.fileName) {
        // A mix name is its key: another mix's name cannot be taken over.
        const MixClass* other = sim_.findMix(title);
        if (other && other->MixName != current) {
            prompts_.messageBox(kDuplicateMixText, kDuplicateMixTitle, ui::Buttons::OK, ui::Icon::Information);
            return;
        }
        RetrieveMixQtys(current);
        RenameMix(current, title);
        MixesSetUp();
        showMix(title);
    }
    if (!endsWith(path, ".vskx")) path += ".vskx";
    MixFile file;
    if (!file.save(path, sim_, sim_.CurrentMixName)) {
        // No mix shown fails at its lookup; anything else is the file that could not be written.
        const int number = sim_.findMix(sim_.CurrentMixName) ? basic::vberr::kPathFileAccessError
                                                             : basic::vberr::kInvalidProcedureCall;
        prompts_.messageBox("Error Number :  " + basic::Str(number) + "\rError Description :  " +
                                file.errorString() + "\r\rCannot Save Feeds-Mix Data File.",
                            "Error Saving Data File", ui::Buttons::OK, ui::Icon::Critical);
        return;
    }
    mixFilePath_ = path;
    prompts_.messageBox("Data File Saved", "Save File", ui::Buttons::OK, ui::Icon::Information);
}

void MixFeedsPresenter::printMix() {
    if (!qtyVisible_) return;
    if (!actions_.print) {
        prompts_.messageBox("Printing is not available.", "Print Mix Qty's", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    std::string error;
    if (!actions_.print(qty_, sim_.SimulationFileName + " - " + comboText_, error) && !error.empty())
        prompts_.messageBox(error, "Print Mix Qty's", ui::Buttons::OK, ui::Icon::Critical);
}

void MixFeedsPresenter::addFeeds() {
    if (sim_.CurrentMixName.empty()) return;
    RetrieveMixQtys(sim_.CurrentMixName);
    if (!actions_.addFeeds) {
        prompts_.messageBox("Adding feeds from the feed libraries is not available yet.", "Add Feed(s)",
                            ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    if (!CheckDefaultLibrary(settings_, prompts_)) return;
    actions_.addFeeds();
}

void MixFeedsPresenter::removeFeed() {
    // With no component selected there is nothing to remove, and nothing to ask about.
    MixClass* mix = sim_.CurrentMixName.empty() ? nullptr : sim_.findMix(sim_.CurrentMixName);
    if (!mix || selectedComponent_ < 0 || selectedComponent_ >= static_cast<int>(components_.size())) return;
    if (prompts_.messageBox("Are you sure you wish to remove this feed?", "Confirm Delete", ui::Buttons::OKCancel,
                            ui::Icon::Question) != ui::Answer::OK)
        return;
    RetrieveMixQtys(mix->MixName);
    const std::string name = components_[static_cast<size_t>(selectedComponent_)];
    if (mix->MixFeeds.contains(name)) mix->MixFeeds.remove(name);
    mix->NumMixFds = static_cast<int16_t>(mix->MixFeeds.count());
    if (sim_.FeedsCollection.contains(name)) sim_.removeFeed(name);
    if (basic::equalsNoCase(sim_.CurrentFeedName, name))
        sim_.CurrentFeedName = sim_.FeedsCollection.empty() ? std::string() : sim_.FeedsCollection.item(1)->FeedName;
    // The grid is rebuilt from the records: the remaining shares show as they are stored.
    SetUpMixFeedsList(mix->MixName, 0);
}

void MixFeedsPresenter::move(bool up) {
    const int i = selectedComponent_;
    const int count = static_cast<int>(components_.size());
    if (count == 0 || i < 0 || i >= count) return;
    if (up ? i == 0 : i + 1 == count) return;
    MixClass* mix = sim_.findMix(sim_.CurrentMixName);
    if (!mix) return;
    const std::string self = components_[static_cast<size_t>(i)];
    const std::string neighbour = components_[static_cast<size_t>(up ? i - 1 : i + 1)];
    auto record = mix->MixFeeds.item(self);
    mix->MixFeeds.remove(self);
    if (up)
        mix->MixFeeds.addBefore(record, self, neighbour);
    else
        mix->MixFeeds.addAfter(record, self, neighbour);
    SetUpMixFeedsList(mix->MixName, up ? i - 1 : i + 1);
}

}  // namespace vesk::editors
