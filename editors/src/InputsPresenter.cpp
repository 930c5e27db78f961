#include "editors/InputsPresenter.h"

#include <algorithm>
#include <iterator>

#include "basic/NumberText.h"
#include "editors/FeedsGrid.h"
#include "editors/GroupRules.h"
#include "grid/EntryRefusals.h"
#include "InputsInternal.h"
#include "model/GroupOutput.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

namespace {

// Extra width a fitted column gets once it holds values.
constexpr double kColumnSpace = 200;
constexpr double kCostToEnglish = 0.90718;

// The feeds screen lists the same values in another order: its row of a feed grid column.
int feedRowOfColumn(int col) {
    if (col < 65) return col;
    if (col <= 81) return col + 7;  // the bioavailabilities
    return col - 17;                // starch to isobutyric
}

bool isFeedTextColumn(int col) { return col == 1 || col == 2 || col == 6 || col == 7; }

std::string joinList(std::span<const char* const> items) {
    std::string out;
    for (const char* item : items) out += (out.empty() ? "" : "|") + std::string(item);
    return out;
}

constexpr const char* kFeedCategories =
    "Grass Forage|Legume Forage|Grain Type Forage|Energy Concentrate|Protein Concentrate|By-Product Feed|"
    "Tropical Feed|Mineral|Commercial Feed";

}  // namespace

std::string inputsFeedHeader(int col, bool metric) {
    return feedGridLabel(feedRowOfColumn(col), col == kCostRow ? metric : true);
}

// ---------------------------------------------------------------- group grid rules

namespace {
constexpr const char* kDoesNotApply = "This value does not apply to this group's kind of animal.";
}  // namespace

