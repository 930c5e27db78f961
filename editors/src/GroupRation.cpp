// The ration page: the grid, its totals, its edits, the write-back into the group and the
// intake controls below it.

#include <algorithm>
#include <cmath>

#include "basic/NumberText.h"
#include "basic/VbError.h"
#include "editors/GroupRules.h"
#include "editors/GroupsScreen.h"
#include "grid/EntryRefusals.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

namespace {
constexpr const char* kNA = "N/A";
}

int GroupsScreen::feedRows() const {
    int n = 0;
    for (const auto& f : ctx_.simulation.FeedsCollection)
        if (!f->MixFeed) ++n;
    return n;
}

int GroupsScreen::mixRows() const {
    return ctx_.simulation.MixesCollection.count();
}

std::string GroupsScreen::unitText() const {
    return ctx_.simulation.MetricUnits ? "kg/d" : "lb/d";
}

std::string GroupsScreen::feedQuantityText(const FeedClass& feed, float q) const {
    const float f = ctx_.simulation.MetricUnits ? 1.0f : kLbPerKg;
    if (ctx_.simulation.DryMatterBasis) return General::FormatValue(q * f, "0.000", ctx_.settings);
    // A feed without dry matter has no as-fed amount.
    if (!(feed.DM > 0)) return kNA;
    return General::FormatValue(static_cast<float>(q * f / (feed.DM / 100.0)), "0.000", ctx_.settings);
}

std::string GroupsScreen::mixQuantityText(const MixClass& mix, const AnimalGroupClass& g) const {
    const float f = ctx_.simulation.MetricUnits ? 1.0f : kLbPerKg;
    float S = 0;
    for (const auto& c : mix.MixFeeds)
        if (const float* q = g.QtyFed.find(c->FeedName)) S += *q;
    if (ctx_.simulation.DryMatterBasis) return General::FormatValue(S * f, "0.000", ctx_.settings);
    double asFed = 0;
    for (const auto& c : mix.MixFeeds) {
        if (!(c->DM > 0)) return kNA;
        asFed += (c->MixPercent * S) / (c->DM / 100.0);
    }
    return General::FormatValue(static_cast<float>(f * asFed), "0.000", ctx_.settings);
}

std::optional<float> GroupsScreen::cellNumber(int row, int col) const {
    double v = 0;
    if (grid::readTypedNumber(grid::numberBeforeUnit(grid.text(row, col)), ctx_.settings.europe(), v) !=
        grid::TypedNumber::Number)
        return std::nullopt;
    return static_cast<float>(v);
}

float GroupsScreen::totalIntakeBox() const {
    return static_cast<float>(pages.controls.txtPredIntake.value().value_or(0));
}

std::string GroupsScreen::percentText(float percent) const {
    return General::FormatValue(percent, "0.00", ctx_.settings) + " %";
}

std::string GroupsScreen::percentText(float quantity, float total) const {
    return percentText(static_cast<float>(quantity / total * 100));
}

