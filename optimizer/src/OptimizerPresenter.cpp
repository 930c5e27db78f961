#include "optimizer/OptimizerPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "grid/EntryRefusals.h"
#include "model/GroupOutput.h"
#include "optimizer/SearchTiming.h"
#include "simulation/ErrorTrap.h"
#include "simulation/Helpers.h"

namespace vesk::optimizer_ui {
namespace {

using Optimization::BFConstraint;
using Optimization::BFFeedRange;

constexpr double kPoundsToKg = 0.45359290943563974;  // 1 / 2.20462
constexpr double kKgToPounds = 2.20462;
constexpr const char* kCrLf = "\r\n";

// The rows of the linear constraints grid: caption, the group's factor pair, and the upper text
// shown for a stored upper of 0.
struct LPRowInfo {
    const char* variable;
    float AnimalGroupClass::*low;
    float AnimalGroupClass::*up;
    const char* zeroUpper;
};
const LPRowInfo kLPRows[OptimizerPresenter::kLPGridRows] = {
    {"", nullptr, nullptr, ""},
    {"Dry Matter Intake", &AnimalGroupClass::Low_DMI, &AnimalGroupClass::Up_DMI, "110%"},
    {"ME Req.", &AnimalGroupClass::Low_ME, &AnimalGroupClass::Up_ME, "110%"},
    {"MP Req.", &AnimalGroupClass::Low_MP, &AnimalGroupClass::Up_MP, "110%"},
    {"pef Req.", &AnimalGroupClass::Low_eNDF, &AnimalGroupClass::Up_eNDF, "1000%"},
    {"NDF Req.", &AnimalGroupClass::Low_NDF, &AnimalGroupClass::Up_NDF, "1000%"},
    {"Ruminal Nitrogen Req.", &AnimalGroupClass::Low_RNR, &AnimalGroupClass::Up_RNR, "1000%"},
    {"Ruminal Peptide Req.", &AnimalGroupClass::Low_RPR, &AnimalGroupClass::Up_RPR, "1000%"},
    {"MET Req.", &AnimalGroupClass::Low_MET, &AnimalGroupClass::Up_MET, "1000%"},
    {"LYS Req.", &AnimalGroupClass::Low_LYS, &AnimalGroupClass::Up_LYS, "1000%"},
    {"Calcium Req.", &AnimalGroupClass::Low_Ca, &AnimalGroupClass::Up_Ca, "110%"},
    {"Phosphorus Req.", &AnimalGroupClass::Low_P, &AnimalGroupClass::Up_P, "110%"},
};
constexpr const char* kOutOfUseLow = "0%";
constexpr const char* kOutOfUseUp = "9999%";

float element(const basic::BoundedArray<float>& a, int i) {
    return a.dimensioned() && i >= a.lbound() && i <= a.ubound() ? a[i] : 0.0f;
}

// A file made elsewhere may name a component without the " (M)" ending; its MixFeed flag still marks it.
bool isMixComponent(const FeedClass& feed) {
    return feed.MixFeed || feed.FeedName.find("(M)") != std::string::npos;
}

// Seconds as the "Ration Found" box shows them: a plain decimal number of at most seven
// significant digits, trailing zeros and a trailing point dropped ("0.1088209", "12.5", "0").
std::string secondsText(float t) {
    if (!(t > 0)) return basic::textForm(t);
    const double v = t;
    const int decimals = std::max(0, 6 - static_cast<int>(std::floor(std::log10(v))));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

// ---- edit rules of the grids

class OptimizerPresenter::LPConstraintRules : public grid::GridHandler {
public:
    explicit LPConstraintRules(OptimizerPresenter& f) : f_(f) {}
    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        if (col == 1 || col == 2 || col == 5) {
            cancel = true;
        } else if (f_.running_) {
            f_.refuseWhileRunning(g, cancel);
        } else if (col > 0 && !g.checked(row, 0)) {
            g.refuse("This constraint is not in use: tick its Use? box to set its factors.");
            cancel = true;
        }
    }
    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        if (col == 0) return;
        const char* what = col == 3 ? "Lower Factor" : "Upper Factor";
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        float x = 0;
        const grid::TypedNumber read = grid::readTypedSingle(grid::numberBeforeUnit(g.editText()), f_.decimalComma(), x);
        if (read != grid::TypedNumber::Number) return refuse(grid::notANumberText(what, g.editText(), read));
        if (x < 0) return refuse(grid::belowLeastText(what, g.editText(), "0%"));
        if (x > 10000) return refuse(grid::aboveMostText(what, g.editText(), "10000%"));
        if (col == 3 && x > f_.number(g.text(row, 4))) {
            f_.program_.prompts.messageBox(
                std::string("You cannot set a Lower Factor to a value greater than the Upper Factor") + kCrLf + kCrLf +
                    "Set the Upper Factor to a higher value and try again.",
                "Invalid Lower Factor", ui::Buttons::OK, ui::Icon::Information);
            verdict = grid::Verdict::RefuseKeepEditing;
        }
        if (col == 4 && x < f_.number(g.text(row, 3))) {
            f_.program_.prompts.messageBox(
                std::string("You cannot set an Upper Factor to a value smaller than the Lower Factor") + kCrLf + kCrLf +
                    "Set the Lower Factor to a lesser value and try again.",
                "Invalid Upper Factor", ui::Buttons::OK, ui::Icon::Information);
            verdict = grid::Verdict::RefuseKeepEditing;
        }
    }
    void afterEdit(grid::Grid& g, int row, int col) override {
        if (col > 0) {
            g.setText(row, col, f_.fmt(f_.number(g.text(row, col)), "0") + "%");
            return;
        }
        const bool ticked = g.checked(row, 0);
        if (ticked && (row == PefRow || row == NDFRow)) takeOutOfUse(g, row == PefRow ? NDFRow : PefRow);
        if (!ticked)
            takeOutOfUse(g, row);
        else
            restore(g, row);
        f_.notify();
    }

private:
    void takeOutOfUse(grid::Grid& g, int row) {
        f_.savedFactors_[row] = std::array<float, 2>{f_.factorOf(row, 3), f_.factorOf(row, 4)};
        g.setText(row, 3, kOutOfUseLow);
        g.setText(row, 4, kOutOfUseUp);
        g.setCellCheck(row, 0, grid::Check::Unchecked);
    }
    void restore(grid::Grid& g, int row) {
        if (const auto& saved = f_.savedFactors_[row]) {
            g.setText(row, 3, f_.factorText((*saved)[0]));
            g.setText(row, 4, f_.factorText((*saved)[1]));
        } else {
            // Never cleared on this screen: the texts a group with no stored factors shows.
            const auto texts = f_.storedZeroTexts(row);
            g.setText(row, 3, texts[0]);
            g.setText(row, 4, texts[1]);
        }
    }
    OptimizerPresenter& f_;
};

class OptimizerPresenter::LPFeedRules : public grid::GridHandler {
public:
    explicit LPFeedRules(OptimizerPresenter& f) : f_(f) {}
    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        if (col < 2 || row > f_.program_.simulation.FeedsCollection.count()) {
            cancel = true;
            return;
        }
        if (f_.running_) return f_.refuseWhileRunning(g, cancel);
        if (isMixComponent(*f_.program_.simulation.FeedsCollection.item(row))) {
            f_.program_.prompts.messageBox("Mix Feeds cannot be considered by the optimizer.", "Mix Feed Quantity Set",
                                           ui::Buttons::OK, ui::Icon::Information);
            cancel = true;
        }
    }
    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        const char* what = col == 2 ? "Min" : "Max";
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        float v = 0;
        const grid::TypedNumber read = grid::readTypedSingle(grid::numberBeforeUnit(g.editText()), f_.decimalComma(), v);
        if (read != grid::TypedNumber::Number) return refuse(grid::notANumberText(what, g.editText(), read));
        if (v < 0) refuse(grid::belowLeastText(what, g.editText(), "0"));
        else if (v > 100) refuse(grid::aboveMostText(what, g.editText(), "100"));
        else if (col == 2 && v > cell(g, row, 3)) refuse(grid::crossesText(what, g.editText(), "Max", g.text(row, 3), true));
        else if (col == 3 && v < cell(g, row, 2)) refuse(grid::crossesText(what, g.editText(), "Min", g.text(row, 2), false));
    }
    void afterEdit(grid::Grid& g, int row, int col) override {
        // The number the check accepted, as typed: "7 kg" is 7, as the check read it.
        f_.takeTypedBound(row, col, f_.number(g.text(row, col)));
        // Typed at the other bound as shown, where that one holds more decimals than it shows (taken
        // in other units or basis): the other is taken as shown, so Min stays at or below Max.
        const int other = col == 2 ? 3 : 2;
        const double typed = f_.boundNow(row, col), kept = f_.boundNow(row, other);
        if (col == 2 ? typed > kept : typed < kept) f_.takeBound(row, other);
    }