class InputsPresenter::GroupRules : public grid::GridHandler {
public:
    explicit GroupRules(InputsPresenter& p) : p_(p) {}

    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        p_.entryBegins(g);
        if (row == 0 || col == 0 || col == kInputsSpacerCol) {
            cancel = true;
            return;
        }
        const int k = col - kInputsSpacerCol;
        const auto& feeds = p_.sim_.FeedsCollection;
        // A component a file made elsewhere named without the " (M)" ending is still a mix feed.
        if (col >= kInputsFirstFeedCol && (g.text(0, col).find("(M)") != std::string::npos ||
                                           (k >= 1 && k <= feeds.count() && feeds.item(k)->MixFeed))) {
            p_.prompts_.messageBox("This mix feed cannot be edited on this screen.\r\n"
                                   "Mix feeds can only be edited, individually, on the Mix Feeds screen.",
                                   "Cannot Edit Mix Feeds Here", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
            cancel = true;
            return;
        }
        const std::string& type = g.text(row, 3);
        const std::string& breedType = g.text(row, 7);
        std::string list;
        switch (col) {
            case 3: list = joinList(kAnimalTypes); break;
            case 5:
                list = type == kGrowingFinishing ? "Bull|Steer|Heifer" : type == kReplacementHeifer ? "Heifer" : "Cow";
                break;
            case 7: list = type == kLactatingBeefCow ? "Beef|Beef x Dairy" : "Beef|Beef x Dairy|Dairy"; break;
            case 8: case 25: case 26: case 27: case 28: list = joinList(kBreedNames); break;
            case 9: list = joinList(kBreedingSystems); break;
            case 16:
                if (type != kGrowingFinishing) {
                    g.refuse(kDoesNotApply);
                    cancel = true;
                    return;
                }
                list = joinList(kGradeLong) + "|" + kReplacementHeifer;
                break;
            case 29:
                list = (type == kDryCow || type == kLactatingDairyCow) && breedType == "Dairy"
                           ? "None"
                           : "None|Ionophore|Implant|Implant + Ionophore";
                break;
            case 30: case 36: list = "True|False"; break;
            case 39: list = joinList(kHides); break;
            case 40: list = joinList(kHairCoats); break;
            case 41: list = joinList(kHeatStress); break;
            case 43: list = joinList(breedType == "Dairy" ? kDairyActivities : kBeefActivities); break;
            default: break;
        }
        g.setChoiceList(list);
        if (g.text(row, col) == kNotApplicable) {
            g.refuse(kDoesNotApply);
            cancel = true;
        }
    }

    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        p_.followDecimalComma();
        const std::string header = g.text(0, col);
        const auto range = inputsGroupRange(header, p_.filledMetric_);
        // Only a cell that held a number is held to a range; text cells take their lists.
        if (double was = 0; grid::readTypedNumber(g.text(row, col), p_.typedComma(g), was) != grid::TypedNumber::Number)
            return;
        double x = 0;
        const auto read = grid::readTypedNumber(g.editText(), p_.typedComma(g), x);
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        if (read != grid::TypedNumber::Number) return refuse(grid::notANumberText(header, g.editText(), read));
        const float v = static_cast<float>(x);
        if (v < range.lowest) refuse(grid::belowLeastText(header, g.editText(), grid::limitText(range.lowest)));
        else if (v > range.highest) refuse(grid::aboveMostText(header, g.editText(), grid::limitText(range.highest)));
    }


    void afterEdit(grid::Grid& g, int row, int col) override {
        p_.entryTaken(g, row, col);
        // A number taken shows as the column shows its numbers.
        if (const auto x = readInputsNumber(g.text(row, col), p_.settings_))
            if (const auto shown = groupCellShown(col, *x, g.text(row, 3), p_.settings_)) g.setText(row, col, *shown);
        g.autoSize(col, col, kColumnSpace);
        const std::string header = g.text(0, col);
        if (header == "Animal Type") animalTypeChanged(g, row);
        if (header == "Animal Type" || header == "Breed Type") {
            const std::string& type = g.text(row, 3);
            if ((type == kDryCow || type == kLactatingDairyCow) && g.text(row, 7) == "Dairy") g.setText(row, 29, "None");
        } else if (header == "Activity") {
            activityChanged(g, row, col);
        } else if (header == "C. Score (1-5)") {
            if (auto s = readInputsNumber(g.text(row, col), p_.settings_)) {
                const float cs = static_cast<float>(*s);
                g.setText(row, col + 1, General::FormatValue((cs - 1) * 2 + 1, "0.0", p_.settings_));
            }
        } else if (header == "C. Score (1-9)") {
            if (auto s = readInputsNumber(g.text(row, col), p_.settings_)) {
                const float cs = static_cast<float>(*s);
                g.setText(row, col - 1, General::FormatValue((cs - 1) / 2 + 1, "0.0", p_.settings_));
            }
        } else if (header == "Breeding System") {
            breedingSystemChanged(g, row, col);
        }
    }

