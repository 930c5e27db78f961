#include "editors/FeedsGrid.h"

#include <array>
#include <cmath>

#include "basic/Format.h"
#include "basic/NumberText.h"
#include "grid/EntryRefusals.h"
#include "simulation/Helpers.h"
#include "simulation/Units.h"

namespace vesk::editors {

namespace {

using F = FeedClass;

struct Row {
    const char* metricLabel;
    const char* englishLabel;  // nullptr: the same in both systems
    float F::*number;          // nullptr for the text and flag rows
};

// Rows 3-88; rows 0-2, 6 and 7 are texts and flags handled on their own.
constexpr std::array<Row, kFeedGridRows> kRows{{
    {"Feed Name", nullptr, nullptr},
    {"Category", nullptr, nullptr},
    {"Int-Ref-Num", nullptr, nullptr},
    {"Cost ($/Metric Ton)", "Cost ($/English Ton)", &F::Cost},
    {"Concentrate (%DM)", nullptr, &F::Conc},
    {"Forage (%DM)", nullptr, &F::Forage},
    {"Pasture Feed?", nullptr, nullptr},
    {"Home Grown?", nullptr, nullptr},
    {"Dry Matter (% As-Fed)", nullptr, &F::DM},
    {"NDF (%DM)", nullptr, &F::NDF},
    {"Lignin (%NDF)", nullptr, &F::Lignin},
    {"CP (%DM)", nullptr, &F::CP},
    {"UIP-1X (%CP)", nullptr, &F::UIP1X},
    {"UIP-3X (%CP)", nullptr, &F::UIP3X},
    {"Starch (%NFC)", nullptr, &F::Starch},
    {"Fat (%DM)", nullptr, &F::Fat},
    {"Ash (%DM)", nullptr, &F::Ash},
    {"pef (%NDF)", nullptr, &F::eNDF},
    {"Sol-P (%CP)", nullptr, &F::SolP},
    {"NPN (%Sol-P)", nullptr, &F::NPN},
    {"NDFIP (%CP)", nullptr, &F::NDFIP},
    {"ADFIP (%CP)", nullptr, &F::ADFIP},
    {"CHO-A (%/hr)", nullptr, &F::CHO_A},
    {"CHO-B1 (%/hr)", nullptr, &F::CHO_B1},
    {"CHO-B2 (%/hr)", nullptr, &F::CHO_B2},
    {"Protein-A (%/hr)", nullptr, &F::Protein_A},
    {"Protein-B1 (%/hr)", nullptr, &F::Protein_B1},
    {"Protein-B2 (%/hr)", nullptr, &F::Protein_B2},
    {"Protein-B3 (%/hr)", nullptr, &F::Protein_B3},
    {"CHO-A Int. Digest. (%)", nullptr, &F::ID_CHO_A},
    {"CHO-B1 Int. Digest. (%)", nullptr, &F::ID_CHO_B1},
    {"CHO-B2 Int. Digest. (%)", nullptr, &F::ID_CHO_B2},
    {"Prt-A Int. Digest. (%)", nullptr, &F::ID_Protein_A},
    {"Prt-B1 Int. Digest. (%)", nullptr, &F::ID_Protein_B1},
    {"Prt-B2 Int. Digest. (%)", nullptr, &F::ID_Protein_B2},
    {"Prt-B3 Int. Digest. (%)", nullptr, &F::ID_Protein_B3},
    {"Fat Int. Digest. (%)", nullptr, &F::ID_Fat},
    {"Ash Int. Digest. (%)", nullptr, &F::ID_Ash},
    {"Methionine (%ISIP)", nullptr, &F::Met},
    {"Lysine (%ISIP)", nullptr, &F::Lys},
    {"Arginine (%ISIP)", nullptr, &F::Arg},
    {"Threonine (%ISIP)", nullptr, &F::Thr},
    {"Leucine (%ISIP)", nullptr, &F::Leu},
    {"Isoleucine (%ISIP)", nullptr, &F::Ile},
    {"Valine (%ISIP)", nullptr, &F::Valine},
    {"Histidine (%ISIP)", nullptr, &F::His},
    {"Phenylalanine (%ISIP)", nullptr, &F::Phe},
    {"Tryptophan (%ISIP)", nullptr, &F::Trp},
    {"Calcium (%)", nullptr, &F::Ca},
    {"Phosphorus (%)", nullptr, &F::P},
    {"Magnesium (%)", nullptr, &F::Mg},
    {"Chlorine (%)", nullptr, &F::Cl},
    {"Potassium (%)", nullptr, &F::K},
    {"Sodium (%)", nullptr, &F::Na},
    {"Sulfur (%)", nullptr, &F::s},
    {"Cobalt (mg/kg)", nullptr, &F::Co},
    {"Copper (mg/kg)", nullptr, &F::Cu},
    {"Iodine (mg/kg)", nullptr, &F::i},
    {"Iron (mg/kg)", nullptr, &F::Fe},
    {"Manganese (mg/kg)", nullptr, &F::Mn},
    {"Selenium (mg/kg)", nullptr, &F::Se},
    {"Zinc (mg/kg)", nullptr, &F::Zn},
    {"Vitamin A (1000 IU/kg)", "Vitamin A (1000 IU/lb)", &F::VitA},
    {"Vitamin D (1000 IU/kg)", "Vitamin D (1000 IU/lb)", &F::VitD},
    {"Vitamin E (IU/kg)", "Vitamin E (IU/lb)", &F::VitE},
    {"Starch (%DM)", nullptr, &F::Starch_DM},
    {"Sugar (%DM)", nullptr, &F::Sugar},
    {"Lactic (%DM)", nullptr, &F::Lactic},
    {"Acetic (%DM)", nullptr, &F::Acetic},
    {"Propionic (%DM)", nullptr, &F::Propionic},
    {"Butyric (%DM)", nullptr, &F::Butyric},
    {"IsoButyric (%DM)", nullptr, &F::IsoButyric},
    {"Ca - Bioavailability (g/g)", nullptr, &F::CaBio},
    {"P - Bioavailability (g/g)", nullptr, &F::PBio},
    {"Mg - Bioavailability (g/g)", nullptr, &F::MgBio},
    {"Cl - Bioavailability (g/g)", nullptr, &F::ClBio},
    {"K - Bioavailability (g/g)", nullptr, &F::KBio},
    {"Na - Bioavailability (g/g)", nullptr, &F::NaBio},
    {"S - Bioavailability (g/g)", nullptr, &F::SBio},
    {"Co - Bioavailability (g/g)", nullptr, &F::CoBio},
    {"Cu - Bioavailability (g/g)", nullptr, &F::CuBio},
    {"I - Bioavailability (g/g)", nullptr, &F::IBio},
    {"Fe - Bioavailability (g/g)", nullptr, &F::FeBio},
    {"Mn - Bioavailability (g/g)", nullptr, &F::MnBio},
    {"Se - Bioavailability (g/g)", nullptr, &F::SeBio},
    {"Zn - Bioavailability (g/g)", nullptr, &F::ZnBio},
    {"Vit A - Bioavailability (g/g)", nullptr, &F::VitABio},
    {"Vit D - Bioavailability (g/g)", nullptr, &F::VitDBio},
    {"Vit E - Bioavailability (g/g)", nullptr, &F::VitEBio},
}};

// Cost: $ per metric ton shown per short ton; vitamins: per kg shown per pound.
constexpr double kCostToEnglish = units::kShortTonsPerMetricTon;
constexpr double kKgPerLb = units::kPoundsPerKilogram;

bool isVitaminRow(int row) { return row >= 62 && row <= 64; }

double toDisplay(int row, double stored, bool metric) {
    if (metric) return stored;
    if (row == kCostRow) return stored * kCostToEnglish;
    if (isVitaminRow(row)) return stored / kKgPerLb;
    return stored;
}

double fromDisplay(int row, double shown, bool metric) {
    if (metric) return shown;
    if (row == kCostRow) return shown / kCostToEnglish;
    if (isVitaminRow(row)) return shown * kKgPerLb;
    return shown;
}

grid::TypedNumber readNumber(std::string_view text, const ProgramSettings& settings, double& out) {
    return grid::readTypedNumber(text, settings.europe(), out);
}

struct Limit {
    const char* text;
    bool whole;
    double lowest, highest;
};

// Whole labels first, then descriptors a label contains.
constexpr Limit kLimits[] = {
    {"Cost ($/Metric Ton)", true, 0, 30000},  {"Cost ($/English Ton)", true, 0, 30000},
    {"CP (%DM)", true, 0, 625},               {"CHO-A (%/hr)", true, 0, 500},
    {"CHO-B1 (%/hr)", true, 0, 100},          {"CHO-B2 (%/hr)", true, 0, 60},
    {"Protein-A (%/hr)", true, 0, 1000000},   {"Protein-B1 (%/hr)", true, 0, 500},
    {"Protein-B2 (%/hr)", true, 0, 50},       {"Protein-B3 (%/hr)", true, 0, 30},
    {"(%DM)", false, 0, 100},                 {"(% As-Fed)", false, 1, 100},
    {"(%CP)", false, 0, 100},                 {"(%NDF)", false, 0, 100},
    {"(%Sol-P)", false, 0, 100},              {"(%NFC)", false, 0, 100},
    {"(%ISIP)", false, 0, 100},               {"(%)", false, 0, 100},
    {"(mg/kg)", false, 0, 1000000},           {"(1000 IU/kg)", false, 0, 500000},
    {"(IU/kg)", false, 0, 500000},            {"(1000 IU/lb)", false, 0, 500000},
    {"(IU/lb)", false, 0, 500000},            {"(g/g)", false, 0, 1},
};

}  // namespace

std::string feedGridLabel(int row, bool metric) {
    const Row& r = kRows.at(static_cast<size_t>(row));
    return (!metric && r.englishLabel) ? r.englishLabel : r.metricLabel;
}

float FeedClass::* feedGridField(int row) { return kRows.at(static_cast<size_t>(row)).number; }

std::vector<std::string> feedGridValues(const FeedClass& feed, bool metric, const ProgramSettings& settings) {
    std::vector<std::string> out(kFeedGridRows);
    out[kFeedNameRow] = feed.FeedName;
    out[kCategoryRow] = feed.Category;
    out[kIntRefNumRow] = feed.IntRefNum.empty() ? "None" : feed.IntRefNum;
    out[kPastureRow] = feed.Pasture ? "True" : "False";
    out[kHomeGrownRow] = feed.HomeGrown ? "True" : "False";
    for (int row = 0; row < kFeedGridRows; ++row) {
        const Row& r = kRows[static_cast<size_t>(row)];
        if (!r.number) continue;
        out[static_cast<size_t>(row)] =
            General::FormatValue(toDisplay(row, feed.*r.number, metric), "0.00", settings);
    }
    return out;
}

std::optional<std::string> retrieveFeedGridValues(FeedClass& feed, const std::vector<std::string>& texts,
                                                  const std::vector<bool>& changed, bool metric,
                                                  const ProgramSettings& settings) {
    std::optional<std::string> refused;
    for (int row = 1; row < kFeedGridRows && static_cast<size_t>(row) < texts.size(); ++row) {
        if (static_cast<size_t>(row) >= changed.size() || !changed[static_cast<size_t>(row)]) continue;
        const std::string& text = texts[static_cast<size_t>(row)];
        const Row& r = kRows[static_cast<size_t>(row)];
        if (row == kCategoryRow) {
            feed.Category = text;
        } else if (row == kIntRefNumRow) {
            feed.IntRefNum = text;
        } else if (row == kPastureRow || row == kHomeGrownRow) {
            bool& flag = row == kPastureRow ? feed.Pasture : feed.HomeGrown;
            if (text == "True" || text == "False")
                flag = text == "True";
            else if (!refused)
                refused = feedGridLabel(row, metric);
        } else if (r.number) {
            double shown = 0;
            if (readNumber(text, settings, shown) == grid::TypedNumber::Number)
                feed.*r.number = static_cast<float>(fromDisplay(row, shown, metric));
            else if (!refused)
                refused = feedGridLabel(row, metric);
        }
    }
    return refused;
}

std::optional<RowLimits> feedRowLimits(std::string_view label) {
    for (const auto& l : kLimits)
        if (l.whole && label == l.text) return RowLimits{l.lowest, l.highest};
    for (const auto& l : kLimits)
        if (!l.whole && label.find(l.text) != std::string_view::npos) return RowLimits{l.lowest, l.highest};
    return std::nullopt;
}

std::string feedRowChoices(int row) {
    if (row == kCategoryRow)
        return "Grass Forage|Legume Forage|Grain Type Forage|Energy Concentrate|Protein Concentrate|"
               "By-Product Feed|Mineral|Commercial Feed";
    if (row == kPastureRow || row == kHomeGrownRow) return "True|False";
    return {};
}

CellVerdict validateFeedCell(int row, std::string_view label, std::string_view typed, std::string_view present,
                             const ProgramSettings& settings) {
    CellVerdict verdict;
    // The text rows and the flags take part in no range check: a number typed there is a text.
    const auto limits = feedRowLimits(label);
    if (!limits || row <= kIntRefNumRow || row == kPastureRow || row == kHomeGrownRow) return verdict;
    double old = 0;
    double v = 0;
    if (readNumber(present, settings, old) == grid::TypedNumber::Number) {
        if (const auto read = readNumber(typed, settings, v); read != grid::TypedNumber::Number)
            verdict.why = grid::notANumberText(label, typed, read);
        else if (v < limits->lowest) verdict.why = grid::belowLeastText(label, typed, grid::limitText(limits->lowest));
        else if (v > limits->highest) verdict.why = grid::aboveMostText(label, typed, grid::limitText(limits->highest));
        if (!verdict.why.empty()) {
            verdict.accept = false;
            return verdict;
        }
    }
    const float single = static_cast<float>(v);
    const std::string other = General::FormatValue(static_cast<float>(100.0f - single), "0.00", settings);
    if (label.find("Concentrate") != std::string_view::npos) {
        verdict.pairRow = row + 1;
        verdict.pairText = other;
    } else if (label.find("Forage") != std::string_view::npos) {
        verdict.pairRow = row - 1;
        verdict.pairText = other;
    }
    return verdict;
}

std::string acceptedCellText(std::string_view text, const ProgramSettings& settings) {
    double v = 0;
    if (readNumber(text, settings, v) != grid::TypedNumber::Number) return std::string(text);
    return General::FormatValue(v, "0.00", settings);
}

}  // namespace vesk::editors