private:
    // The other bound as the user sees it; one the basis cannot show stands above every amount.
    double cell(grid::Grid& g, int row, int col) const {
        float v = 0;
        return f_.readShown(g.text(row, col), v) ? v : f_.boundNow(row, col);
    }
    OptimizerPresenter& f_;
};

// The step search's two grids hold a row's Min in column 2 and its Max in column 3: a feed's
// amounts (kg or lb DM/d, with its Step in column 4), a chosen constraint's bounds (its Name,
// Units and Final are the program's). One set of rules edits both: a number, the Min not above
// the row's Max and the Max not below its Min; a feed's amounts and Step are not below 0 and its
// Step not above Max - Min, while a constraint's bounds may be (a balance or an excess can be
// negative). Numbers are read as Singles, as a run reads them. A refusal keeps the editor open on
// the typed text and says why (with what to do first where the other bound stands in the way);
// Escape leaves the cell as it was.
class OptimizerPresenter::BoundsRules : public grid::GridHandler {
public:
    enum class Rows { Feeds, Constraints };
    static constexpr int kMinCol = 2, kMaxCol = 3, kStepCol = 4;
    BoundsRules(OptimizerPresenter& f, Rows rows) : f_(f), rows_(rows) {}
    void beforeEdit(grid::Grid& g, int row, int col, bool& cancel) override {
        const int lastRow = rows_ == Rows::Feeds ? g.rows() - 1 : f_.numBFConstraints();
        const int lastCol = rows_ == Rows::Feeds ? kStepCol : kMaxCol;
        if (row < 1 || row > lastRow || col < kMinCol || col > lastCol) cancel = true;
        else if (f_.running_) f_.refuseWhileRunning(g, cancel);
    }
    void validateEdit(grid::Grid& g, int row, int col, grid::Verdict& verdict) override {
        const char* what = col == kMinCol ? "Min" : col == kMaxCol ? "Max" : "Step";
        const auto refuse = [&](const std::string& why) {
            g.refuse(why);
            verdict = grid::Verdict::RefuseKeepEditing;
        };
        float v = 0;
        const grid::TypedNumber read =
            grid::readTypedSingle(g.editText(), f_.decimalComma(), v);
        if (read != grid::TypedNumber::Number) return refuse(grid::notANumberText(what, g.editText(), read));
        if (rows_ == Rows::Feeds && v < 0) return refuse(grid::belowLeastText(what, g.editText(), "0"));
        const float min = cell(g, row, kMinCol), max = cell(g, row, kMaxCol);
        if (col == kMinCol && v > max)
            refuse(grid::crossesText(what, g.editText(), "Max", g.text(row, kMaxCol), true));
        else if (col == kMaxCol && min > v)
            refuse(grid::crossesText(what, g.editText(), "Min", g.text(row, kMinCol), false));
        else if (col == kStepCol && v > static_cast<double>(max) - min)
            refuse("Step " + std::string(basic::trimBlanks(g.editText())) + " is above this row's Max - Min, " +
                   f_.fmt(static_cast<double>(max) - min, "0.00") + ": widen the range first.");
    }
    void afterEdit(grid::Grid& g, int row, int col) override {
        // What the user typed is what a run takes, and what the cell shows.
        float typed = 0;
        f_.readShown(g.text(row, col), typed);
        take(row, col, typed);
        // Typed at the other bound as shown, where that one holds more decimals than it shows (an
        // amount or a value the program filled): the other is taken as shown, so Min stays at or
        // below Max.
        if (col == kStepCol) return;
        const int other = col == kMinCol ? kMaxCol : kMinCol;
        const float mine = kept(row, col), theirs = kept(row, other);
        if (col == kMinCol ? mine > theirs : mine < theirs) take(row, other, cell(g, row, other));
    }

private:
    float cell(const grid::Grid& g, int row, int col) const {
        float v = 0;
        f_.readShown(g.text(row, col), v);
        return v;
    }
    // The number a run takes from a cell: a feed's in kg of dry matter, a constraint's as it is.
    float kept(int row, int col) const {
        if (rows_ == Rows::Feeds) return f_.searchKg(row, col);
        const BFConstraint& c = f_.constraints_[static_cast<size_t>(row - 1)];
        return col == kMinCol ? c.Min : c.Max;
    }
    void take(int row, int col, float typed) {
        if (rows_ == Rows::Constraints) return f_.boundTyped(row, col, typed);
        f_.searchRanges_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - kMinCol)] =
            KeptBound{typed, f_.program_.simulation.MetricUnits, true, true};
        f_.showSearchRow(row);
    }
    OptimizerPresenter& f_;
    Rows rows_;
};

// ---- construction and helpers

OptimizerPresenter::OptimizerPresenter(ProgramContext& program, Pelto& engine, std::shared_ptr<const grid::TextMetrics> metrics)
    : grdLPConstraints(metrics, kLPGridRows, 6, 1, 0),
      grdLPFeeds(metrics, 2, 4, 1, 1),
      grdFeeds(metrics, 2, 5, 1, 2),
      grdConstraints(metrics, 2, 5, 1, 0),
      program_(program),
      engine_(engine),
      lpConstraintRules_(std::make_unique<LPConstraintRules>(*this)),
      lpFeedRules_(std::make_unique<LPFeedRules>(*this)),
      bfFeedRules_(std::make_unique<BoundsRules>(*this, BoundsRules::Rows::Feeds)),
      bfConstraintRules_(std::make_unique<BoundsRules>(*this, BoundsRules::Rows::Constraints)) {
    grdLPConstraints.setHandler(lpConstraintRules_.get());
    grdLPFeeds.setHandler(lpFeedRules_.get());
    grdFeeds.setHandler(bfFeedRules_.get());
    grdConstraints.setHandler(bfConstraintRules_.get());
    for (grid::Grid* g : {&grdLPConstraints, &grdLPFeeds, &grdFeeds, &grdConstraints})
        g->setDecimalComma([this] { return decimalComma(); });
}

OptimizerPresenter::~OptimizerPresenter() {
    cancel_ = true;
}

AnimalGroupClass& OptimizerPresenter::group() const {
    AnimalGroupClass* g = program_.simulation.currentGroup();
    if (g == nullptr) throw basic::VbError(basic::vberr::kInvalidProcedureCall, "frmOptimizer", "There is no current group.");
    return *g;
}

OptimizerPresenter::RowFeeds OptimizerPresenter::feedRecords() const {
    RowFeeds rows;
    for (const auto& feed : program_.simulation.FeedsCollection) rows.push_back(feed);
    return rows;
}

bool OptimizerPresenter::rowsAreTheFeeds(const RowFeeds& rows) const {
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    if (static_cast<int>(rows.size()) != feeds.count()) return false;
    for (int i = 1; i <= feeds.count(); ++i)
        if (rows[static_cast<size_t>(i - 1)].lock() != feeds.item(i)) return false;
    return true;
}

bool OptimizerPresenter::rowsCurrent(int tab) {
    if (rowsAreTheFeeds(tab == 0 ? lpRowFeeds_ : bfRowFeeds_)) return true;
    if (tab == 0) {
        StoreFactors();
        LPSetUp(true);
    } else {
        BFSetUp(true);
    }
    program_.prompts.messageBox("The simulation's feeds changed since this table was filled: it now lists every feed, "
                                "each with its own amounts. Check them, then try again.",
                                "Optimizer", ui::Buttons::OK, ui::Icon::Information);
    notify();
    return false;
}

OptimizerPresenter::KeptRation OptimizerPresenter::rationNow() const {
    KeptRation ration;
    const AnimalGroupClass& g = group();
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    for (int i = 1; i <= feeds.count() && i <= g.QtyFed.count(); ++i) ration.emplace_back(feeds.item(i), g.QtyFed.item(i));
    return ration;
}

void OptimizerPresenter::followFeeds(KeptRation& ration) const {
    KeptRation now = rationNow();
    for (auto& [feed, amount] : now) {
        const auto held = std::find_if(ration.begin(), ration.end(),
                                       [&](const auto& kept) { return kept.first.lock() == feed.lock(); });
        if (held != ration.end()) amount = held->second;
    }
    ration = std::move(now);
}

void OptimizerPresenter::putBack(const KeptRation& ration) {
    AnimalGroupClass& g = group();
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    for (const auto& [feed, amount] : ration) {
        const std::shared_ptr<FeedClass> record = feed.lock();
        if (record == nullptr) continue;
        for (int i = 1; i <= feeds.count() && i <= g.QtyFed.count(); ++i)
            if (feeds.item(i) == record) g.QtyFed.item(i) = amount;
    }
}