private:
    void animalTypeChanged(grid::Grid& g, int row) {
        const AnimalGroupClass* rec = p_.sim_.findGroup(g.text(row, 0));
        if (!rec) return;
        const ProgramSettings& s = p_.settings_;
        const bool metric = p_.filledMetric_;
        const float w = metric ? 1.0f : kLbPerKg;
        const float pf = metric ? 1.0f : kCwtFactor;
        const std::string type = g.text(row, 3);
        auto fmt = [&](float v, const char* pattern) { return General::FormatValue(v, pattern, s); };
        auto set = [&](int col, const std::string& text) { g.setText(row, col, text); };

        if (auto age = readInputsNumber(g.text(row, 4), s)) {
            const float a = static_cast<float>(*age);
            if (type == kGrowingFinishing && a > 48) set(4, "48");
            if (type == kReplacementHeifer && a > 30) set(4, "30");
        }
        if (type == kGrowingFinishing) {
            if (g.text(row, 5) == "Cow") set(5, "Heifer");
        } else {
            set(5, type == kReplacementHeifer ? "Heifer" : "Cow");
        }
        if (type == kLactatingBeefCow && g.text(row, 7) == "Dairy") set(7, "Beef");

        if (type == kGrowingFinishing) {
            for (int col : {10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22}) set(col, kNotApplicable);
            const auto pos = std::find(kGradeShort.begin(), kGradeShort.end(), rec->Grade);
            set(16, pos != kGradeShort.end()         ? kGradeLong[static_cast<size_t>(pos - kGradeShort.begin())]
                    : rec->Grade == kReplacementHeifer ? kReplacementHeifer
                                                       : kGradeLong[2]);
            return;
        }
        const bool heifer = type == kReplacementHeifer;
        set(10, fmt(rec->DaysPregnant, "0"));
        set(11, heifer ? "0" : fmt(rec->DaysSinceCalving, "0"));
        set(12, heifer ? "0" : fmt(rec->LactationNumber, "0"));
        set(13, fmt(rec->CalvingInterval, "0.00"));
        set(14, fmt(rec->CBW * w, "0.00"));
        set(15, fmt(rec->AgeAtFirstCalving, "0.00"));
        set(16, kNotApplicable);
        set(18, type == kLactatingDairyCow ? fmt(rec->RollingHerdAverage * w, "0") : kNotApplicable);
        const bool milk = type != kDryCow;
        set(19, !milk                        ? std::string(kNotApplicable)
                : type == kLactatingBeefCow ? fmt(rec->RelativeMilkProduction, "0")
                                            : fmt(rec->MilkProduction * w, "0"));
        set(20, milk ? fmt(rec->MilkFat, "0.0") : kNotApplicable);
        set(21, milk ? fmt(rec->MilkProtein, "0.0") : kNotApplicable);
        set(22, milk ? fmt(rec->MilkPrice * pf, "0.0") : kNotApplicable);
    }

    void activityChanged(grid::Grid& g, int row, int col) {
        const std::string& activity = g.text(row, col);
        if (activityPosition(activity) == 0 && activity != kDairyActivities[0] && activity != kBeefActivities[0]) return;
        const ActivityDefaults d = activityDefaults(activityPosition(activity));
        const ProgramSettings& s = p_.settings_;
        float flat = d.flatDistance;
        float sloped = d.slopedDistance;
        if (!p_.filledMetric_) {
            flat = basic::CInt(flat * kFtPerM);
            sloped = basic::CInt(sloped * kFtPerM);
        }
        // With the decimal comma a grouping point would read back as a decimal point.
        const char* distance = s.europe() ? "0" : "#,##0";
        if (col + 4 >= g.cols()) return;
        g.setText(row, col + 1, General::FormatValue(d.timeStanding, "0", s));
        g.setText(row, col + 2, General::FormatValue(d.positionChanges, "0", s));
        g.setText(row, col + 3, General::FormatValue(flat, distance, s));
        g.setText(row, col + 4, General::FormatValue(sloped, distance, s));
    }

    void breedingSystemChanged(grid::Grid& g, int row, int col) {
        const std::string system = g.text(row, col);
        if (system != "2-Way Cross" && system != "3-Way Cross") return;
        const std::string breed = g.text(row, col - 1);
        int sire = -1;
        for (int c = 1; c < g.cols(); ++c)
            if (g.text(0, c) == "Sire Breed") {
                sire = c;
                break;
            }
        if (sire < 0) return;
        g.setText(row, sire, breed);
        if (system == "2-Way Cross") {
            g.setText(row, sire + 1, breed);
        } else {
            g.setText(row, sire + 2, breed);
            g.setText(row, sire + 3, breed);
        }
    }

    InputsPresenter& p_;
};

// ---------------------------------------------------------------- feed grid rules

