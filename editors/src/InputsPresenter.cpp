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
        const std::string header = g.text(0, col);
        const auto range = inputsGroupRange(col, p_.filledMetric_, g.text(row, 3));
        const bool comma = p_.settings_.europe();
        // Only a cell that held a number is held to a range; text cells take their lists.
        if (double was = 0; grid::readTypedNumber(g.text(row, col), comma, was) != grid::TypedNumber::Number)
            return;
        double x = 0;
        const auto read = grid::readTypedNumber(g.editText(), comma, x);
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        if (read != grid::TypedNumber::Number) return refuse(grid::notANumberText(header, g.editText(), read));
        // Checked as kept: a whole field's number rounded as its write-back rounds it.
        if (inputsWholeColumn(col) && std::abs(x) < 32767.5) x = basic::CInt(x);
        const float v = static_cast<float>(x);
        if (v < range.lowest) refuse(grid::belowLeastText(header, g.editText(), grid::limitText(range.lowest)));
        else if (v > range.highest) refuse(grid::aboveMostText(header, g.editText(), grid::limitText(range.highest)));
    }

    void afterEdit(grid::Grid& g, int row, int col) override {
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
        if (row == 0 || col == 0) {
            cancel = true;
            return;
        }
        g.setChoiceList(col == 1 ? kFeedCategories : (col == 6 || col == 7) ? "True|False" : "");
    }

    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        if (isFeedTextColumn(col)) return;
        const std::string header = g.text(0, col);
        const auto limits = feedRowLimits(header);
        double x = 0;
        const auto read = grid::readTypedNumber(g.editText(), p_.settings_.europe(), x);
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
        g->setDecimalComma([this] { return settings_.europe(); });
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
    const bool metric = filledMetric_;
    const int nFeeds = sim_.FeedsCollection.count();
    groupRows_.assign(sim_.AnimalGroupsCollection.begin(), sim_.AnimalGroupsCollection.end());
    quantityColumns_.assign(sim_.FeedsCollection.begin(), sim_.FeedsCollection.end());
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
    feedRows_.assign(sim_.FeedsCollection.begin(), sim_.FeedsCollection.begin() + n);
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

namespace {

// The record a row or column was filled from, while the simulation still holds it, under whatever
// name it has now; nullptr once it was removed or another simulation took the place of its own.
template <class T>
T* stillHeld(const std::weak_ptr<T>& filled, const basic::KeyedCollection<std::shared_ptr<T>>& records,
             std::string T::*name) {
    const std::shared_ptr<T> record = filled.lock();
    if (!record) return nullptr;
    const std::shared_ptr<T>* now = records.find(record.get()->*name);
    return now != nullptr && now->get() == record.get() ? record.get() : nullptr;
}

bool rowChanged(const grid::Grid& g, int r) {
    for (int c = 1; c < g.cols(); ++c)
        if (g.changed(r, c)) return true;
    return false;
}

}  // namespace