void GroupsScreen::FillRationInput(AnimalGroupClass& g) {
    Simulation& sim = ctx_.simulation;
    const int F = feedRows(), M = mixRows();
    grid.resize(F + M + 3);
    const std::string unit = unitText();
    grid.setRow(0, {"Feed Name", unit, "% Total"});
    grid::Grid& model = grid.model();
    model.setCellBold(0, 0, 0, 2, true);
    model.setFixedBackColour(grid::rgb(224, 224, 224));
    model.setEmptyAreaColour(grid::rgb(224, 224, 224));
    model.setScrollBars(grid::ScrollBars::Vertical);
    model.setColAlignment(0, 2, grid::Align::Centre);
    for (int r = 1; r <= F; ++r) {
        const FeedClass& feed = *sim.FeedsCollection.item(r);
        const float* q = g.QtyFed.find(feed.FeedName);
        grid.setRow(r, {feed.FeedName, feedQuantityText(feed, q ? *q : 0.0f), ""});
    }
    for (int r = F + 1; r <= F + M; ++r) {
        const MixClass& mix = *sim.MixesCollection.item(r - F);
        grid.setRow(r, {mix.MixName, mixQuantityText(mix, g), ""});
    }
    float total = 0;
    for (int r = 1; r <= F + M; ++r) total += cellNumber(r, 1).value_or(0);
    g.PredIntake = total;
    pages.controls.txtPredIntake.setText(General::FormatValue(total, "0.000", ctx_.settings) + " " + unit);
    for (int r = 1; r <= F + M; ++r) {
        const auto q = cellNumber(r, 1);
        grid.set(r, 2, g.PredIntake > 0 && q ? percentText(*q, g.PredIntake) : kNA);
    }
    grid.setRow(F + M + 2, {"Totals", General::FormatValue(total, "0.000", ctx_.settings),
                                                  g.PredIntake > 0 ? "100%" : kNA});
    // The blank row and the totals are the program's.
    model.setCellReadOnly(F + M + 1, 1, F + M + 2, 2, true);
    // Names as wide as the longest and three blanks; the numbers as their headers.
    model.autoSize(0, 2, 3 * 80);
    fitRationNames();
    model.recordFilled();
    model.setCurrent(1, 1);
    lblBasisLabel = sim.DryMatterBasis ? "Ration List (Dry Matter Basis)" : "Ration List (As-Fed Basis)";

    if (g.IntakeScalar == 0) g.IntakeScalar = 1;
    cboIntakeScalar = General::FormatValue(g.IntakeScalar * 100, "0", ctx_.settings) + "%";

    if (!StartUp) {
        RetrieveRation(g);
    } else {
        runCurrent("frmGroups.RetrieveRation");
        FillSummaryResults();
    }
    cmdComputeVisible = !ctx_.settings.RunCompOnChange;
    fillQuickPrint();
    ctx_.vp.setOrientation(0);
    if (ctx_.settings.PrinterDevice.empty()) {
        ctx_.settings.PrinterDevice = ctx_.vp.PrinterName();
    } else {
        try {
            ctx_.vp.setPrinterName(ctx_.settings.PrinterDevice);
        } catch (const basic::VbError&) {
            // The remembered printer is gone: forget it.
            ctx_.settings.PrinterDevice.clear();
            try {
                ctx_.vp.setPrinterName("");
            } catch (const basic::VbError&) {
            }
        }
    }
    DefiningMix = false;
    DecomposingMix = false;
}

void GroupsScreen::setRationRoom(double twips) {
    if (twips == rationRoom_) return;
    rationRoom_ = twips;
    grid::Grid& model = grid.model();
    if (model.cols() < 3) return;
    model.autoSize(0, 0, 3 * 80);
    fitRationNames();
}

// The name column is fixed and never scrolls: one wider than the room would push the quantities
// out of sight, where keys would still type into them. It keeps at least its heading's width.
void GroupsScreen::fitRationNames() {
    grid::Grid& model = grid.model();
    const double others = model.colWidth(1) + model.colWidth(2);
    if (rationRoom_ > 0 && model.colWidth(0) + others > rationRoom_) {
        const double heading = std::round(model.cellTextWidth(0, 0) + 2 * grid::Grid::kPadX + 3 * 80);
        model.setColWidth(0, std::max(heading, rationRoom_ - others));
    }
    // A name cut short shows its beginning.
    for (int r = 1; r < model.rows(); ++r) {
        const bool cut = model.cellTextWidth(r, 0) + 2 * grid::Grid::kPadX > model.colWidth(0);
        model.setCellAlignment(r, 0, r, 0, cut ? grid::Align::Left : grid::Align::Centre);
    }
}

void GroupsScreen::GetTotals() {
    const int F = feedRows(), M = mixRows();
    if (grid.rows() < F + M + 3) return;
    const float T = totalIntakeBox();
    float quantity = 0, percent = 0;
    for (int r = 1; r <= F + M; ++r) {
        quantity += cellNumber(r, 1).value_or(0);
        if (T > 0) percent += cellNumber(r, 2).value_or(0);
    }
    const int totals = F + M + 2;
    grid.set(totals, 1, General::FormatValue(quantity, "0.000", ctx_.settings));
    if (!(T > 0))
        grid.set(totals, 2, kNA);
    else if (percent == 100.0f)
        grid.set(totals, 2, "100%");
    else
        grid.set(totals, 2, General::FormatValue(percent, "0.0", ctx_.settings) + "%");
}