class InputsPresenter::FeedRules : public grid::GridHandler {
public:
    explicit FeedRules(InputsPresenter& p) : p_(p) {}

    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        p_.entryBegins(g);
        if (row == 0 || col == 0) {
            cancel = true;
            return;
        }
        g.setChoiceList(col == 1 ? kFeedCategories : (col == 6 || col == 7) ? "True|False" : "");
    }

    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        p_.followDecimalComma();
        if (isFeedTextColumn(col)) return;
        const std::string header = g.text(0, col);
        const auto limits = feedRowLimits(header);
        double x = 0;
        const auto read = grid::readTypedNumber(g.editText(), p_.typedComma(g), x);
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        if (read != grid::TypedNumber::Number || !limits) return refuse(grid::notANumberText(header, g.editText(), read));
        const float v = static_cast<float>(x);
        if (v < limits->lowest) return refuse(grid::belowLeastText(header, g.editText(), grid::limitText(limits->lowest)));
        if (v > limits->highest) return refuse(grid::aboveMostText(header, g.editText(), grid::limitText(limits->highest)));
        // Concentrate and forage always add up to 100.
        const std::string other = General::FormatValue(100.0f - v, "0.00", p_.settings_);
        if (header.find("Concentrate") != std::string::npos)
            g.setText(row, col + 1, other);
        else if (header.find("Forage") != std::string::npos)
            g.setText(row, col - 1, other);
    }

    void afterEdit(grid::Grid& g, int row, int col) override {
        p_.entryTaken(g, row, col);
        g.setText(row, col, acceptedCellText(g.text(row, col), p_.settings_));
    }

private:
    InputsPresenter& p_;
};

// ---------------------------------------------------------------- the presenter

InputsPresenter::InputsPresenter(Simulation& sim, ProgramSettings& settings, vesk::ui::Prompts& prompts, Pelto& engine,
                                 std::shared_ptr<const grid::TextMetrics> metrics,
                                 std::function<void()> refreshCurrentScreen)
    : sim_(sim),
      settings_(settings),
      prompts_(prompts),
      engine_(engine),
      refresh_(std::move(refreshCurrentScreen)),
      groups_(metrics),
      feeds_(metrics),
      groupRules_(std::make_unique<GroupRules>(*this)),
      feedRules_(std::make_unique<FeedRules>(*this)) {
    for (grid::Grid* g : {&groups_, &feeds_}) {
        g->setFontName("Arial");
        g->setFontSize(8.25);
        // An entry held across a turn of the option types the separator it is read with; a new
        // entry is read as the option says now.
        g->setDecimalComma([this, g] { return g->editing() ? typedComma(*g) : settings_.europe(); });
    }
    groups_.setHandler(groupRules_.get());
    feeds_.setHandler(feedRules_.get());
}

InputsPresenter::~InputsPresenter() {
    groups_.setHandler(nullptr);
    feeds_.setHandler(nullptr);
}

bool InputsPresenter::request() {
    if (open_) return false;
    open();
    return true;
}

void InputsPresenter::open() {
    open_ = true;
    exitConfirmed_ = false;
    fontSize_ = 10;
    FillGroupDataGrid(fontSize_);
    FillFeedDataGrid(fontSize_);
}

int InputsPresenter::shownFeeds() const { return std::min(sim_.FeedsCollection.count(), kInputsMaxFeeds); }