const std::string& OptimizerPresenter::currentGroupName() const {
    return program_.simulation.CurrentGroupName;
}

std::string OptimizerPresenter::runModel(const std::string& name) {
    return General::GroupOutputComputations(program_.simulation, program_.settings, engine_, name, "");
}

bool OptimizerPresenter::rationRuns() {
    // On a copy: a refused or failed run leaves the group's results as they were.
    Simulation copy = Optimization::ScratchSimulation(program_.simulation, currentGroupName());
    return General::GroupOutputComputations(copy, program_.settings, engine_, currentGroupName(), "") == "OK";
}

std::string OptimizerPresenter::fmt(double value, const char* pattern) const {
    return General::FormatValue(value, pattern, program_.settings);
}

bool OptimizerPresenter::readShown(std::string_view text, float& v) const {
    return grid::readTypedSingle(text, decimalComma(), v) == grid::TypedNumber::Number;
}

float OptimizerPresenter::number(const std::string& text) const {
    float v = 0;
    readShown(grid::numberBeforeUnit(text), v);
    return v;
}

float OptimizerPresenter::massFactor() const {
    return program_.simulation.MetricUnits ? 1.0f : static_cast<float>(kKgToPounds);
}

float OptimizerPresenter::basisFactor(int feed) const {
    if (program_.simulation.DryMatterBasis) return 1.0f;
    const float dm = program_.simulation.FeedsCollection.item(feed)->DM;
    return static_cast<float>(100.0 / dm);
}

std::string OptimizerPresenter::unitText() const {
    return program_.simulation.MetricUnits ? "kg/d" : "lb/d";
}

void OptimizerPresenter::refuseWhileRunning(grid::Grid& grid, bool& cancel) const {
    grid.refuse("The optimizer is running: its grids take no entry until the run ends or is cancelled.");
    cancel = true;
}

bool OptimizerPresenter::endEntries() {
    for (grid::Grid* g : {&grdLPConstraints, &grdLPFeeds, &grdFeeds, &grdConstraints})
        if (!g->endEntry()) return false;
    return true;
}

void OptimizerPresenter::setAmount(int feed, float amount) {
    group().QtyFed.item(feed) = amount;  // in place: the ration keeps the feed order
}

void OptimizerPresenter::setStatus(const std::string& text) {
    statusText_ = text;
    program_.shell.SetStatusBar("Optimizer", text);
}

void OptimizerPresenter::notify() {
    if (changed) changed();
}

void OptimizerPresenter::Trap(const std::exception& error, const std::string& procedure) {
    if (const auto* vb = dynamic_cast<const basic::VbError*>(&error))
        program_.errorTrap.UnrecoverableError(*vb, "frmOptimizer", procedure);
    else
        program_.errorTrap.UnrecoverableError(basic::vberr::kInternalError, error.what(), "frmOptimizer", procedure);
}

bool OptimizerPresenter::iterativeTabShown() const {
    return program_.settings.ShowIterativeOptimizer;
}

void OptimizerPresenter::refreshGroupNames() {
    groupNames_.clear();
    for (const auto& g : program_.simulation.AnimalGroupsCollection) groupNames_.push_back(g->Name);
}

OptimizerPresenter::KeptBound OptimizerPresenter::shownBound(int row, int col) const {
    KeptBound k;
    readShown(grdLPFeeds.text(row, col), k.shown);
    k.metric = program_.simulation.MetricUnits;
    k.dryMatter = program_.simulation.DryMatterBasis;
    return k;
}

void OptimizerPresenter::pinMixComponent(int row) {
    if (row < 1) return;
    if (static_cast<int>(lpBounds_.size()) < row) lpBounds_.resize(static_cast<size_t>(row));
    const KeptBound amount = rationAmount(row);
    for (int col : {2, 3}) {
        lpBounds_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)] = amount;
        grdLPFeeds.setText(row, col, boundText(row, col));
    }
}

void OptimizerPresenter::takeBound(int row, int col) {
    if (row < 1 || (col != 2 && col != 3)) return;
    if (static_cast<int>(lpBounds_.size()) < row) lpBounds_.resize(static_cast<size_t>(row));
    lpBounds_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)] = shownBound(row, col);
}

void OptimizerPresenter::takeTypedBound(int row, int col, float typed) {
    if (row < 1 || (col != 2 && col != 3)) return;
    if (static_cast<int>(lpBounds_.size()) < row) lpBounds_.resize(static_cast<size_t>(row));
    lpBounds_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)] =
        KeptBound{typed, program_.simulation.MetricUnits, program_.simulation.DryMatterBasis, true};
    grdLPFeeds.setText(row, col, boundText(row, col));
}

OptimizerPresenter::KeptBound OptimizerPresenter::keptBound(int row, int col) const {
    if (row >= 1 && row <= static_cast<int>(lpBounds_.size()))
        if (const auto& k = lpBounds_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)]) return *k;
    return shownBound(row, col);  // not taken yet
}

double OptimizerPresenter::boundNow(int row, int col) const {
    const KeptBound k = keptBound(row, col);
    const bool metric = program_.simulation.MetricUnits, dryMatter = program_.simulation.DryMatterBasis;
    double v = k.shown;
    if (k.metric != metric) v *= metric ? kPoundsToKg : kKgToPounds;
    if (k.dryMatter != dryMatter && v != 0) {
        const double dm = program_.simulation.FeedsCollection.item(row)->DM / 100.0;
        if (dryMatter) v *= dm;
        else v = dm > 0 ? v / dm : std::numeric_limits<double>::infinity();
    }
    return v;
}

std::string OptimizerPresenter::boundText(int row, int col) const {
    const double v = boundNow(row, col);
    if (!std::isfinite(v)) return "N/A";
    // One typed shows as typed while it is shown as it was typed; one converted, in the pattern.
    const KeptBound k = keptBound(row, col);
    const bool asTyped = k.typed && k.metric == program_.simulation.MetricUnits &&
                         k.dryMatter == program_.simulation.DryMatterBasis;
    return asTyped ? heldText(k.shown, "0.00") : fmt(v, "0.00");
}

float OptimizerPresenter::kgOf(const KeptBound& k, float dm) {
    float v = k.shown;
    if (!k.metric) v = static_cast<float>(v * kPoundsToKg);
    return v * (k.dryMatter ? 1.0f : dm / 100);
}

std::string OptimizerPresenter::heldText(float v, const char* pattern) const {
    const std::string text = General::FormatValue(v, pattern, program_.settings);
    float back = 0;
    return readShown(text, back) && back == v ? text : General::FormatValue(v, "", program_.settings);
}

std::array<float, 2> OptimizerPresenter::feedLimits(int feed) const {
    const float dm = program_.simulation.FeedsCollection.item(feed)->DM;
    return {kgOf(keptBound(feed, 2), dm), kgOf(keptBound(feed, 3), dm)};
}

std::string OptimizerPresenter::factorText(float factor) const {
    const std::string whole = fmt(factor * 100.0, "0") + "%";
    if (number(whole) / 100 == factor) return whole;
    return General::FormatValue(factor * 100.0f, "", program_.settings) + "%";
}

float OptimizerPresenter::factorOf(int row, int col) const {
    const grid::Grid& c = grdLPConstraints;
    return c.changed(row, col) ? number(c.text(row, col)) / 100
                               : filledFactors_[static_cast<size_t>(row)][static_cast<size_t>(col - 3)];
}

OptimizerPresenter::KeptBound OptimizerPresenter::rationAmount(int feed) const {
    return KeptBound{group().QtyFed.item(feed), true, true, false};
}

void OptimizerPresenter::fillSearchRow(int row) {
    const KeptBound amount = rationAmount(row);
    const KeptBound noStep{0, program_.simulation.MetricUnits, true, false};
    searchRanges_[static_cast<size_t>(row - 1)] = {amount, amount, noStep};
    grdFeeds.setText(row, 1, "N/A");
    showSearchRow(row);
}

void OptimizerPresenter::showSearchRow(int row) {
    const bool metric = program_.simulation.MetricUnits;
    for (int col = 2; col <= 4; ++col) {
        const KeptBound& k = searchRanges_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)];
        // A step keeps a second decimal when typed ("0.25").
        const char* pattern = col < 4 ? "0.00" : k.typed ? "0.0#" : "0.0";
        float now = k.shown;
        if (k.metric != metric) now = metric ? static_cast<float>(now * kPoundsToKg) : now * massFactor();
        grdFeeds.setText(row, col,
                         k.typed && k.metric == metric ? heldText(k.shown, pattern) : fmt(now, pattern));
    }
}

float OptimizerPresenter::searchKg(int row, int col) const {
    return kgOf(searchRanges_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 2)], 100);
}