void GroupsScreen::RetrieveRation(AnimalGroupClass& g) {
    Simulation& sim = ctx_.simulation;
    const int F = feedRows(), M = mixRows();
    // The grid must show the feeds and mixes it is read against.
    if (grid.rows() < F + M + 3) return;
    const float gf = ctx_.simulation.MetricUnits ? 1.0f : static_cast<float>(kKgPerLb);
    const bool dmBasis = sim.DryMatterBasis;
    float total = 0;
    for (int r = 1; r <= F; ++r) {
        const std::string& key = grid.text(r, 0);
        float* entry = g.QtyFed.find(key);
        if (entry == nullptr) continue;
        const FeedClass* feed = sim.findFeed(key);
        const auto shown = cellNumber(r, 1);
        float amount;
        if (!grid.changed(r, 1)) {
            amount = *entry;  // only what was changed is written back
        } else if (!dmBasis && (feed == nullptr || !(feed->DM > 0))) {
            amount = 0;  // no dry matter, whatever the cell says
        } else if (!shown) {
            amount = *entry;  // not a number: the stored quantity stays
        } else {
            const double v = static_cast<double>(*shown) * gf;
            amount = static_cast<float>(dmBasis ? v : feed->DM / 100.0 * v);
        }
        *entry = amount;
        total += amount;
    }
    for (int r = F + 1; r <= F + M; ++r) {
        const MixClass& mix = *sim.MixesCollection.item(r - F);
        const auto shown = cellNumber(r, 1);
        const bool keep = !shown || !grid.changed(r, 1);
        const auto v = static_cast<float>(static_cast<double>(shown.value_or(0)) * gf);
        for (const auto& c : mix.MixFeeds) {
            float* entry = g.QtyFed.find(c->FeedName);
            if (entry == nullptr) continue;
            float amount;
            if (keep) {
                amount = *entry;
            } else if (dmBasis) {
                amount = c->MixPercent * v;
            } else {
                const float share = c->MixAFPercent * v;
                amount = c->DM > 0 ? static_cast<float>(c->DM / 100.0 * share) : 0.0f;
            }
            *entry = amount;
            total += amount;
        }
    }
    g.TotalDMFed = total;
    ctx_.settings.PrinterDevice = ctx_.vp.PrinterName();
    AnimalGroupClass* cur = current();
    if (cur != nullptr && ctx_.settings.RunCompOnChange && cur->TotalDMFed != 0) runCurrent("frmGroups.RetrieveRation");
    FillSummaryResults();
}

// ---- Grid events ----

bool GroupsScreen::grdRation_BeforeEdit(int row, int col) {
    const int F = feedRows(), M = mixRows();
    if (row < 1 || row > F + M || col < 1 || col > 2) return false;
    if (col == 2) {
        if (totalIntakeBox() == 0) return false;
        grid.set(row, 2, std::string(grid::numberBeforeUnit(grid.text(row, 2))));
    }
    return true;
}

bool GroupsScreen::grdRation_ValidateEdit(int /*row*/, int /*col*/, const std::string& typed) {
    double v = 0;
    const grid::TypedNumber read = grid::readTypedNumber(typed, ctx_.settings.europe(), v);
    const auto refuse = [&](const std::string& message) {
        ctx_.prompts.messageBox(message, "Error", ui::Buttons::OK, ui::Icon::Critical);
        return false;
    };
    if (grid::separatorFault(read)) return refuse(grid::separatorText(typed, read));
    if (read != grid::TypedNumber::Number) return refuse("You can only enter numbers and a decimal point.");
    if (v < 0) return refuse("This value cannot be negative.");
    if (ctx_.simulation.MetricUnits ? v > 100 : v > 220)
        return refuse(ctx_.simulation.MetricUnits ? "No more than 100 kg/d of a feed can be fed."
                                                  : "No more than 220 lb/d of a feed can be fed.");
    return true;
}

void GroupsScreen::grdRation_AfterEdit(int row, int col) {
    const float T = totalIntakeBox();
    if (col == 1) {
        const auto q = cellNumber(row, 1);
        grid.set(row, 2, T > 0 && q ? percentText(*q, T) : kNA);
    } else if (col == 2) {
        const float p = cellNumber(row, 2).value_or(0);
        // Both written in their columns' own formats, the typed share as well.
        grid.set(row, 1, General::FormatValue(static_cast<float>(p / 100 * T), "0.000", ctx_.settings));
        grid.set(row, 2, percentText(p));
    }
    GetTotals();
    if (AnimalGroupClass* g = current()) RetrieveRation(*g);
}

