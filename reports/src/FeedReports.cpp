// The feed reports: the Feeds Summary of every feed's composition (landscape), the Mix Feeds
// report of the mixes a group is fed, and the group's Min/Vit feed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/ReportDocument.h"
#include "reports/DietReports.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/Helpers.h"
#include "simulation/Simulation.h"
#include "simulation/Units.h"

namespace vesk::reports::Report {

namespace {

using document::ReportDocument;
using enum document::CellSetting;

void cell(ReportDocument& vp, int row, int col, const std::string& text) {
    vp.TableCell(CellText, row, col) = text;
}

void boldParagraph(ReportDocument& vp, const std::string& text) {
    vp.setFontBold(true);
    vp.AddParagraph(text);
    vp.setFontBold(false);
}

// ---- Feeds Summary ----

// A value column of the feeds tables: its header and the feed's value as printed.
struct FeedColumn {
    std::string header;
    std::function<std::string(int position, const FeedClass& feed)> text;
};

// A table of one row per feed under `headerRows` header rows, repeated on every page it
// continues on; the headers are written by the caller's setHeaders after the size is set. Its
// columns are as wide as what they print, in the body size or as much smaller as the page needs.
void feedTable(ReportContext& ctx, ReportDocument& vp, int headerRows, const std::vector<FeedColumn>& columns,
               const std::function<void()>& setHeaders) {
    const auto& feeds = ctx.simulation.FeedsCollection;
    const int cols = static_cast<int>(columns.size()) + 1;
    const int rows = feeds.count() + headerRows;
    startTable(vp, cols, rows, 7);
    vp.setTableHeaderRows(headerRows);
    setHeaders();
    for (int i = 1; i <= feeds.count(); ++i) {
        const FeedClass& feed = *feeds.item(i);
        const int row = i + headerRows;
        cell(vp, row, 1, feed.FeedName);
        for (int c = 2; c <= cols; ++c) cell(vp, row, c, columns[static_cast<size_t>(c - 2)].text(i, feed));
    }
    vp.TableCell(CellAlign, 1, 1, rows, cols) = 7;
    vp.setFontSize(ctx.settings.BodyFontSize);
    fitColumnsToTexts(vp, kColumnAir, headerRows);
    vp.EndTable();
}

// Headers of a one-header-row table: "Feed Name" and the columns' own.
std::function<void()> singleHeaderRow(ReportDocument& vp, const std::vector<FeedColumn>& columns) {
    return [&vp, &columns] {
        cell(vp, 1, 1, "Feed Name");
        for (size_t c = 0; c < columns.size(); ++c) cell(vp, 1, static_cast<int>(c) + 2, columns[c].header);
    };
}

FeedColumn fieldColumn(std::string header, float FeedClass::*field, const ProgramSettings& settings,
                       std::string_view format = "0.00") {
    return {std::move(header), [field, &settings, format](int, const FeedClass& f) {
                return General::FormatValue(f.*field, format, settings);
            }};
}

void sectionTitle(const ReportContext& ctx, ReportDocument& vp, const std::string& title) {
    vp.setFontSize(ctx.settings.BodyFontSize);
    boldParagraph(vp, title);
    vp.AddParagraph("\r\n\r\n");
}

void generalCharacteristics(ReportContext& ctx, ReportDocument& vp) {
    const ProgramSettings& s = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    boldParagraph(vp, "General Characteristics");
    vp.AddParagraph("\r\n\r\n");

    const double ton = metric ? 1.0 : 0.90718;
    const std::vector<FeedColumn> columns{
        {"Category", [](int, const FeedClass& f) { return f.Category; }},
        {"IFN", [](int, const FeedClass& f) { return f.IntRefNum; }},
        {metric ? "Cost ($/Metric Ton)" : "Cost ($/English Ton)",
         [&s, ton](int, const FeedClass& f) {
             return "$" + General::FormatValue(static_cast<float>(f.Cost * ton), "0.00", s);
         }},
        fieldColumn("Conc. (%DM)", &FeedClass::Conc, s),
        fieldColumn("Forage (%DM)", &FeedClass::Forage, s),
        fieldColumn("DM (%AF)", &FeedClass::DM, s),
        fieldColumn("NDF (%DM)", &FeedClass::NDF, s),
        fieldColumn("peNDF (%NDF)", &FeedClass::eNDF, s),
        fieldColumn("Lignin (%NDF)", &FeedClass::Lignin, s),
        fieldColumn("Fat (%DM)", &FeedClass::Fat, s),
        fieldColumn("Ash (%DM)", &FeedClass::Ash, s),
        fieldColumn("Starch (%NFC)", &FeedClass::Starch, s),
    };
    feedTable(ctx, vp, 1, columns, singleHeaderRow(vp, columns));
}

void energyAndProtein(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp) {
    const ProgramSettings& s = ctx.settings;
    sectionTitle(ctx, vp, "Energy and Protein Values");

    const bool calories = ctx.simulation.CalorieUnits;
    const float energy = energyFactor(calories);
    const std::string unit = calories ? " (Mcal/kg)" : " (MJ/kg)";
    const std::string energyFormat = ctx.EnergyFormat;
    const bool levelOne = ctx.simulation.LevelOneSolution;
    const auto energyColumn = [&](const std::string& name, const basic::BoundedArray<float>& values) {
        return FeedColumn{name + unit, [&values, &s, energy, energyFormat](int i, const FeedClass&) {
                              return General::FormatValue(times(resultAt(values, i), energy), energyFormat, s);
                          }};
    };
    const std::vector<FeedColumn> columns{
        fieldColumn("CP (%DM)", &FeedClass::CP, s),
        {"TDN (%DM)",
         [&g, &s, levelOne](int i, const FeedClass&) {
             if (levelOne) return General::FormatValue(resultAt(g.DiscTDN_x, i), "0.00", s);
             return General::FormatValue(times(resultAt(g.Frac_TDN_App_x, i), 100), "0", s) + "%";
         }},
        {"DIP (%CP)",
         [&g, &s](int i, const FeedClass&) {
             return General::FormatValue(times(resultAt(g.DIP_x, i), 100), "0.00", s);
         }},
        fieldColumn("UIP-1X (%DM)", &FeedClass::UIP1X, s),
        fieldColumn("UIP-3X (%DM)", &FeedClass::UIP3X, s),
        energyColumn("ME", g.MEng_Conc_x),
        energyColumn("NEl", g.NEl_Conc_x),
        energyColumn("NEm", g.NEm_Conc_x),
        energyColumn("NEg", g.NEg_Conc_x),
        fieldColumn("Sol-P (%CP)", &FeedClass::SolP, s),
        fieldColumn("NPN (%Sol-P)", &FeedClass::NPN, s),
        fieldColumn("NDFIP (%CP)", &FeedClass::NDFIP, s),
        fieldColumn("ADFIP (%CP)", &FeedClass::ADFIP, s),
    };
    feedTable(ctx, vp, 1, columns, singleHeaderRow(vp, columns));
}

void degradationRates(ReportContext& ctx, ReportDocument& vp) {
    const ProgramSettings& s = ctx.settings;
    sectionTitle(ctx, vp, "Degradation Rates and Intestinal Digestibilities");

    const std::vector<FeedColumn> columns{
        fieldColumn("A", &FeedClass::CHO_A, s),
        fieldColumn("B1", &FeedClass::CHO_B1, s),
        fieldColumn("B2", &FeedClass::CHO_B2, s),
        fieldColumn("B1", &FeedClass::Protein_B1, s),
        fieldColumn("B2", &FeedClass::Protein_B2, s),
        fieldColumn("B3", &FeedClass::Protein_B3, s),
        fieldColumn("A", &FeedClass::ID_CHO_A, s),
        fieldColumn("B1", &FeedClass::ID_CHO_B1, s),
        fieldColumn("B2", &FeedClass::ID_CHO_B2, s),
        fieldColumn("A", &FeedClass::ID_Protein_A, s),
        fieldColumn("B1", &FeedClass::ID_Protein_B1, s),
        fieldColumn("B2", &FeedClass::ID_Protein_B2, s),
        fieldColumn("B3", &FeedClass::ID_Protein_B3, s),
        fieldColumn("Fat (%)", &FeedClass::ID_Fat, s),
        fieldColumn("Ash (%)", &FeedClass::ID_Ash, s),
    };
    feedTable(ctx, vp, 3, columns, [&vp, &columns] {
        const auto spanned = [&vp](int row, int col, const char* text, int span) {
            if (text != nullptr) cell(vp, row, col, text);
            vp.TableCell(CellColSpan, row, col) = span;
        };
        cell(vp, 1, 1, "Feed Name");
        spanned(1, 2, "Degradation Rates (%/hr)", 6);
        spanned(2, 2, "Carbohydrate", 3);
        spanned(2, 5, "Protein", 3);
        spanned(1, 8, "Intestinal Digestibilities (%)", 9);
        spanned(2, 8, "Carbohydrate", 3);
        spanned(2, 11, "Protein", 4);
        spanned(2, 15, nullptr, 2);
        for (size_t c = 0; c < columns.size(); ++c) cell(vp, 3, static_cast<int>(c) + 2, columns[c].header);
    });
}

// The seventeen minerals and vitamins in the tables' column order, with their bioavailabilities.
struct Nutrient {
    const char* header;
    float FeedClass::*content;
    float FeedClass::*bio;
};
constexpr Nutrient kNutrients[] = {
    {"Ca", &FeedClass::Ca, &FeedClass::CaBio},       {"P", &FeedClass::P, &FeedClass::PBio},
    {"Mg", &FeedClass::Mg, &FeedClass::MgBio},       {"Cl", &FeedClass::Cl, &FeedClass::ClBio},
    {"K", &FeedClass::K, &FeedClass::KBio},          {"Na", &FeedClass::Na, &FeedClass::NaBio},
    {"S", &FeedClass::s, &FeedClass::SBio},          {"Co", &FeedClass::Co, &FeedClass::CoBio},
    {"Cu", &FeedClass::Cu, &FeedClass::CuBio},       {"I", &FeedClass::i, &FeedClass::IBio},
    {"Fe", &FeedClass::Fe, &FeedClass::FeBio},       {"Mn", &FeedClass::Mn, &FeedClass::MnBio},
    {"Se", &FeedClass::Se, &FeedClass::SeBio},       {"Zn", &FeedClass::Zn, &FeedClass::ZnBio},
    {"Vit-A", &FeedClass::VitA, &FeedClass::VitABio}, {"Vit-D", &FeedClass::VitD, &FeedClass::VitDBio},
    {"Vit-E", &FeedClass::VitE, &FeedClass::VitEBio},
};

std::vector<FeedColumn> nutrientColumns(const ProgramSettings& s, bool bioavailability) {
    std::vector<FeedColumn> columns;
    for (const Nutrient& n : kNutrients)
        columns.push_back(fieldColumn(n.header, bioavailability ? n.bio : n.content, s));
    return columns;
}

void mineralsAndVitamins(ReportContext& ctx, ReportDocument& vp) {
    vp.AddParagraph(lineBreaks(5));
    CheckSpace(ctx, vp, ctx.simulation.FeedsCollection.count() + 8, nullptr, true);
    sectionTitle(ctx, vp, "Minerals and Vitamins");
    const std::vector<FeedColumn> columns = nutrientColumns(ctx.settings, false);
    feedTable(ctx, vp, 2, columns, [&vp, &columns] {
        cell(vp, 1, 1, "Feed Name");
        const auto unitOver = [&vp](int col, const char* text, int span) {
            cell(vp, 2, col, text);
            if (span > 1) vp.TableCell(CellColSpan, 2, col) = span;
        };
        for (int c = 2; c <= 8; ++c) cell(vp, 1, c, columns[static_cast<size_t>(c - 2)].header);
        unitOver(2, "(%)", 7);
        for (int c = 9; c <= 15; ++c) cell(vp, 1, c, columns[static_cast<size_t>(c - 2)].header);
        unitOver(9, "(mg/kg)", 7);
        cell(vp, 1, 16, "Vit-A");
        cell(vp, 1, 17, "Vit-D");
        unitOver(16, "(1000 IU/kg)", 2);
        cell(vp, 1, 18, "Vit-E");
        unitOver(18, "(IU/kg)", 1);
    });
}

void bioavailabilities(ReportContext& ctx, ReportDocument& vp) {
    vp.NewPage();
    sectionTitle(ctx, vp, "Mineral and Vitamin Bio-Availabilities");
    const std::vector<FeedColumn> columns = nutrientColumns(ctx.settings, true);
    feedTable(ctx, vp, 1, columns, singleHeaderRow(vp, columns));
    vp.AddParagraph(lineBreaks(3));
}

// The Feeds Summary's turn to landscape: a still empty portrait document restarts in
// landscape, a written page is followed by a landscape one, and the top of a later page keeps
// its orientation.
void turnFeedsSummaryToLandscape(ReportContext& ctx, ReportDocument& vp) {
    if (vp.PageCount() == 1 && vp.CurrentY() == vp.MarginTop()) {
        if (ctx.SavedOrientation != 0) return;
        vp.DiscardDocument();
        vp.setOrientation(1);
        vp.StartDocument();
    } else if (vp.CurrentY() > vp.MarginTop()) {
        vp.setOrientation(1);
        vp.NewPage();
    }
}

// ---- Mix Feeds report ----

struct ComponentRow {
    const FeedClass* feed = nullptr;
    int position = 0;
    float dm = 0;
    std::optional<float> asFed;
    std::optional<float> dietShare;
    float costPerAnimal = 0;
    std::optional<float> mixShare, per1000, costPerTon;
};

// The 1-based position of the first feed of that exact name; 0 when there is none.
int feedPosition(const Simulation& sim, const std::string& name) {
    for (int i = 1; i <= sim.FeedsCollection.count(); ++i)
        if (sim.FeedsCollection.item(i)->FeedName == name) return i;
    return 0;
}

// a + b held as a Single; undefined when either is.
std::optional<float> plus(std::optional<float> a, std::optional<float> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

std::optional<float> scaled(std::optional<float> v, double factor) {
    if (!v) return std::nullopt;
    return static_cast<float>(static_cast<double>(*v) * factor);
}

struct MixUnits {
    std::string weight;  // "kg" or "lb"
    float quantity;      // kg to the weight unit
    float amount;        // 1000 kg of mix to 2000 lb
    float perTon;        // $ per 1000 kg to $ per 2000 lb
    std::string vitaminEnd;
    float vitamin;  // per kg to per lb
    std::string energyUnit;
    float energy;
};

MixUnits mixUnits(const Simulation& sim) {
    const bool metric = sim.MetricUnits;
    MixUnits u;
    u.weight = metric ? "kg" : "lb";
    u.quantity = massFactor(metric);
    u.amount = metric ? 1.0f : 2.0f;
    u.perTon = metric ? 1.0f : static_cast<float>(2000.0 / (units::kPoundsPerKilogram * 1000.0));
    u.vitaminEnd = metric ? "/kg)" : "/lb)";
    u.vitamin = metric ? 1.0f : static_cast<float>(1.0 / units::kPoundsPerKilogram);
    u.energyUnit = std::string(sim.CalorieUnits ? " (Mcal/" : " (MJ/") + (metric ? "kg)" : "lb)");
    double energy = sim.CalorieUnits ? 1.0 : units::kMegajoulesPerMegacalorie;
    if (!metric) energy /= units::kPoundsPerKilogram;
    u.energy = static_cast<float>(energy);
    return u;
}

void mixIngredients(ReportContext& ctx, const MixClass& mix, ReportDocument& vp, const std::vector<ComponentRow>& rows,
                    const MixUnits& u) {
    const ProgramSettings& s = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    // The first of the longest names in the mix's own order, whatever the printed order.
    std::string longest = mix.MixFeeds.item(1)->FeedName;
    for (const auto& component : mix.MixFeeds)
        if (characterCount(component->FeedName) > characterCount(longest)) longest = component->FeedName;
    const std::vector<std::string> samples{longest + blanks(6),
                                           u.weight + " DM     ",
                                           u.weight + " AF     ",
                                           "% of Diet      ",
                                           "$/cow    ",
                                           "% of Mix      ",
                                           metric ? "per 1000 kg       " : "per 2000 lb      ",
                                           " $/ton *     "};
    CheckSpace(ctx, vp, 0, &samples, false);

    const int n = static_cast<int>(rows.size());
    startTable(vp, 8, n + 2, 7);
    vp.setTableHeaderRows(1);
    const char* const headers[] = {"Feed Name", "", "", "% of Diet\r\n(DM)", "$/cow", "% of Mix\r\n(As-Fed)", "",
                                   " $/ton *"};
    for (int c = 1; c <= 8; ++c) cell(vp, 1, c, headers[c - 1]);
    cell(vp, 1, 2, u.weight + " DM");
    cell(vp, 1, 3, u.weight + " AF");
    cell(vp, 1, 7, metric ? "kg AF\r\n(per 1000 kg)" : "lb AF\r\n(per 2000 lb)");

    const auto number = [&](std::optional<float> v, const char* format) { return valueText(ctx, v, format, ""); };
    const auto percent = [&](std::optional<float> v) { return valueText(ctx, scaled(v, 100), "0.00", "%"); };
    const auto money = [&](std::optional<float> v) { return v ? "$ " + General::FormatValue(*v, "0.00", s) : "N/A"; };
    float dm = 0, perAnimal = 0;
    std::optional<float> asFed = 0.0f, dietShare = 0.0f, per1000 = 0.0f, perTon = 0.0f;
    int row = 2;
    for (const auto& r : rows) {
        cell(vp, row, 1, r.feed->FeedName);
        cell(vp, row, 2, number(scaled(r.dm, u.quantity), "0.000"));
        cell(vp, row, 3, number(scaled(r.asFed, u.quantity), "0.000"));
        cell(vp, row, 4, percent(r.dietShare));
        cell(vp, row, 5, money(r.costPerAnimal));
        cell(vp, row, 6, percent(r.mixShare));
        cell(vp, row, 7, number(scaled(r.per1000, u.amount), "0.00"));
        cell(vp, row, 8, money(scaled(r.costPerTon, u.perTon)));
        dm += r.dm;
        asFed = plus(asFed, r.asFed);
        dietShare = plus(dietShare, r.dietShare);
        perAnimal += r.costPerAnimal;
        per1000 = plus(per1000, r.per1000);
        perTon = plus(perTon, r.costPerTon);
        ++row;
    }
    vp.TableCell(CellAlign, 1, 1, n + 2, 8) = 7;
    setColumnWidths(vp, samples);
    cell(vp, row, 1, "Total Mix");
    cell(vp, row, 2, number(scaled(dm, u.quantity), "0.000"));
    cell(vp, row, 3, number(scaled(asFed, u.quantity), "0.000"));
    cell(vp, row, 4, percent(dietShare));
    cell(vp, row, 5, money(perAnimal));
    cell(vp, row, 6, "100.00%");
    cell(vp, row, 7, number(scaled(per1000, u.amount), "0.000"));
    cell(vp, row, 8, money(scaled(perTon, u.perTon)));
    vp.EndTable();
}

void mixSummary(ReportContext& ctx, const AnimalGroupClass& g, ReportDocument& vp,
                const std::vector<ComponentRow>& rows, float mixDM, const MixUnits& u) {
    const ProgramSettings& s = ctx.settings;
    const bool levelOne = ctx.simulation.LevelOneSolution;
    // Means of the components weighted by the dry matter each is fed, summed in row order.
    const auto mean = [&](auto value) {
        float sum = 0;
        for (const auto& r : rows) sum += r.dm / mixDM * value(r);
        return sum;
    };
    const auto field = [&](float FeedClass::*f) { return mean([f](const ComponentRow& r) { return r.feed->*f; }); };
    const auto result = [&](const basic::BoundedArray<float>& a) {
        return mean([&a](const ComponentRow& r) { return resultAt(a, r.position); });
    };
    const auto fixed = [&](float v) { return General::FormatValue(v, "0.00", s); };

    std::optional<float> tdn, nfc;
    float nfcSum = 0;
    for (const auto& r : rows) nfcSum += resultAt(g.NFC_x, r.position);
    nfc = percentOf(nfcSum, static_cast<double>(mixDM) * 1000.0);
    if (levelOne) {
        // Level One holds each feed's TDN as a percentage of its dry matter: its weighted mean.
        tdn = result(g.DiscTDN_x);
    } else {
        float tdnSum = 0;
        for (const auto& r : rows) tdnSum += resultAt(g.TDN_True_x, r.position);
        tdn = percentOf(tdnSum, static_cast<double>(mixDM) * 1000.0);
    }

    const std::vector<std::string> samples(4, "Soluble Protein (%CP) : xx.xx" + blanks(10));
    CheckSpace(ctx, vp, 0, &samples, false);
    startTable(vp, 4, 9);
    const auto energyLine = [&](const char* name, const basic::BoundedArray<float>& a) {
        return std::string(name) + u.energyUnit + " :  " + fixed(times(result(a), u.energy));
    };
    const auto vitaminLine = [&](const char* name, float FeedClass::*f) {
        return std::string(name) + u.vitaminEnd + " :  " + fixed(times(field(f), u.vitamin));
    };
    const std::string column1[] = {"Dry Matter (%) :  " + fixed(field(&FeedClass::DM)),
                                   "Crude Protein (%DM) :  " + fixed(field(&FeedClass::CP)),
                                   "Soluble Protein (%CP) :  " + fixed(field(&FeedClass::SolP)),
                                   energyLine("NEl ", g.NEl_Conc_x),
                                   energyLine("NEm ", g.NEm_Conc_x),
                                   energyLine("NEg ", g.NEg_Conc_x),
                                   energyLine("ME ", g.MEng_Conc_x),
                                   "TDN (%DM) :  " + valueText(ctx, tdn, "0", "%")};
    const std::string column2[] = {"NDF (%DM) :  " + fixed(field(&FeedClass::NDF)),
                                   "NFC (%DM) :  " + valueText(ctx, nfc, "0", "%"),
                                   "Fat (%DM) :  " + fixed(field(&FeedClass::Fat)),
                                   "Ash (%DM) :  " + fixed(field(&FeedClass::Ash)),
                                   "Ca (%DM) :  " + fixed(field(&FeedClass::Ca)),
                                   "P (%DM) :  " + fixed(field(&FeedClass::P)),
                                   "Mg (%DM) :  " + fixed(field(&FeedClass::Mg)),
                                   "K (%DM) :  " + fixed(field(&FeedClass::K)),
                                   "Na (%DM) :  " + fixed(field(&FeedClass::Na))};
    const std::string column3[] = {"Cl (%DM) :  " + fixed(field(&FeedClass::Cl)),
                                   "S (%DM) :  " + fixed(field(&FeedClass::s)),
                                   "Co (ppm) :  " + fixed(field(&FeedClass::Co)),
                                   "Cu (ppm) :  " + fixed(field(&FeedClass::Cu)),
                                   "Fe (ppm) :  " + fixed(field(&FeedClass::Fe)),
                                   "I (ppm) :  " + fixed(field(&FeedClass::i)),
                                   "Mn (ppm) :  " + fixed(field(&FeedClass::Mn)),
                                   "Se (ppm) :  " + fixed(field(&FeedClass::Se)),
                                   "Zn (ppm) :  " + fixed(field(&FeedClass::Zn))};
    const std::string column4[] = {vitaminLine("Vit-A (KIU", &FeedClass::VitA),
                                   vitaminLine("Vit-D (KIU", &FeedClass::VitD),
                                   vitaminLine("Vit-E (IU", &FeedClass::VitE),
                                   "Lys (%ISIP) :  " + fixed(field(&FeedClass::Lys)),
                                   "Met (%ISIP) :  " + fixed(field(&FeedClass::Met)),
                                   "Leu (%ISIP) :  " + fixed(field(&FeedClass::Leu)),
                                   "Ile (%ISIP) :  " + fixed(field(&FeedClass::Ile)),
                                   "Val (%ISIP) :  " + fixed(field(&FeedClass::Valine)),
                                   "Arg (%ISIP) :  " + fixed(field(&FeedClass::Arg))};
    for (int r = 1; r <= 9; ++r) {
        if (r <= 8) cell(vp, r, 1, column1[r - 1]);
        cell(vp, r, 2, column2[r - 1]);
        cell(vp, r, 3, column3[r - 1]);
        cell(vp, r, 4, column4[r - 1]);
    }
    endTable(vp, samples, 4);
}

// The rows of a mix for the group, sorted as printed; empty when the group is not fed the mix.
std::vector<ComponentRow> mixRows(const ReportContext& ctx, const AnimalGroupClass& g, const MixClass& mix,
                                  float& mixDM) {
    std::vector<ComponentRow> rows;
    mixDM = 0;
    std::optional<float> mixAsFedTotal = 0.0f;
    for (const auto& component : mix.MixFeeds) {
        ComponentRow r;
        r.feed = component.get();
        r.position = feedPosition(ctx.simulation, component->FeedName);
        r.dm = g.QtyFed.item(component->FeedName);
        r.asFed = Quotient(r.dm, static_cast<double>(component->DM) / 100.0);
        r.dietShare = Quotient(r.dm, g.TotalDMFed);
        r.costPerAnimal = resultAt(g.IndFeedCost_x, r.position);
        mixDM += r.dm;
        mixAsFedTotal = plus(mixAsFedTotal, r.asFed);
        rows.push_back(r);
    }
    if (!(mixDM > 0)) return {};
    for (auto& r : rows) {
        r.mixShare = r.asFed && mixAsFedTotal ? Quotient(*r.asFed, *mixAsFedTotal) : std::nullopt;
        r.per1000 = scaled(r.mixShare, 1000.0);
        if (r.per1000 && r.asFed)
            r.costPerTon = *r.per1000 * *r.asFed > 0 ? r.costPerAnimal / *r.asFed * *r.per1000 : 0.0f;
    }
    // This exchange order settles how equal quantities are printed.
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (rows[static_cast<size_t>(i)].dm > rows[static_cast<size_t>(j)].dm)
                std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
    return rows;
}

// ---- Min/Vit Feed report ----

void minVitTable(const ReportContext& ctx, ReportDocument& vp, const FeedClass& feed,
                 const std::vector<std::string>& samples) {
    const ProgramSettings& s = ctx.settings;
    const bool metric = ctx.simulation.MetricUnits;
    const float perWeight = metric ? 1.0f : static_cast<float>(1.0 / units::kPoundsPerKilogram);
    const std::string per = metric ? "/kg" : "/lb";
    startTable(vp, 8, 7, 7);
    for (int m = 0; m < 7; ++m) {
        const Nutrient& macro = kNutrients[m];
        const Nutrient& trace = kNutrients[m + 7];
        cell(vp, m + 1, 1, macro.header);
        cell(vp, m + 1, 2, General::FormatValue(feed.*macro.content, "0.00", s) + " (%)");
        cell(vp, m + 1, 4, trace.header);
        cell(vp, m + 1, 5, General::FormatValue(feed.*trace.content, "0", s) + " ppm");
    }
    cell(vp, 1, 7, "Vit-A");
    cell(vp, 1, 8, General::FormatValue(times(feed.VitA, perWeight), "0.00", s) + " KIU" + per);
    cell(vp, 2, 7, "Vit-D");
    cell(vp, 2, 8, General::FormatValue(times(feed.VitD, perWeight), "0.00", s) + " KIU" + per);
    cell(vp, 3, 7, "Vit-E");
    cell(vp, 3, 8, General::FormatValue(times(feed.VitE, perWeight), "0", s) + " IU" + per);
    vp.TableCell(CellAlign, 1, 1, 7, 8) = 7;
    endTable(vp, samples);
}

}  // namespace

void FeedsSummaryReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("FeedsSummaryReport", [&] {
        turnFeedsSummaryToLandscape(ctx, vp);
        ReportTitle(ctx, vp, "Feeds Collection - Composition Report");
        generalCharacteristics(ctx, vp);
        vp.AddParagraph(lineBreaks(5));
        CheckSpace(ctx, vp, ctx.simulation.FeedsCollection.count() + 8, nullptr, false);
        energyAndProtein(ctx, Group, vp);
        vp.AddParagraph(lineBreaks(5));
        vp.NewPage();
        degradationRates(ctx, vp);
        mineralsAndVitamins(ctx, vp);
        bioavailabilities(ctx, vp);
        EndLandscapeReport(ctx);
    });
}

void MixReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("MixReport", [&] {
        const Simulation& sim = ctx.simulation;
        if (sim.FeedsCollection.empty()) return;
        RestoreOrientation(ctx, vp);
        CheckSpace(ctx, vp, 7, nullptr, true);
        const float body = ctx.settings.BodyFontSize;
        vp.setFontBold(true);
        vp.setFontSize(body + 4);
        vp.AddParagraph("Mix Feeds Report\r\n");
        vp.setFontSize(body);
        vp.AddParagraph("\r\n");
        vp.setFontBold(false);
        vp.AddParagraph("Animal Group Name :  " + Group.Name + "\r\n");
        vp.AddParagraph("Date :  " + todayShortDate(ctx));
        vp.AddParagraph(lineBreaks(3));

        const MixUnits u = mixUnits(sim);
        for (const auto& mix : sim.MixesCollection) {
            float mixDM = 0;
            const std::vector<ComponentRow> rows = mixRows(ctx, Group, *mix, mixDM);
            if (rows.empty()) continue;
            CheckSpace(ctx, vp, mix->NumMixFds + 20, nullptr, false);
            vp.setFontSize(body);
            boldParagraph(vp, mix->MixName);
            vp.AddParagraph("\r\n\r\n");
            mixIngredients(ctx, *mix, vp, rows, u);
            vp.AddParagraph("\r\n");
            vp.AddParagraph("* Note: Cost per Ton does not include mixing, delivery, or other charges.");
            vp.AddParagraph(lineBreaks(3));
            vp.setFontSize(body);
            vp.setFontUnderline(true);
            vp.AddParagraph("Mix Summary");
            vp.setFontUnderline(false);
            vp.AddParagraph("\r\n");
            mixSummary(ctx, Group, vp, rows, mixDM, u);
        }
    });
}