void InputsPresenter::FillGroupDataGrid(int16_t fontSize) {
    grid::Grid& g = groups_;
    filledMetric_ = sim_.MetricUnits;
    filledDryMatter_ = sim_.DryMatterBasis;
    shownComma_ = settings_.europe();
    // Every cell is written afresh: no entry of an earlier fill is held any more.
    groupsHeld_.reset();
    feedsHeld_.reset();
    const bool metric = filledMetric_;
    const int nFeeds = sim_.FeedsCollection.count();
    g.setRedraw(false);
    g.setRows(sim_.AnimalGroupsCollection.count() + 1);
    g.setCols(nFeeds + kInputsFirstFeedCol);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setFontSize(fontSize);
    for (int c = 0; c < kInputsGroupCols; ++c) g.setText(0, c, inputsGroupHeader(c, metric));
    g.setText(0, kInputsSpacerCol, "");
    for (int k = 1; k <= nFeeds; ++k)
        g.setText(0, kInputsSpacerCol + k,
                  sim_.FeedsCollection.item(k)->FeedName + (metric ? " (kg/d)" : " (lb/d)"));
    g.setColAlignment(0, g.cols() - 1, grid::Align::Centre);
    g.setCellBold(0, 0, 0, g.cols() - 1, true);
    int row = 0;
    for (const auto& group : sim_.AnimalGroupsCollection) {
        ++row;
        if (group->AnimalType == kLactatingBeefCow &&
            (group->RelativeMilkProduction < 1 || group->RelativeMilkProduction > 9))
            group->RelativeMilkProduction = 5;
        for (int c = 0; c < kInputsGroupCols; ++c)
            if (auto text = groupCellText(c, *group, metric, settings_)) g.setText(row, c, *text);
        g.setText(row, kInputsSpacerCol, "");
        for (int k = 1; k <= nFeeds; ++k)
            g.setText(row, kInputsSpacerCol + k,
                      groupQuantityText(*group, *sim_.FeedsCollection.item(k), metric, filledDryMatter_, settings_));
    }
    // The blank column between a group's fields and its ration takes nothing.
    if (g.rows() > 1) g.setCellReadOnly(1, kInputsSpacerCol, g.rows() - 1, kInputsSpacerCol, true);
    g.autoSize(0, g.cols() - 1, g.rows() > 1 ? kColumnSpace : 0);
    g.recordFilled();
    g.setRedraw(true);
}