void InputsPresenter::RetrieveGroupData(std::vector<NotTaken>& notTaken) {
    grid::Grid& g = groups_;
    const bool metric = filledMetric_;
    for (int r = 1; r < g.rows() && r <= static_cast<int>(groupRows_.size()); ++r) {
        AnimalGroupClass* group = stillHeld(groupRows_[static_cast<size_t>(r - 1)],
                                            sim_.AnimalGroupsCollection, &AnimalGroupClass::Name);
        if (!group) {
            // Edits typed for a group that is gone go into no other.
            if (rowChanged(g, r)) notTaken.push_back({g.text(r, 0), "", "", true});
            continue;
        }
        auto skipped = [&](int c) {
            // "N/A" marks an input that does not apply: nothing to take, nothing to tell.
            if (g.text(r, c) != kNotApplicable) notTaken.push_back({group->Name, g.text(0, c), g.text(r, c)});
        };
        for (int c = 1; c < kInputsGroupCols; ++c)
            if (g.changed(r, c) && !takeGroupCell(c, *group, g.text(r, c), metric, settings_)) skipped(c);
        const int nFeeds =
            std::min(static_cast<int>(quantityColumns_.size()), g.cols() - kInputsFirstFeedCol);
        for (int k = 1; k <= nFeeds; ++k) {
            const int c = kInputsSpacerCol + k;
            if (!g.changed(r, c)) continue;
            const FeedClass* feed = stillHeld(quantityColumns_[static_cast<size_t>(k - 1)],
                                              sim_.FeedsCollection, &FeedClass::FeedName);
            if (!feed) {
                notTaken.push_back({group->Name, g.text(0, c), g.text(r, c), true});
                continue;
            }
            float* entry = group->QtyFed.find(feed->FeedName);
            const auto x = readInputsNumber(g.text(r, c), settings_);
            if (!x || !entry) {
                skipped(c);
                continue;
            }
            double v = metric ? *x : *x * kKgPerLb;
            if (!filledDryMatter_) v *= feed->DM / 100.0;
            *entry = static_cast<float>(v);
        }
    }
}

void InputsPresenter::RetrieveFeedData(std::vector<NotTaken>& notTaken) {
    grid::Grid& g = feeds_;
    // In the units the grid shows, whatever the View menu says now.
    const bool metric = filledMetric_;
    for (int r = 1; r < g.rows() && r <= static_cast<int>(feedRows_.size()); ++r) {
        FeedClass* feed =
            stillHeld(feedRows_[static_cast<size_t>(r - 1)], sim_.FeedsCollection, &FeedClass::FeedName);
        if (!feed) {
            if (rowChanged(g, r)) notTaken.push_back({g.text(r, 0), "", "", true});
            continue;
        }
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

bool InputsPresenter::endOpenEdits() {
    for (grid::Grid* g : {&groups_, &feeds_})
        if (!g->endEntry()) return false;
    return true;
}

void InputsPresenter::tellNotTaken(const std::vector<NotTaken>& notTaken) {
    std::string unread, gone;
    for (const NotTaken& n : notTaken) {
        std::string& list = n.gone ? gone : unread;
        list += "\r\n" + n.record;
        if (!n.header.empty()) list += ", " + n.header + ": \"" + n.text + "\"";
    }
    std::string text;
    if (!unread.empty())
        text = "These values could not be read and were not taken; each keeps its previous value:" + unread;
    if (!gone.empty())
        text += std::string(text.empty() ? "" : "\r\n\r\n") +
                "These edits were not taken: the group or feed they were typed for is no longer in the "
                "simulation, and no other record takes them:" +
                gone;
    if (!text.empty())
        prompts_.messageBox(text, "Edit Inputs", vesk::ui::Buttons::OK, vesk::ui::Icon::Information);
}

bool InputsPresenter::chooseFontSize(int entry) {
    if (entry < 0 || entry >= static_cast<int>(std::size(kInputsFontSizes))) return false;
    return changeFontSize(static_cast<int16_t>(std::stoi(kInputsFontSizes[entry])));
}

bool InputsPresenter::changeFontSize(int16_t size) {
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

void InputsPresenter::takeUnasked() {
    if (!open_) return;
    for (grid::Grid* g : {&groups_, &feeds_})
        if (!g->endEntry()) g->cancelEdit();
    std::vector<NotTaken> notTaken;
    RetrieveGroupData(notTaken);
    RetrieveFeedData(notTaken);
    tellNotTaken(notTaken);
    exitConfirmed_ = true;
}

bool InputsPresenter::cancelPressed() {
    exitConfirmed_ = prompts_.messageBox("Exit without saving changes?", "Cancel Changes?", vesk::ui::Buttons::OKCancel,
                                         vesk::ui::Icon::Question) == vesk::ui::Answer::OK;
    if (exitConfirmed_) open_ = false;
    return exitConfirmed_;
}

bool InputsPresenter::queryClose() { return exitConfirmed_ || cancelPressed(); }

}  // namespace vesk::editors