std::array<std::string, 2> OptimizerPresenter::storedZeroTexts(int row) const {
    return {"100%", kLPRows[row].zeroUpper};
}

// ---- frame

void OptimizerPresenter::Form_Activate() {
    if (screenSetUp_) return;
    bfFirstSetUp_ = true;
    constraints_.clear();
    typedBounds_.clear();
    tab_ = 0;
    LPSetUp();
    screenSetUp_ = true;
}

void OptimizerPresenter::Form_Deactivate() {
    if (tab_ == 0 && screenSetUp_) StoreFactors();
    screenSetUp_ = false;
}

void OptimizerPresenter::refillShown() {
    if (running_ || !screenSetUp_ || program_.simulation.currentGroup() == nullptr) return;
    if (tab_ == 0) {
        StoreFactors();
        LPSetUp(true);
    } else {
        BFSetUp(true);
    }
}

void OptimizerPresenter::OptTabs_Click(int tab) {
    if (running_) return;
    // Each tab's set-up refills its grids: the tab left keeps the user while an entry is refused.
    if (!endEntries()) {
        notify();
        return;
    }
    if (tab == 1 && !iterativeTabShown()) tab = 0;
    // The Linear tab is set up afresh when it comes back: the factors it shows go into the group first.
    if (tab_ == 0 && tab != 0) StoreFactors();
    tab_ = tab;
    if (tab == 0)
        LPSetUp();
    else
        BFSetUp();
}

// ---- linear tab

void OptimizerPresenter::LPTabs_Click(int subTab) {
    // The grid the inner tab hides keeps the user while an entry in it is refused.
    grid::Grid& shown = lpSubTab_ == 0 ? grdLPFeeds : grdLPConstraints;
    if (subTab != lpSubTab_ && !shown.endEntry()) {
        notify();
        return;
    }
    lpSubTab_ = subTab;
}

void OptimizerPresenter::LPSetUp(bool keep) {
    if (program_.simulation.currentGroup() == nullptr) return;
    if (!keep) {
        resultIntake_.reset();
        sensitivity_ = 5;
    }
    refreshGroupNames();
    AnimalGroupClass& g = group();
    grid::Grid& c = grdLPConstraints;
    c.setRedraw(false);
    c.setRows(kLPGridRows);
    c.setCols(6);
    const char* headers[6] = {"Use?", "Variable", "Required", "Lower Factor", "Upper Factor", "Current"};
    for (int col = 0; col < 6; ++col) c.setText(0, col, headers[col]);
    c.setCellBold(0, 0, 0, 5, true);
    c.setColAlignment(0, 5, grid::Align::Centre);
    for (int row = kFirstLPRow; row <= kLastLPRow; ++row) {
        const LPRowInfo& r = kLPRows[row];
        const float low = g.*r.low, up = g.*r.up;
        // Stored zeros show their defaults: 100 % below, the row's own above.
        auto& filled = filledFactors_[static_cast<size_t>(row)];
        filled = {low == 0 && up == 0 ? 1.0f : low, up > 0 ? up : number(r.zeroUpper) / 100};
        c.setText(row, 1, r.variable);
        c.setText(row, 3, factorText(filled[0]));
        c.setText(row, 4, factorText(filled[1]));
        const bool outOfUse = c.text(row, 3) == kOutOfUseLow && c.text(row, 4) == kOutOfUseUp;
        c.setCellCheck(row, 0, outOfUse ? grid::Check::Unchecked : grid::Check::Checked);
    }
    if (c.checked(PefRow, 0) && c.checked(NDFRow, 0)) {
        c.setCellCheck(NDFRow, 0, grid::Check::Unchecked);
        c.setText(NDFRow, 3, kOutOfUseLow);
        c.setText(NDFRow, 4, kOutOfUseUp);
        filledFactors_[NDFRow] = {number(kOutOfUseLow) / 100, number(kOutOfUseUp) / 100};
    }
    for (int col : {1, 2, 5}) c.setCellReadOnly(kFirstLPRow, col, kLastLPRow, col, true);
    FillConstraintBalances();
    c.autoSize(0, 5, 200);

    // Kept bounds follow their feed from the last set-up: a feed removed, added, renamed or moved
    // meanwhile hands its bounds to no other, and a feed new to the list starts afresh. A feed
    // whose record has gone (another file's of the same name) takes the bounds of its name.
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    std::vector<std::array<std::optional<KeptBound>, 2>> kept(static_cast<size_t>(n));
    std::vector<std::string> names;
    std::vector<bool> taken(lpRowFeeds_.size(), false);
    const auto keptRow = [&](const std::shared_ptr<FeedClass>& feed) -> std::optional<size_t> {
        for (size_t r = 0; r < lpRowFeeds_.size(); ++r)
            if (lpRowFeeds_[r].lock() == feed) return r;
        for (size_t r = 0; r < lpRowFeeds_.size() && r < cachedFeedNames_.size(); ++r)
            if (!taken[r] && lpRowFeeds_[r].expired() && cachedFeedNames_[r] == feed->FeedName) return r;
        return std::nullopt;
    };
    for (int i = 1; i <= n; ++i) {
        names.push_back(feeds.item(i)->FeedName);
        const std::optional<size_t> from = keptRow(feeds.item(i));
        if (!from || *from >= lpBounds_.size()) continue;
        kept[static_cast<size_t>(i - 1)] = lpBounds_[*from];
        taken[*from] = true;
    }
    lpBounds_ = std::move(kept);
    cachedFeedNames_ = std::move(names);
    lpRowFeeds_ = feedRecords();
    grid::Grid& f = grdLPFeeds;
    f.setRedraw(false);
    f.setRows(n + 1);
    f.setCols(4);
    const std::string u = unitText();
    f.setText(0, 0, "Feed Name");
    f.setText(0, 1, "Value (" + u + ")");
    f.setText(0, 2, "Min (" + u + ")");
    f.setText(0, 3, "Max (" + u + ")");
    f.setCellBold(0, 0, 0, 3, true);
    f.setColAlignment(0, 3, grid::Align::Centre);
    for (int i = 1; i <= n; ++i) f.setText(i, 0, feeds.item(i)->FeedName);
    writeValueColumn();
    for (int i = 1; i <= n; ++i) {
        // A mix component is held at its present amount.
        if (isMixComponent(*feeds.item(i))) {
            pinMixComponent(i);
            continue;
        }
        for (int col : {2, 3}) {
            // A kept bound is shown in the units, basis and separator in force ("N/A" where the
            // basis cannot show it: an amount of dry matter of a feed without any, as fed).
            if (lpBounds_[static_cast<size_t>(i - 1)][static_cast<size_t>(col - 2)]) {
                f.setText(i, col, boundText(i, col));
                continue;
            }
            f.setText(i, col, fmt(col == 2 ? 0.0 : program_.simulation.MetricUnits ? 50.0 : 100.0, "0.00"));
            takeBound(i, col);
        }
    }
    f.setCellReadOnly(1, 1, n, 1, true);  // the ration's amounts, the program's
    f.autoSize(0, 3, 200);
    if (keep) {
        followFeeds(setUpRation_);
        followFeeds(lastRation_);
    } else {
        setUpRation_ = rationNow();
        lastRation_ = setUpRation_;
        freshLPSetUp_ = true;
        lpSubTab_ = 0;
    }
    c.recordFilled();
    f.recordFilled();
    c.setRedraw(true);
    f.setRedraw(true);
    notify();
}

void OptimizerPresenter::writeValueColumn() {
    const AnimalGroupClass& g = group();
    const int n = program_.simulation.FeedsCollection.count();
    for (int i = 1; i <= n && i < grdLPFeeds.rows(); ++i) {
        const double shown = static_cast<double>(g.QtyFed.item(i)) * basisFactor(i) * massFactor();
        grdLPFeeds.setText(i, 1, std::isfinite(shown) ? fmt(shown, "0.00") : std::string("N/A"));
    }
}

void OptimizerPresenter::optCurrentDiet_Click(bool currentDiet) {
    currentDiet_ = currentDiet;
    if (!currentDiet) currentDMI_ = false;  // a standard diet has no intake of its own
}

bool OptimizerPresenter::chooseGroup(const std::string& name) {
    if (running_ || name == currentGroupName()) return false;
    // The grids are refilled for the group chosen: an entry refused keeps the group, and the list
    // goes back to it.
    if (!endEntries()) {
        notify();
        return false;
    }
    if (runModel(name) == "Error") {
        program_.prompts.messageBox("An Optimizer cannot be run on this group since it hasn't not been assigned a ration.",
                                    "Error - No Ration Assigned", ui::Buttons::OK, ui::Icon::Information);
        notify();
        return false;
    }
    // The factors the Linear tab shows belong to the group it showed.
    if (tab_ == 0) StoreFactors();
    program_.simulation.CurrentGroupName = program_.simulation.findGroup(name)->Name;
    if (groupChanged) groupChanged();
    return true;
}