void InputsPresenter::FillFeedDataGrid(int16_t fontSize) {
    grid::Grid& g = feeds_;
    const bool metric = sim_.MetricUnits;
    int n = sim_.FeedsCollection.count();
    if (n > kInputsMaxFeeds) {
        prompts_.messageBox("Unfortunately, due to memory limitations, only the first 75 feeds can be edited on "
                            "this screen.",
                            "Memory Limitation", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
        n = kInputsMaxFeeds;
    }
    g.setRedraw(false);
    g.setRows(n + 1);
    g.setCols(kInputsFeedCols);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setFontSize(fontSize);
    for (int c = 0; c < kInputsFeedCols; ++c) g.setText(0, c, inputsFeedHeader(c, metric));
    g.setColAlignment(0, kInputsFeedCols - 1, grid::Align::Centre);
    g.setCellBold(0, 0, 0, kInputsFeedCols - 1, true);
    for (int i = 1; i <= n; ++i) {
        const FeedClass& feed = *sim_.FeedsCollection.item(i);
        // Composition per kilogram in either unit system; only the cost follows the units.
        const std::vector<std::string> values = feedGridValues(feed, true, settings_);
        for (int c = 0; c < kInputsFeedCols; ++c) g.setText(i, c, values[static_cast<size_t>(feedRowOfColumn(c))]);
        if (!metric) g.setText(i, kCostRow, General::FormatValue(feed.Cost * kCostToEnglish, "0.00", settings_));
    }
    g.autoSize(0, kInputsFeedCols - 1, n > 0 ? kColumnSpace : 0);
    g.recordFilled();
    g.setRedraw(true);
}

void InputsPresenter::RetrieveGroupData(std::vector<NotTaken>& notTaken) {
    grid::Grid& g = groups_;
    const bool metric = filledMetric_;
    for (int r = 1; r < g.rows(); ++r) {
        AnimalGroupClass* group = sim_.findGroup(g.text(r, 0));
        if (!group) continue;
        auto skipped = [&](int c) {
            // "N/A" marks an input that does not apply: nothing to take, nothing to tell.
            if (g.text(r, c) != kNotApplicable) notTaken.push_back({group->Name, g.text(0, c), g.text(r, c)});
        };
        for (int c = 1; c < kInputsGroupCols; ++c)
            if (g.changed(r, c) && !takeGroupCell(c, *group, g.text(r, c), metric, settings_)) skipped(c);
        const int nFeeds = std::min(sim_.FeedsCollection.count(), g.cols() - kInputsFirstFeedCol);
        for (int k = 1; k <= nFeeds; ++k) {
            const int c = kInputsSpacerCol + k;
            if (!g.changed(r, c)) continue;
            const FeedClass& feed = *sim_.FeedsCollection.item(k);
            float* entry = group->QtyFed.find(feed.FeedName);
            const auto x = readInputsNumber(g.text(r, c), settings_);
            if (!x || !entry) {
                skipped(c);
                continue;
            }
            double v = metric ? *x : *x * kKgPerLb;
            if (!filledDryMatter_) v *= feed.DM / 100.0;
            *entry = static_cast<float>(v);
        }
    }
}

void InputsPresenter::RetrieveFeedData(std::vector<NotTaken>& notTaken) {
    grid::Grid& g = feeds_;
    // In the units the grid shows, whatever the View menu says now.
    const bool metric = filledMetric_;
    for (int r = 1; r < g.rows(); ++r) {
        FeedClass* feed = sim_.findFeed(g.text(r, 0));
        if (!feed) continue;
        for (int c = 1; c < kInputsFeedCols; ++c) {
            if (!g.changed(r, c)) continue;
            const std::string& text = g.text(r, c);
            bool taken = true;
            if (c == kCategoryRow) {
                feed->Category = text;
            } else if (c == kIntRefNumRow) {
                feed->IntRefNum = text;
            } else if (c == kPastureRow || c == kHomeGrownRow) {
                taken = text == "True" || text == "False";
                if (taken) (c == kPastureRow ? feed->Pasture : feed->HomeGrown) = text == "True";
            } else if (const auto x = readInputsNumber(text, settings_)) {
                // The cost comes back through the exact inverse of the factor it was shown with.
                const double stored = (c == kCostRow && !metric) ? *x / kCostToEnglish : *x;
                feed->*feedGridField(feedRowOfColumn(c)) = static_cast<float>(stored);
            } else {
                taken = false;
            }
            if (!taken) notTaken.push_back({feed->FeedName, g.text(0, c), text});
        }
    }
}

std::optional<InputsPresenter::HeldEntry>& InputsPresenter::held(const grid::Grid& g) {
    return &g == &groups_ ? groupsHeld_ : feedsHeld_;
}

void InputsPresenter::entryBegins(const grid::Grid& g) {
    // Typed against numbers written the way the option writes them now.
    followDecimalComma();
    held(g).reset();
}

bool InputsPresenter::typedComma(const grid::Grid& g) const {
    const std::optional<HeldEntry>& h = &g == &groups_ ? groupsHeld_ : feedsHeld_;
    return h ? h->comma : settings_.europe();
}

void InputsPresenter::entryTaken(grid::Grid& g, int row, int col) {
    const bool typed = typedComma(g);
    held(g).reset();
    if (typed == settings_.europe()) return;
    double v = 0;
    if (grid::readTypedNumber(g.text(row, col), typed, v) == grid::TypedNumber::Number)
        g.setText(row, col, General::FormatValue(v, "", settings_));
}

void InputsPresenter::restyle(grid::Grid& g, int r, int c, bool from) {
    if (&g == &feeds_ && isFeedTextColumn(c)) return;
    const auto again = [&](const std::string& text) {
        double v = 0;
        if (grid::readTypedNumber(text, from, v) != grid::TypedNumber::Number) return text;
        return General::SwapDecimalSeparators(text);
    };
    const std::string filled = g.filledText(r, c);
    if (const std::string text = again(g.text(r, c)); text != g.text(r, c)) g.setText(r, c, text);
    g.setFilledText(r, c, again(filled));
}

void InputsPresenter::followDecimalComma() {
    // The cell of an entry held across a turn and then dropped still shows its number as it was
    // written when the entry began.
    for (grid::Grid* g : {&groups_, &feeds_}) {
        std::optional<HeldEntry>& h = held(*g);
        if (!h || (g->editing() && g->editRow() == h->row && g->editCol() == h->col)) continue;
        if (h->comma != shownComma_) restyle(*g, h->row, h->col, h->comma);
        h.reset();
    }
    const bool comma = settings_.europe();
    if (comma == shownComma_) return;
    // An entry being typed, and the cell under it, keep the option it was typed with until it is
    // taken or dropped.
    for (grid::Grid* g : {&groups_, &feeds_})
        if (g->editing() && !held(*g)) held(*g) = HeldEntry{shownComma_, g->editRow(), g->editCol()};
    for (grid::Grid* g : {&groups_, &feeds_})
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c < g->cols(); ++c)
                if (!(g->editing() && r == g->editRow() && c == g->editCol())) restyle(*g, r, c, shownComma_);
    shownComma_ = comma;
}