void MinVitFeedReport(ReportContext& ctx, const AnimalGroupClass& Group, ReportDocument& vp) {
    Guarded("MinVitFeedReport", [&] {
        const Simulation& sim = ctx.simulation;
        RestoreOrientation(ctx, vp);
        if (vp.CurrentY() > vp.MarginTop()) vp.NewPage();
        CheckSpace(ctx, vp, 40, nullptr, true);
        ReportTitle(ctx, vp, "Min/Vit Feed Report");

        const std::vector<std::string> samples{blanks(15), blanks(25), blanks(10), blanks(15),
                                               blanks(25), blanks(10), blanks(15), blanks(25)};
        CheckSpace(ctx, vp, 0, &samples, false);

        const std::string name = Group.Name + " Min/Vit";
        const int position = feedPosition(sim, name);
        if (position == 0) {
            vp.AddParagraph("This group, \"" + Group.Name + "\", does not have a Min/Vit Feed created for it.");
            return;
        }
        const FeedClass& feed = *sim.FeedsCollection.item(position);
        const bool metric = sim.MetricUnits;
        // Looked up by name: the ration's entries follow the feeds, but a name cannot drift.
        const float rate = times(Group.QtyFed.item(feed.FeedName), massFactor(metric));
        vp.AddParagraph("Date:  " + todayShortDate(ctx) + "\r\n\r\n");
        vp.AddParagraph("Simulation Name:  " + sim.SimulationName + "\r\n");
        vp.AddParagraph("Group Name:  " + Group.Name + "\r\n");
        vp.AddParagraph("Feed Name:  " + feed.FeedName + "\r\n");
        vp.AddParagraph("Feed Inclusion Rate:  " + plainFormat(rate, "0.00") + (metric ? " kg/d" : " lb/d") + "\r\n");
        vp.AddParagraph("\r\n\r\n");
        vp.setFontUnderline(true);
        vp.AddParagraph("Vitamin/Mineral Data\r\n\r\n");
        vp.setFontUnderline(false);
        minVitTable(ctx, vp, feed, samples);
        vp.AddParagraph(lineBreaks(3));
        vp.AddParagraph(
            "NB:  The validity of these values assumes that the Feed Inclusion Rate "
            "is unchanged from the value assigned to it at its creation and that "
            "the animal's ration has not changed since the Min/Vit Feed was created.\r\n\r\n");
        vp.AddParagraph("If either of these assumptions is false, please re-create the Min/Vit Feed.");
    });
}

}  // namespace vesk::reports::Report