void OptimizerPresenter::cboLPAnimalGroup_Click(const std::string& name) {
    if (chooseGroup(name)) LPSetUp();
}

void OptimizerPresenter::StoreFactors(bool every) {
    if (program_.simulation.currentGroup() == nullptr || grdLPConstraints.rows() < kLPGridRows) return;
    AnimalGroupClass& g = group();
    const grid::Grid& c = grdLPConstraints;
    const auto changed = [&](int row) { return c.changed(row, 3) || c.changed(row, 4); };
    // A row is stored whole, so its other cell keeps what it showed; pef and NDF as one, as the rule
    // that shows NDF out of use beside pef in use no longer holds once pef is changed.
    const bool fibre = changed(PefRow) || changed(NDFRow);
    for (int row = kFirstLPRow; row <= kLastLPRow; ++row) {
        if (!every && !changed(row) && !(fibre && (row == PefRow || row == NDFRow))) continue;
        g.*kLPRows[row].low = factorOf(row, 3);
        g.*kLPRows[row].up = factorOf(row, 4);
    }
}

void OptimizerPresenter::FillConstraintBalances() {
    if (runModel(currentGroupName()) == "Error") {
        grid::Grid& c = grdLPConstraints;
        for (int row = kFirstLPRow; row <= kLastLPRow; ++row) c.setText(row, 2, "N/A"), c.setText(row, 5, "N/A");
        return;
    }
    writeConstraintBalances();
}

void OptimizerPresenter::writeConstraintBalances() {
    grid::Grid& c = grdLPConstraints;
    const AnimalGroupClass& g = group();
    const double u = massFactor();
    const std::string U = " " + unitText();
    const double intake = resultIntake_ ? *resultIntake_ : g.PredDMI;
    // In LPRow order.
    const std::string required[kLPGridRows] = {"",
                                      fmt(intake * u, "0.0") + U,
                                      fmt(element(g.MEReq_x, 0), "0") + " Mcal",
                                      fmt(element(g.MPReq_x, 0), "0") + " g/d",
                                      fmt(g.eNDFReq * u, "0.0") + U,
                                      fmt(g.NDFReq * u, "0.0") + U,
                                      fmt(g.Total_Bact_N_Req, "0") + " g/d",
                                      fmt(g.NSC_Bact_Pep_N_Req, "0") + " g/d",
                                      fmt(element(g.AAReq_x, 0), "0") + " g/d",
                                      fmt(element(g.AAReq_x, 1), "0") + " g/d",
                                      fmt(element(g.MinRequired_x, 0), "0") + " g/d",
                                      fmt(element(g.MinRequired_x, 1), "0") + " g/d"};
    const auto shares = currentShares();
    for (int row = kFirstLPRow; row <= kLastLPRow; ++row) {
        c.setText(row, 2, required[row]);
        const auto& share = shares[static_cast<size_t>(row)];
        c.setText(row, 5, share ? fmt(*share, "0") + "%" : std::string("N/A"));
    }
}

OptimizerPresenter::LPRowValues OptimizerPresenter::currentShares() const {
    const AnimalGroupClass& g = group();
    // Supply as a share of the requirement; a requirement of 0 has no share to show.
    const auto share = [&](double supply, double need) -> std::optional<double> {
        if (need == 0) return std::nullopt;
        const double v = supply / need * 100;
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    };
    // The amino acids and minerals show 0 % when nothing is required.
    const auto shareOrZero = [&](double supply, double need) { return need > 0 ? share(supply, need) : 0.0; };
    // In LPRow order.
    return {std::nullopt,
            share(g.TotalDMFed, resultIntake_ ? *resultIntake_ : g.PredDMI),
            share(element(g.MEAvail_x, 0), element(g.MEReq_x, 0)),
            share(element(g.MPAvail_x, 0), element(g.MPReq_x, 0)),
            share(g.eNDFSupp, g.eNDFReq),
            share(g.TotalNDF, g.NDFReq),
            g.perRuminalNBal * 100.0,
            g.perPeptideBal * 100.0,
            shareOrZero(element(g.AAA_x, 0), element(g.AAReq_x, 0)),
            shareOrZero(element(g.AAA_x, 1), element(g.AAReq_x, 1)),
            shareOrZero(element(g.MinSupplied_x, 0), element(g.MinRequired_x, 0)),
            shareOrZero(element(g.MinSupplied_x, 1), element(g.MinRequired_x, 1))};
}

std::string OptimizerPresenter::resultNotes(const Optimization::LinearResult& result) const {
    // Compared as shown, to a tenth of a per cent: a share shown at its factor is not outside it.
    const auto shown = [](double v) { return std::round(v * 10) / 10; };
    const auto shares = currentShares();
    std::string shortRows, overRows;
    for (int row = kFirstLPRow; row <= kLastLPRow; ++row) {
        const auto& share = shares[static_cast<size_t>(row)];
        if (!grdLPConstraints.checked(row, 0) || !share) continue;
        const auto add = [&](std::string& rows, int col, const char* factor) {
            if (!rows.empty()) rows += ", ";
            rows += std::string(kLPRows[row].variable) + " at " + fmt(*share, "0.0") + "% (" + factor + " factor " +
                    grdLPConstraints.text(row, col) + ")";
        };
        if (shown(*share) < number(grdLPConstraints.text(row, 3))) add(shortRows, 3, "lower");
        if (shown(*share) > number(grdLPConstraints.text(row, 4))) add(overRows, 4, "upper");
    }
    std::string misses;
    if (!shortRows.empty()) misses = "Still short: " + shortRows + ".";
    if (!overRows.empty()) misses += (misses.empty() ? "" : std::string(kCrLf)) + "Above the upper factor: " + overRows + ".";
    std::string text;
    if (!result.Settled) {
        text = std::string(kCrLf) + kCrLf + "The ration has not settled: after " + std::to_string(result.Iterations) +
               " re-solves the model still moved a feed by more than the sensitivity (" + std::to_string(sensitivity_) +
               "%), so the ration may miss the limits it was solved for.";
        if (misses.empty()) misses = "No requirement in use is outside its factors.";
    }
    if (!misses.empty()) text += std::string(kCrLf) + kCrLf + misses;
    return text;
}

void OptimizerPresenter::cmdLPReset_Click() {
    if (running_ || program_.simulation.currentGroup() == nullptr) return;
    // Every bound goes back, the one being typed as well.
    grdLPFeeds.cancelEdit();
    if (!rowsCurrent(0)) return;
    resultIntake_.reset();
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    putBack(setUpRation_);
    // The tab shows that ration as its set-up does: no run's Total, and the balances of the ration.
    grdLPFeeds.setRows(n + 1);
    writeValueColumn();
    FillConstraintBalances();
    for (int i = 1; i <= n && i < grdLPFeeds.rows(); ++i) {
        grdLPFeeds.setText(i, 0, feeds.item(i)->FeedName);
        if (isMixComponent(*feeds.item(i))) {
            pinMixComponent(i);
            continue;
        }
        grdLPFeeds.setText(i, 2, fmt(0.0, "0.00"));
        grdLPFeeds.setText(i, 3, fmt(program_.simulation.MetricUnits ? 50.0 : 100.0, "0.00"));
        takeBound(i, 2);
        takeBound(i, 3);
    }
    notify();
}

std::string OptimizerPresenter::ElapsedTimeText(float t) {
    if (t < 60) return "Elapsed Time :  " + secondsText(t) + " Seconds";
    if (t < 3600) {
        const int m = static_cast<int>(std::floor(t / 60));
        const int s = basic::CInt(t) % 60;
        return "Elapsed Time:  " + std::to_string(m) + " Minutes and " + std::to_string(s) + " Seconds";
    }
    const int h = static_cast<int>(std::floor(t / 3600));
    const int m = static_cast<int>(std::floor((t - 3600.0 * h) / 60));
    const int s = static_cast<int>(std::floor(t - 3600.0 * h - 60.0 * m));
    return "Elapsed Time:  " + std::to_string(h) + " Hours, " + std::to_string(m) + " Minutes and " +
           std::to_string(s) + " Seconds";
}