void GroupsScreen::grdRation_LeaveCell(int row, int col) {
    const int F = feedRows(), M = mixRows();
    if (row < 1 || row > F + M || row >= grid.rows()) return;
    const std::string text = grid.text(row, col);
    if (col == 1) {
        double v = 0;
        if (grid::readTypedNumber(text, ctx_.settings.europe(), v) == grid::TypedNumber::Number)
            grid.set(row, col, General::FormatValue(static_cast<float>(v), "0.000", ctx_.settings));
    } else if (col == 2) {
        if (text != kNA && (text.size() < 2 || text.substr(text.size() - 2) != " %"))
            grid.set(row, col, std::string(grid::numberBeforeUnit(text)) + " %");
    }
}

bool GroupsScreen::editCell(int row, int col, const std::string& typed) {
    grid::Grid& model = grid.model();
    if (model.row() != row || model.col() != col) {
        if (!model.moveTo(row, col)) return false;
    }
    if (!model.beginEdit()) return false;
    model.setEditText(typed);
    return model.commitEdit() == grid::Verdict::Accept;
}

// ---- Intake scalar ----

std::vector<std::string> GroupsScreen::intakeScalarEntries() {
    std::vector<std::string> out;
    for (int p = 5; p <= 200; p += 5) out.push_back(std::to_string(p) + "%");
    for (int p = 225; p <= 500; p += 25) out.push_back(std::to_string(p) + "%");
    for (int p = 600; p <= 1000; p += 100) out.push_back(std::to_string(p) + "%");
    return out;
}

void GroupsScreen::cboIntakeScalar_Focus() {
    if (const AnimalGroupClass* g = current())
        cboIntakeScalar = General::FormatValue(g->IntakeScalar * 100, "0", ctx_.settings) + "%";
}

bool GroupsScreen::cboIntakeScalar_KeyPress(char key) {
    AnimalGroupClass* g = current();
    if (g == nullptr) return false;
    if (cboIntakeScalar.find('%') != std::string::npos) cboIntakeScalar.clear();
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.' && key != 8 && key != 13 && key != 27) return false;
    if (key == 27) {
        cboIntakeScalar = basic::textForm(static_cast<float>(g->IntakeScalar * 100));
    } else if (key == 13) {
        cboIntakeScalar += "%";
        GetScalar();
    } else if (key == 8) {
        if (!cboIntakeScalar.empty()) cboIntakeScalar.pop_back();
    } else {
        cboIntakeScalar += key;
    }
    return true;
}

void GroupsScreen::cboIntakeScalar_Click(const std::string& entry) {
    cboIntakeScalar = entry;
    GetScalar();
}

void GroupsScreen::GetScalar() {
    AnimalGroupClass* g = current();
    if (g == nullptr || cboIntakeScalar.empty()) return;
    std::string text = cboIntakeScalar;
    if (g->IntakeScalar == 1 && text == "%") text = "100%";
    double number = 0;
    const grid::TypedNumber read =
        grid::readTypedNumber(text.substr(0, text.size() - 1), ctx_.settings.europe(), number);
    // A scalar that is no number, or not above 0, would wipe or corrupt the ration.
    if (read != grid::TypedNumber::Number || number > 32767 || basic::CLng(number) <= 0) {
        cboIntakeScalar_Focus();
        return;
    }
    const float newScalar = static_cast<float>(basic::CInt(number) / 100.0);
    if (g->IntakeScalar == 1) {
        g->IntakeScalar = newScalar;
    } else {
        const float old = g->IntakeScalar;
        g->IntakeScalar = 1;
        ImplementScalar(old, 1);
        g->IntakeScalar = newScalar;
    }
    float one = 1;
    ImplementScalar(one, g->IntakeScalar);
}

void GroupsScreen::ImplementScalar(float oldScalar, float newScalar) {
    AnimalGroupClass* g = current();
    if (g == nullptr || oldScalar == 0) return;
    const float factor = newScalar / oldScalar;
    // In place: the ration keeps the feeds' order.
    for (const auto& feed : ctx_.simulation.FeedsCollection)
        if (float* q = g->QtyFed.find(feed->FeedName)) *q = factor * *q;
    FillInputs(*g);
}