bool InputsPresenter::endOpenEdits() {
    for (grid::Grid* g : {&groups_, &feeds_})
        if (!g->endEntry()) return false;
    return true;
}

void InputsPresenter::tellNotTaken(const std::vector<NotTaken>& notTaken) {
    if (notTaken.empty()) return;
    std::string text = "These values could not be read and were not taken; each keeps its previous value:";
    for (const NotTaken& n : notTaken) text += "\r\n" + n.record + ", " + n.header + ": \"" + n.text + "\"";
    prompts_.messageBox(text, "Edit Inputs", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
}

bool InputsPresenter::chooseFontSize(int entry) {
    if (entry < 0 || entry >= static_cast<int>(std::size(kInputsFontSizes))) return false;
    return changeFontSize(static_cast<int16_t>(std::stoi(kInputsFontSizes[entry])));
}

bool InputsPresenter::changeFontSize(int16_t size) {
    followDecimalComma();
    // An entry refused stops the change before anything is asked.
    if (!endOpenEdits()) return false;
    if (prompts_.messageBox("Warning :  The simulation data must be updated before changing the font size.  Continue?",
                            "Update Data", vesk::ui::Buttons::OKCancel, vesk::ui::Icon::Question) != vesk::ui::Answer::OK)
        return false;
    std::vector<NotTaken> notTaken;
    RetrieveGroupData(notTaken);
    RetrieveFeedData(notTaken);
    tellNotTaken(notTaken);
    fontSize_ = size;
    FillGroupDataGrid(size);
    FillFeedDataGrid(size);
    return true;
}

bool InputsPresenter::returnPressed() {
    followDecimalComma();
    if (!endOpenEdits()) return false;
    lastNotTaken_.clear();
    // Groups first: their as-fed quantities convert with the dry matter the feeds had when shown.
    RetrieveGroupData(lastNotTaken_);
    RetrieveFeedData(lastNotTaken_);
    tellNotTaken(lastNotTaken_);
    exitConfirmed_ = true;
    open_ = false;
    if (sim_.findGroup(sim_.CurrentGroupName))
        General::GroupOutputComputations(sim_, settings_, engine_, sim_.CurrentGroupName, "frmInputs.cmdReturn");
    if (refresh_) refresh_();
    return true;
}

bool InputsPresenter::cancelPressed() {
    exitConfirmed_ = prompts_.messageBox("Exit without saving changes?", "Cancel Changes?", vesk::ui::Buttons::OKCancel,
                                         vesk::ui::Icon::Question) == vesk::ui::Answer::OK;
    if (exitConfirmed_) open_ = false;
    return exitConfirmed_;
}

bool InputsPresenter::queryClose() { return exitConfirmed_ || cancelPressed(); }

}  // namespace vesk::editors