std::optional<BackgroundJob> OptimizerPresenter::cmdLPOptimize_Click() {
    if (running_ || program_.simulation.currentGroup() == nullptr) return std::nullopt;
    // The run reads what the grids show: an entry still open is ended first, and a refused one stops it.
    if (!grdLPConstraints.endEntry() || !grdLPFeeds.endEntry()) return std::nullopt;
    // The bounds are read row by row for the feed each row shows.
    if (!rowsCurrent(0)) return std::nullopt;
    setStatus("Running Optimizer...");
    const auto refuse = [&](const std::string& text, const std::string& title) {
        program_.prompts.messageBox(text, title, ui::Buttons::OK, ui::Icon::Information);
        setStatus("");
        return std::nullopt;
    };
    AnimalGroupClass& g = group();
    if (g.TotalDMFed == 0) return refuse("The optimizer requires the group to have a starting ration.", "Cannot Run Optimizer");
    if (!rationRuns()) return refuse("An Optimizer routine cannot be run on this group.", "Cannot Run Optimizer");

    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    grdLPFeeds.setRows(n + 1);
    StoreFactors(true);
    Optimization::LinearArguments a;
    a.Factors = Optimization::FactorsOf(g);
    for (int i = 1; i <= n; ++i) {
        const std::array<float, 2> limits = feedLimits(i);
        a.FeedMin.push_back(limits[0]);
        a.FeedMax.push_back(limits[1]);
        if (a.FeedMax.back() > 0 && !(feeds.item(i)->DM > 0))
            return refuse(Optimization::NoDryMatterMessage(*feeds.item(i)), "Cannot Run Optimizer");
    }
    a.CurrentDMI = currentDMI_;
    a.CurrentDiet = currentDiet_;
    a.SingleRun = singleRun_;
    a.Sensitivity = sensitivity_;
    // The run's text is only wanted on the clipboard.
    a.RunText = program_.settings.CopyLPMatrix && static_cast<bool>(setClipboard);
    if (program_.settings.CopyLPMatrix && setClipboard) setClipboard("");

    noteRunRecords();
    running_ = true;
    runningTab_ = 0;
    cancel_ = false;
    {
        std::lock_guard<std::mutex> lock(captionMutex_);
        caption_.clear();
    }
    started_ = std::chrono::steady_clock::now();
    auto optimizer = std::make_shared<Optimization::LinearOptimizer>(runStart_, program_.settings,
                                                                     currentGroupName());
    auto result = std::make_shared<Optimization::LinearResult>();
    notify();
    BackgroundJob job;
    job.work = [this, optimizer, result, a] {
        Optimization::LinearHooks hooks;
        hooks.cancel = &cancel_;
        hooks.progress = [this](const std::string& caption) {
            std::lock_guard<std::mutex> lock(captionMutex_);
            caption_ = caption;
        };
        try {
            *result = optimizer->Run(a, hooks);
        } catch (const std::exception& e) {
            result->outcome = Optimization::LinearOutcome::Failed;
            result->Msg = e.what();
        }
    };
    job.finish = [this, result] { finishLinear(*result); };
    return job;
}