void GroupsScreen::cmdResetScalar_Click() {
    if (AnimalGroupClass* g = current()) g->IntakeScalar = 1;
    cboIntakeScalar = "100%";
}

// ---- Total Intake ----

void GroupsScreen::txtPredIntake_GotFocus() {
    AnimalGroupClass* g = current();
    if (g == nullptr || g->PredIntake != 0) return;
    const int F = feedRows(), M = mixRows();
    if (grid.rows() < F + M + 3) return;
    float S = 0;
    for (int r = 1; r <= F + M; ++r) S += cellNumber(r, 1).value_or(0);
    if (!(S > 0)) return;
    g->PredIntake = S;
    pages.controls.txtPredIntake.setText(General::FormatValue(S, "0.000", ctx_.settings) + " " + unitText());
    for (int r = 1; r <= F + M; ++r)
        if (const auto q = cellNumber(r, 1)) grid.set(r, 2, percentText(*q, S));
    grid.set(F + M + 2, 2, "100%");
}

void GroupsScreen::cmdResetIntake_Click() {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    const int F = feedRows(), M = mixRows();
    if (grid.rows() < F + M + 3) return;
    float S = 0;
    for (int r = 1; r <= F + M; ++r) S += cellNumber(r, 1).value_or(0);
    g->PredIntake = S;
    pages.controls.txtPredIntake.setText(General::FormatValue(S, "0.000", ctx_.settings) + " " + unitText());
    for (int r = 1; r <= F + M; ++r) {
        const auto q = cellNumber(r, 1);
        grid.set(r, 2, S > 0 && q ? percentText(*q, S) : kNA);
    }
    grid.set(F + M + 2, 1, General::FormatValue(S, "0.000", ctx_.settings));
    grid.set(F + M + 2, 2, S > 0 ? "100%" : kNA);
}

void GroupsScreen::txtPredIntake_LostFocus() {
    const AnimalGroupClass* g = current();
    if (g == nullptr) return;
    const auto T = pages.controls.txtPredIntake.value();
    // Passing through the box without changing it leaves the ration alone.
    if (!T || static_cast<float>(*T) == g->PredIntake) return;
    PredIntakeChanged();
}

void GroupsScreen::PredIntakeChanged() {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    const int F = feedRows(), M = mixRows();
    if (grid.rows() < F + M + 3) return;
    const float T = totalIntakeBox();
    if (!(T > 0)) {
        for (int r = 1; r <= F + M; ++r) grid.set(r, 2, kNA);
        grid.set(F + M + 2, 2, kNA);
        g->PredIntake = 0;
        return;
    }
    if (F + M >= 1 && grid.text(1, 2) != kNA) {
        for (int r = 1; r <= F + M; ++r) {
            if (grid.text(r, 2) == kNA) continue;
            const float p = cellNumber(r, 2).value_or(0);
            grid.set(r, 1, General::FormatValue(static_cast<float>(p / 100 * T), "0.000", ctx_.settings));
        }
        GetTotals();
        RetrieveRation(*g);
    } else {
        for (int r = 1; r <= F + M; ++r)
            if (const auto q = cellNumber(r, 1)) grid.set(r, 2, percentText(*q, T));
        GetTotals();
    }
    g->PredIntake = T;
}

void GroupsScreen::cmdEstIntake_Click() {
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    RetrieveRation(*g);
    runCurrent("frmGroups.cmdEstIntake");
    FillSummaryResults();
    const float D = ctx_.simulation.MetricUnits ? g->PredDMI : g->PredDMI * kLbPerKg;
    g->IntakeScalar = 1;
    const auto apply = [&] {
        pages.controls.txtPredIntake.setText(General::FormatValue(D, "0.000", ctx_.settings) + " " + unitText());
        PredIntakeChanged();
    };
    if (ctx_.simulation.DryMatterBasis) {
        apply();
    } else {
        RetrieveRation(*g);
        ctx_.simulation.DryMatterBasis = true;
        FillRationInput(*g);
        apply();
        RetrieveRation(*g);
        ctx_.simulation.DryMatterBasis = false;
        FillRationInput(*g);
    }
}

}  // namespace vesk::editors