void OptimizerPresenter::finishLinear(const Optimization::LinearResult& r) {
    const float seconds =
        static_cast<float>(std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    if (program_.settings.CopyLPMatrix && setClipboard && r.outcome != Optimization::LinearOutcome::Cancelled)
        setClipboard(r.LPMatrixText);
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    endRun();
    const bool open = runRecordsOpen();
    if (r.outcome == Optimization::LinearOutcome::Found)
        if (const std::string why = notAppliedReason(); !why.empty()) return tellNotApplied(why);
    if (r.outcome == Optimization::LinearOutcome::Found && static_cast<int>(r.Solution.size()) == n) {
        for (int i = 1; i <= n; ++i) setAmount(i, static_cast<float>(r.Solution[static_cast<size_t>(i - 1)]));
        writeValueColumn();
        runModel(currentGroupName());
        AnimalGroupClass& g = group();
        grdLPFeeds.setRows(n + 2);
        grdLPFeeds.setText(n + 1, 0, "Total");
        if (program_.simulation.DryMatterBasis) {
            grdLPFeeds.setText(n + 1, 1, fmt(g.TotalDMFed * massFactor(), "0.00"));
        } else {
            float total = 0;
            for (int i = 1; i <= n; ++i) {
                float v = 0;
                readShown(grdLPFeeds.text(i, 1), v);
                total += v;
            }
            grdLPFeeds.setText(n + 1, 1, fmt(total, "0.00"));
        }
        // The grid and the message read the same results: another run would read this one's back
        // from the record and could move a requirement.
        resultIntake_ = r.TargetDMI;
        writeConstraintBalances();
        setStatus("");
        notify();
        std::string found = std::string("Ration Found") + kCrLf + kCrLf + ElapsedTimeText(seconds);
        found += resultNotes(r);
        program_.prompts.messageBox(found, "Optimizer Successful", ui::Buttons::OK, ui::Icon::Information);
        if (g.AnimalType == "Lactating Dairy Cow") {
            const float v = g.TotalNFCinRation;
            const char* title = nullptr;
            const char* advice = nullptr;
            if (v < 0.36f) {
                title = "Warning - Total NFC Too Low";
                advice = "*  Consider increasing high NFC feeds in the diet.";
            } else if (v > 0.42f) {
                title = "Warning - Total NFC Too High";
                advice = "*  Consider increasing pef or NDF, or set upper limits on high NFC feeds.";
            }
            if (title != nullptr)
                program_.prompts.messageBox("The Total NFC in this group's ration is " + fmt(v * 100.0, "0") + "%." +
                                                kCrLf + kCrLf + "*  Total NFC should be between 36% and 42%" + kCrLf +
                                                kCrLf + advice,
                                            title, ui::Buttons::OK, ui::Icon::Critical);
        }
        lastRation_ = rationNow();
        freshLPSetUp_ = false;
        notify();
        return;
    }
    // No ration: the group's ration and results are as they were before the run.
    if (open) writeValueColumn();
    setStatus("");
    notify();
    if (r.outcome == Optimization::LinearOutcome::Cancelled) {
        program_.prompts.messageBox("Optimizer Cancelled.", "", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    const NoRationBox box = NoRationMessage(r.Msg);
    program_.prompts.messageBox(box.text, box.title, ui::Buttons::OK, ui::Icon::Information);
}

OptimizerPresenter::NoRationBox OptimizerPresenter::NoRationMessage(const std::string& msg) {
    NoRationBox box;
    box.title = msg == "No feasible solution" ? "No Feasible Solution"
                : msg == "Unlimited solution" ? "Unlimited Solution"
                                              : "No Solution Found";
    // The solver held a ration that meets every row, but none it could prove the cheapest.
    box.text = msg == "Optimal solution not confirmed"
                   ? "A ration meeting the specified constraints has been found, but it could not be proven "
                     "the least-cost one, so it has not been applied and the group keeps its ration."
                   : "No ration meeting the specified constraints has been found.";
    // Our own reasons say what to change; the solver's two outcomes speak for themselves.
    if (box.title == "No Solution Found" && !msg.empty()) box.text += std::string(kCrLf) + kCrLf + msg;
    return box;
}

void OptimizerPresenter::noteRunRecords() {
    const auto* g = program_.simulation.AnimalGroupsCollection.find(currentGroupName());
    runGroup_ = g ? *g : nullptr;
    runFeeds_.clear();
    for (const auto& feed : program_.simulation.FeedsCollection) runFeeds_.push_back(feed);
    runStart_ = Optimization::ScratchSimulation(program_.simulation, currentGroupName());
}

bool OptimizerPresenter::runRecordsOpen() const {
    const auto* g = program_.simulation.AnimalGroupsCollection.find(currentGroupName());
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    if (g == nullptr || runGroup_.lock() != *g || static_cast<int>(runFeeds_.size()) != feeds.count()) return false;
    for (int i = 1; i <= feeds.count(); ++i)
        if (runFeeds_[static_cast<size_t>(i - 1)].lock() != feeds.item(i)) return false;
    return true;
}

std::string OptimizerPresenter::notAppliedReason() const {
    if (!runRecordsOpen())
        return "The ration found was not applied: the group or the feed list it was found for changed while the "
               "optimizer worked.";
    const std::vector<std::string> changed =
        Optimization::ChangedRecords(runStart_, program_.simulation, currentGroupName());
    if (changed.empty()) return {};
    // A long list would outgrow the message box: the first few, and how many more.
    constexpr size_t kNamed = 4;
    const size_t named = changed.size() <= kNamed ? changed.size() : kNamed - 1;
    std::string list;
    for (size_t i = 0; i < named; ++i) {
        if (i > 0) list += i + 1 == changed.size() ? " and " : ", ";
        list += changed[i];
    }
    if (named < changed.size()) list += " and " + std::to_string(changed.size() - named) + " other records";
    return "The ration found was not applied: " + list + " changed while the optimizer worked.";
}

void OptimizerPresenter::tellNotApplied(const std::string& why) {
    setStatus("");
    notify();
    program_.prompts.messageBox(why, "Optimizer", ui::Buttons::OK, ui::Icon::Information);
}

void OptimizerPresenter::endRun() {
    running_ = false;
    std::lock_guard<std::mutex> lock(captionMutex_);
    caption_.clear();
}

void OptimizerPresenter::cmdCancel_Click() {
    if (running_) cancel_ = true;
}

std::string OptimizerPresenter::progressCaption() const {
    std::lock_guard<std::mutex> lock(captionMutex_);
    return caption_;
}

double OptimizerPresenter::progressFraction() const {
    return total_ > 0 ? std::min(1.0, static_cast<double>(done_.load()) / total_) : 0.0;
}

// ---- step-search tab

int OptimizerPresenter::searchThreadCount() const {
    return searchThreads > 0 ? searchThreads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void OptimizerPresenter::FillConstraintsList() {
    constraintList_.clear();
    for (const auto& e : Optimization::ConstraintVocabulary()) constraintList_.emplace_back(e.name);
    listRow_ = std::min(listRow_, static_cast<int>(constraintList_.size()) - 1);
}

void OptimizerPresenter::setConstraintListRow(int row) {
    listRow_ = row >= 0 && row < static_cast<int>(constraintList_.size()) ? row : -1;
}

std::string OptimizerPresenter::listedConstraint() const {
    return listRow_ >= 0 && listRow_ < static_cast<int>(constraintList_.size())
               ? constraintList_[static_cast<size_t>(listRow_)]
               : std::string();
}

void OptimizerPresenter::chooseListedConstraint() {
    DropOnConstraintGrid(listedConstraint());
}

void OptimizerPresenter::FillConstraintInfo(int index, const std::string& name, bool keepBounds) {
    BFConstraint& c = constraints_[static_cast<size_t>(index)];
    c.Name = name;
    std::string units;
    float value = 0;
    if (runModel(currentGroupName()) != "Error") {
        units = std::string(Optimization::ConstraintUnits(name));
        value = Optimization::ConstraintValue(group(), c);
    }
    c.Units = units;
    if (!keepBounds) {
        // Within 10 % of the present value either way: of a negative value (a balance, an
        // excess short of the requirement) 110 % is the lower bound.
        const auto a = static_cast<float>(value * 0.9), b = static_cast<float>(value * 1.1);
        c.Min = std::min(a, b);
        c.Max = std::max(a, b);
    }
    c.Final = "N/A";
}

void OptimizerPresenter::followGroupValues() {
    // The bounds the user typed stay; those the program filled follow the group's present value.
    for (int i = 0; i < numBFConstraints(); ++i) {
        const std::string name = constraints_[static_cast<size_t>(i)].Name;
        FillConstraintInfo(i, name, boundsTyped(name));
    }
}

void OptimizerPresenter::boundTyped(int row, int col, float typed) {
    BFConstraint& c = constraints_[static_cast<size_t>(row - 1)];
    (col == 2 ? c.Min : c.Max) = typed;
    typedBounds_[c.Name][static_cast<size_t>(col - 2)] = true;
    grdConstraints.setText(row, col, heldText(typed, "0.00"));
}

bool OptimizerPresenter::boundsTyped(const std::string& name) const {
    return typedBounds_.count(name) > 0;
}

void OptimizerPresenter::shadeConstraintGrid() {
    // Only the chosen rows' Min and Max are the user's: the rest is read-only (and shaded so, as the
    // Linear tab's cells the program writes are), so no white cell looks open to typing that is not.
    grid::Grid& c = grdConstraints;
    for (int row = 1; row < c.rows(); ++row)
        for (int col = 0; col < c.cols(); ++col)
            c.setCellReadOnly(row, col, row, col, row > numBFConstraints() || (col != 2 && col != 3));
}

void OptimizerPresenter::writeConstraintRow(int row) {
    const BFConstraint& c = constraints_[static_cast<size_t>(row - 1)];
    // A bound typed shows as typed; one filled, with two decimals (a run takes it whole).
    const auto typed = typedBounds_.find(c.Name);
    const auto bound = [&](float v, size_t k) {
        return typed != typedBounds_.end() && typed->second[k] ? heldText(v, "0.00") : fmt(v, "0.00");
    };
    grdConstraints.setText(row, 0, c.Name);
    grdConstraints.setText(row, 1, c.Units);
    grdConstraints.setText(row, 2, bound(c.Min, 0));
    grdConstraints.setText(row, 3, bound(c.Max, 1));
    grdConstraints.setText(row, 4, c.Final);
}

void OptimizerPresenter::BFSetUp(bool keep) {
    if (program_.simulation.currentGroup() == nullptr) return;
    refreshGroupNames();
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    const std::string u = unitText();
    grid::Grid& f = grdFeeds;
    // A refill keeps each feed's Value and its Min, Max and Step with the feed.
    std::vector<std::optional<std::pair<std::array<KeptBound, 3>, std::string>>> kept(static_cast<size_t>(n));
    if (keep) {
        for (int i = 1; i <= n; ++i)
            for (size_t r = 0; r < bfRowFeeds_.size() && r < searchRanges_.size(); ++r)
                if (bfRowFeeds_[r].lock() == feeds.item(i) && static_cast<int>(r) + 1 < f.rows())
                    kept[static_cast<size_t>(i - 1)] = {searchRanges_[r], f.text(static_cast<int>(r) + 1, 1)};
    }
    f.setRedraw(false);
    f.setRows(n + 1);
    f.setCols(5);
    f.setText(0, 0, "Feed Name");
    f.setText(0, 1, "Value (" + u + ")");
    f.setText(0, 2, "Min (" + u + ")");
    f.setText(0, 3, "Max (" + u + ")");
    f.setText(0, 4, "Step");
    f.setCellBold(0, 0, 0, 4, true);
    f.setColAlignment(0, 4, grid::Align::Centre);
    searchRanges_.assign(static_cast<size_t>(n), {});
    for (int i = 1; i <= n; ++i) {
        f.setText(i, 0, feeds.item(i)->FeedName);
        if (const auto& row = kept[static_cast<size_t>(i - 1)]) {
            searchRanges_[static_cast<size_t>(i - 1)] = row->first;
            f.setText(i, 1, row->second);
            showSearchRow(i);
        } else {
            fillSearchRow(i);
        }
    }
    bfRowFeeds_ = feedRecords();
    f.autoSize(0, 4, 200);
    f.recordFilled();

    // Bounds typed for another group (or another file's record of the group) mean nothing here.
    const auto* record = program_.simulation.AnimalGroupsCollection.find(currentGroupName());
    const std::shared_ptr<AnimalGroupClass> boundsGroup = record ? *record : nullptr;
    if (boundsGroup_.lock() != boundsGroup) typedBounds_.clear();
    boundsGroup_ = boundsGroup;
    grid::Grid& c = grdConstraints;
    c.setRedraw(false);
    const char* headers[5] = {"Variable", "Units", "Min", "Max", "Final"};
    c.setCols(5);
    for (int col = 0; col < 5; ++col) c.setText(0, col, headers[col]);
    c.setCellBold(0, 0, 0, 4, true);
    c.setColAlignment(0, 4, grid::Align::Centre);
    if (bfFirstSetUp_) {
        constraints_.clear();
        typedBounds_.clear();
        FillConstraintsList();
    } else if (!constraints_.empty()) {
        followGroupValues();
    } else {
        FillConstraintsList();
    }
    c.setRows(numBFConstraints() + 2);
    for (int row = 1; row <= numBFConstraints(); ++row) writeConstraintRow(row);
    for (int col = 0; col < 5; ++col) c.setText(numBFConstraints() + 1, col, "");
    shadeConstraintGrid();
    c.setColWidth(0, 3200);
    for (int col = 1; col < 5; ++col) c.setColWidth(col, 1300);
    if (keep)
        followFeeds(lastRation_);
    else
        lastRation_ = rationNow();
    // One evaluation timed on copies of the group, by as many threads as the search will use.
    benchMarkMs_ = Optimization::TimeEvaluation(program_.simulation, program_.settings, currentGroupName(),
                                                searchThreadCount());
    bfFirstSetUp_ = false;
    f.setRedraw(true);
    c.setRedraw(true);
    notify();
}

void OptimizerPresenter::cboAnimalGroup_Click(const std::string& name) {
    if (chooseGroup(name)) BFSetUp();
}

void OptimizerPresenter::DropOnConstraintGrid(const std::string& name) {
    auto it = std::find(constraintList_.begin(), constraintList_.end(), name);
    if (running_ || name.empty() || it == constraintList_.end()) return;
    // The row stays on the constraint it was on; where that one left, on the one after it.
    const int gone = static_cast<int>(it - constraintList_.begin());
    constraintList_.erase(it);
    if (gone < listRow_) --listRow_;
    listRow_ = std::min(listRow_, static_cast<int>(constraintList_.size()) - 1);
    constraints_.push_back(BFConstraint{});
    FillConstraintInfo(numBFConstraints() - 1, name);
    grdConstraints.setRows(numBFConstraints() + 2);
    writeConstraintRow(numBFConstraints());
    for (int col = 0; col < 5; ++col) grdConstraints.setText(numBFConstraints() + 1, col, "");
    shadeConstraintGrid();
    notify();
}

bool OptimizerPresenter::deleteOnConstraintGrid() {
    const int col = grdConstraints.col();
    if (col == 2 || col == 3) return false;
    DropOnConstraintList(grdConstraints.row());
    return true;
}

void OptimizerPresenter::DropOnConstraintList(int row) {
    if (running_ || row < 1 || row > numBFConstraints()) return;
    const std::string name = grdConstraints.text(row, 0);
    for (int r = row; r < grdConstraints.rows() - 1; ++r)
        for (int col = 0; col < 5; ++col) grdConstraints.setText(r, col, grdConstraints.text(r + 1, col));
    grdConstraints.setRows(grdConstraints.rows() - 1);
    constraintList_.push_back(name);
    auto it = std::find_if(constraints_.begin(), constraints_.end(), [&](const BFConstraint& c) { return c.Name == name; });
    if (it != constraints_.end()) constraints_.erase(it);
    typedBounds_.erase(name);  // chosen again, it starts from the group's value
    shadeConstraintGrid();
    notify();
}

std::optional<BackgroundJob> OptimizerPresenter::cmdOptimize_Click() {
    if (running_ || program_.simulation.currentGroup() == nullptr) return std::nullopt;
    // The search reads what the grids show: an entry still open is ended first, and a refused one stops it.
    if (!grdFeeds.endEntry() || !grdConstraints.endEntry()) return std::nullopt;
    // The ranges are read row by row for the feed each row shows.
    if (!rowsCurrent(1)) return std::nullopt;
    const auto tell = [&](const std::string& text, const std::string& title) {
        program_.prompts.messageBox(text, title, ui::Buttons::OK, ui::Icon::Information);
        notify();
        return std::nullopt;
    };
    if (!rationRuns()) return tell("An Optimizer routine cannot be run on this group.", "Cannot Run Optimizer");
    if (constraints_.empty()) return std::nullopt;

    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = feeds.count();
    std::vector<BFFeedRange> ranges;
    bool anyStep = false;
    // The amounts and bounds as held, never read back from the cells: a feed not ranged stays at
    // its own amount, not at the two decimals shown of it.
    for (int i = 1; i <= n && i < grdFeeds.rows() && i <= static_cast<int>(searchRanges_.size()); ++i) {
        BFFeedRange r;
        r.FeedName = grdFeeds.text(i, 0);
        r.Min = searchKg(i, 2), r.Max = searchKg(i, 3), r.Step = searchKg(i, 4);
        anyStep = anyStep || r.Step > 0;
        ranges.push_back(r);
    }
    if (!anyStep)
        return tell("You must have a non-zero step size for at least one feed to run an interative Optimizer.",
                    "Cannot Run Optimizer");
    // The copies the search runs on are the ones its ration is checked against when it ends.
    noteRunRecords();
    auto search = std::make_shared<Optimization::StepSearch>(runStart_, program_.settings, currentGroupName(), ranges,
                                                             constraints_);
    search->setPruning(true);
    if (const std::string problem = search->Check(); !problem.empty()) return tell(problem, "Cannot Run Optimizer");
    const int threads = searchThreadCount();
    // The estimate: one evaluation, timed with this many threads at work, times the evaluations
    // each thread makes.
    const double estimate = benchMarkMs_ * search->plan().NumEvaluations / threads;
    if (!std::isfinite(estimate))
        return tell("This search would take too long to estimate. Choose fewer feeds or larger steps.",
                    "Cannot Run Optimizer");
    const ui::Answer answer = program_.prompts.messageBox(
        "This Optimizer will take at most " + Optimization::EstimateText(estimate) + "." + kCrLf + kCrLf +
            "Continue?",
        "Begin Optimizer?", ui::Buttons::OKCancel, ui::Icon::None);
    if (answer != ui::Answer::OK) {
        notify();
        return std::nullopt;
    }
    searchStart_ = Optimization::RunStartFields::of(*runStart_.findGroup(currentGroupName()));
    running_ = true;
    runningTab_ = 1;
    cancel_ = false;
    done_ = 0;
    total_ = search->plan().NumEvaluations;
    // The line says a run is going: what the run before found no longer stands meanwhile.
    setStatus("Running Optimizer...");
    notify();
    auto result = std::make_shared<Optimization::SearchResult>();
    BackgroundJob job;
    job.work = [this, search, result, threads] { *result = search->Run(threads, &cancel_, &done_); };
    job.finish = [this, result] { finishSearch(*result); };
    return job;
}

void OptimizerPresenter::finishSearch(const Optimization::SearchResult& r) {
    endRun();
    total_ = 0;
    const int n = program_.simulation.FeedsCollection.count();
    if (r.outcome == Optimization::SearchOutcome::Found || r.outcome == Optimization::SearchOutcome::NotFound) {
        // Each ration of the ranges once, though the model may have run on it more than once.
        std::string status = "Step search: of " + fmt(static_cast<double>(r.rationsRun + r.rationsSkipped), "#,##0") +
                             " rations, " + fmt(static_cast<double>(r.rationsRun), "#,##0") + " run and " +
                             fmt(static_cast<double>(r.rationsSkipped), "#,##0") +
                             " skipped as costing more than the best found";
        if (r.outcome == Optimization::SearchOutcome::Found)
            status += "; the ration found costs " + fmt(r.BestCost, "#,##0.00") + " $/d per head";
        setStatus(status);
    } else {
        setStatus(r.outcome == Optimization::SearchOutcome::Cancelled ? "Optimizer Cancelled." : "");
    }
    switch (r.outcome) {
        case Optimization::SearchOutcome::Found: {
            if (const std::string why = notAppliedReason(); !why.empty()) return tellNotApplied(why);
            if (static_cast<int>(r.BestRation.size()) != n) break;
            for (int i = 1; i <= n; ++i) {
                setAmount(i, r.BestRation[static_cast<size_t>(i - 1)]);
                grdFeeds.setText(i, 1, fmt(r.BestRation[static_cast<size_t>(i - 1)] * massFactor(), "0.00"));
            }
            // The group's results are those of the evaluation that accepted the ration: the run starts
            // from the fields the search started each evaluation from, not from the last run's.
            searchStart_.restore(group());
            runModel(currentGroupName());
            for (int i = 0; i < numBFConstraints(); ++i) {
                const size_t k = static_cast<size_t>(i);
                constraints_[k].Final = k < r.BestValues.size() ? fmt(r.BestValues[k], "0.00") : std::string("N/A");
                writeConstraintRow(i + 1);
            }
            notify();
            return;
        }
        case Optimization::SearchOutcome::NotFound:
            notify();
            program_.prompts.messageBox("No ration meeting the specified constraints has been found.",
                                        "No Optimal Ration Found", ui::Buttons::OK, ui::Icon::Information);
            return;
        case Optimization::SearchOutcome::Cancelled:
            notify();
            program_.prompts.messageBox("Optimizer Cancelled.", "", ui::Buttons::OK, ui::Icon::Information);
            return;
        case Optimization::SearchOutcome::Failed:
            break;
    }
    notify();
    program_.prompts.messageBox(r.message.empty() ? "The optimizer could not run." : r.message, "Cannot Run Optimizer",
                                ui::Buttons::OK, ui::Icon::Information);
}

void OptimizerPresenter::cmdReset_Click() {
    if (running_ || program_.simulation.currentGroup() == nullptr) return;
    // Every Min, Max and Step typed into the table goes: only on the user's word.
    const ui::Answer answer = program_.prompts.messageBox(
        "Put the saved ration back? Every Min, Max and Step in the ration table will be replaced.", "Reset",
        ui::Buttons::YesNo, ui::Icon::Question, ui::DefaultButton::Second);
    if (answer != ui::Answer::Yes) return;
    grdFeeds.cancelEdit();  // the bound being typed goes back with the rest
    if (!rowsCurrent(1)) return;
    putBack(lastRation_);
    const FeedCollection& feeds = program_.simulation.FeedsCollection;
    const int n = std::min(feeds.count(), group().QtyFed.count());
    for (int i = 1; i <= n && i <= static_cast<int>(searchRanges_.size()); ++i) {
        grdFeeds.setText(i, 0, feeds.item(i)->FeedName);
        fillSearchRow(i);
    }
    // What a run found no longer stands; the bounds the program filled are those of the ration put back.
    followGroupValues();
    for (int row = 1; row <= numBFConstraints(); ++row) writeConstraintRow(row);
    setStatus("");
    notify();
}

}  // namespace vesk::optimizer_ui
