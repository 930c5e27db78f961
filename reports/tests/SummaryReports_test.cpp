// The Summary Report and the One Page Summary read back from the document journal on fixed
// metrics: the frames' own lines and tables on hand-filled groups, then both reports of groups
// of every animal type run through the model, in both solution levels and every unit choice,
// and the positions of everything written (no page break ever lets text land on earlier text).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "basic/Format.h"
#include "document/ReportDocument.h"
#include "reports/DietTables.h"
#include "reports/Report.h"
#include "reports/ReportContext.h"
#include "reports/SummaryReports.h"
#include "simulation/Helpers.h"

namespace vesk::reports {
namespace {

using document::Journal;
using document::JournalEntry;
using document::JournalTable;
using Texts = std::vector<std::vector<std::string>>;
using testing::escape;
using testing::signature;

constexpr float kLb = 2.20462f;
constexpr float kMph = 0.62137f;
constexpr double kMJ = 4.1868;

const std::string kToday = "3/6/2026";  // the shared world's clock

// The shared report world (default simulation, engine tests' feeds, standard settings, a
// document on fixed metrics, a standing clock) under a simulation name with its extension.
struct FramesWorld : testing::ReportWorld {
    FramesWorld() {
        sim.SimulationName = "Spring Rations.vsks";
        setUnits(true, true);
    }
    // Set-up of a new document and the bookkeeping a render starts with.
    void start() {
        Report::SetUpDoc(ctx, vp);
        ctx.SavedOrientation = static_cast<int16_t>(vp.Orientation());
        ctx.OrientationChanged = false;
    }
};

// The size the page-width check leaves: one point less at a time, from the size given, while
// the samples side by side are wider than the space between the margins.
double fittedSize(const FramesWorld& f, double size, const std::vector<size_t>& blankCounts) {
    const double room = f.vp.PageWidth() - f.vp.MarginLeft() - f.vp.MarginRight();
    for (;;) {
        document::FontSpec font = f.vp.currentFont();
        font.size = size;
        double total = 0;
        for (size_t n : blankCounts) total += std::round(f.metrics->textWidth(font, std::string(n, ' ')));
        if (total <= room || size <= kSmallestFontSize) return size;
        size -= 1;
    }
}

using testing::values;

// The inputs both frames print, set by hand.
AnimalGroupClass inputsGroup(const std::string& animalType, const std::string& breedType = "Dairy") {
    AnimalGroupClass g;
    g.Name = "Pen 4";
    g.AnimalType = animalType;
    g.BreedType = breedType;
    g.BreedingSystem = "Straightbred";
    g.Breed = "Holstein";
    g.DamBreed = "Angus";
    g.SireBreed = "Simmental";
    g.GrandsireBreed = "Hereford";
    g.GranddamBreed = "Jersey";
    g.Age = 30;
    g.SBW = 500;
    g.MW = 600;
    g.CS5 = 3.5f;
    g.CS9 = 6.5f;
    g.DaysPregnant = 45;
    g.LactationNumber = 2;
    g.DaysSinceCalving = 120;
    g.AgeAtFirstCalving = 24;
    g.CalvingInterval = 13;
    g.MilkProduction = 30.5f;
    g.MilkYield = 30.5f;
    g.MilkFat = 3.7f;
    g.MilkProtein = 3.1f;
    g.PrevTemp = 20;
    g.Temp = -5.5f;
    g.RH = 65;
    g.WindSpeed = 10;
    g.HairCoat = "No Mud";
    g.Activity = "Confinement";
    return g;
}

std::string crlf(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Input summaries of the Summary Report.

struct InputSummaryCase {
    const char* name;
    const char* animalType;
    const char* breedType;
    bool metric;
    bool comma;
    Texts expected;
};

void PrintTo(const InputSummaryCase& c, std::ostream* os) {
    *os << c.name;
}

class InputSummaries : public ::testing::TestWithParam<InputSummaryCase> {};

TEST_P(InputSummaries, TableTextsByAnimalTypeUnitsAndDecimalComma) {
    const auto& c = GetParam();
    FramesWorld f;
    f.setUnits(c.metric, true, c.comma);
    f.start();
    auto g = inputsGroup(c.animalType, c.breedType);
    if (c.comma) {
        g.Age = 12.5f;
        g.LactationNumber = 2.5f;
    }
    Report::PrintInputSummaries(f.ctx, g, f.vp);

    ASSERT_EQ(f.journal().tables().size(), 1u);
    const JournalTable& t = f.journal().tables()[0];
    EXPECT_EQ(t.border, 0);
    EXPECT_EQ(t.texts(), c.expected);
    EXPECT_TRUE(t.cell(1, 1).font.bold);
    EXPECT_TRUE(t.cell(1, 2).font.bold);
    EXPECT_FALSE(t.cell(3, 1).font.bold);
    // Two columns sized on 85 blanks each in the body font, within the text width.
    const double width = f.vp.TextWidth(std::string(85, ' '));
    EXPECT_EQ(t.colWidths, testing::laidOutWidths(f.vp, {width, width}));
    // Three empty lines follow the table.
    EXPECT_EQ(f.journal().paragraphTexts().back(), crlf(3));
}

const Texts kLactatingMetric = {
    {"Summary of Animal Inputs", "Summary of Environmental Inputs"},
    {"", ""},
    {"Animal Type :  Lactating Dairy Cow", "Previous Temperature :  20.0 deg C"},
    {"Age :   30 months", "Current Temperature :  -5.5 deg C"},
    {"Shrunk Body Weight :  500 (kg)", "Humidity :  65%"},
    {"Mature Weight :  600 (kg)", "Wind Speed :  10.00  (kph)"},
    {"Condition Score (1-5) :  3.5", "Coat Condition :  No Mud"},
    {"Milk Production :  30.5 (kg/d)", "Housing Type :  Confinement"},
    {"Days Pregnant :   45", ""},
    {"Lacatation Number :   2", ""},
    {"Days in Milk :   120", ""},
};

const Texts kBeefCowEnglish = {
    {"Summary of Animal Inputs", "Summary of Environmental Inputs"},
    {"", ""},
    {"Animal Type :  Lactating Beef Cow", "Previous Temperature :  68.0 deg F"},
    {"Age :   30 months", "Current Temperature :  22.1 deg F"},
    {"Shrunk Body Weight :  1102 (lb)", "Humidity :  65%"},
    {"Mature Weight :  1323 (lb)", "Wind Speed :  6.21  (mph)"},
    {"Condition Score (1-9) :  6.5", "Coat Condition :  No Mud"},
    {"Milk Production :  67.2 (lb/d)", "Housing Type :  Confinement"},
    {"Days Pregnant :   45", ""},
    {"Lacatation Number :   2", ""},
    {"Days in Milk :   120", ""},
};

// The plain number texts (age, lactation number) keep their point; everything formatted for
// display shows the comma.
const Texts kLactatingComma = {
    {"Summary of Animal Inputs", "Summary of Environmental Inputs"},
    {"", ""},
    {"Animal Type :  Lactating Dairy Cow", "Previous Temperature :  20,0 deg C"},
    {"Age :   12.5 months", "Current Temperature :  -5,5 deg C"},
    {"Shrunk Body Weight :  500 (kg)", "Humidity :  65%"},
    {"Mature Weight :  600 (kg)", "Wind Speed :  10,00  (kph)"},
    {"Condition Score (1-5) :  3,5", "Coat Condition :  No Mud"},
    {"Milk Production :  30,5 (kg/d)", "Housing Type :  Confinement"},
    {"Days Pregnant :   45", ""},
    {"Lacatation Number :   2.5", ""},
    {"Days in Milk :   120", ""},
};

Texts eightRows(const char* type, const char* score, const char* row8) {
    return {
        {"Summary of Animal Inputs", "Summary of Environmental Inputs"},
        {"", ""},
        {std::string("Animal Type :  ") + type, "Previous Temperature :  20.0 deg C"},
        {"Age :   30 months", "Current Temperature :  -5.5 deg C"},
        {"Shrunk Body Weight :  500 (kg)", "Humidity :  65%"},
        {"Mature Weight :  600 (kg)", "Wind Speed :  10.00  (kph)"},
        {score, "Coat Condition :  No Mud"},
        {row8, "Housing Type :  Confinement"},
    };
}

INSTANTIATE_TEST_SUITE_P(
    Frames, InputSummaries,
    ::testing::Values(
        InputSummaryCase{"LactatingDairyMetric", "Lactating Dairy Cow", "Dairy", true, false,
                         kLactatingMetric},
        InputSummaryCase{"LactatingBeefEnglish", "Lactating Beef Cow", "Beef", false, false, kBeefCowEnglish},
        InputSummaryCase{"LactatingDairyComma", "Lactating Dairy Cow", "Dairy", true, true, kLactatingComma},
        InputSummaryCase{"DryCow", "Dry Cow", "Dairy", true, false,
                         eightRows("Dry Cow", "Condition Score (1-5) :  3.5", "Days Pregnant :   45")},
        InputSummaryCase{
            "ReplacementHeiferBeefXDairy", "Replacement Heifer", "Beef x Dairy", true, false,
            eightRows("Replacement Heifer", "Condition Score (1-9) :  6.5", "Days Pregnant :   45")},
        InputSummaryCase{"GrowingFinishing", "Growing/Finishing", "Beef", true, false,
                         eightRows("Growing/Finishing", "Condition Score (1-9) :  6.5", "")},
        // Animal types compare exactly: another spelling is no lactating cow.
        InputSummaryCase{"OtherSpelling", "lactating dairy cow", "Dairy", true, false,
                         eightRows("lactating dairy cow", "Condition Score (1-5) :  3.5", "")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Amino-acid ratios.

struct AminoCase {
    const char* name;
    float met, lys, mp;
    bool comma;
    const char* metText;
    const char* lysText;
};

void PrintTo(const AminoCase& c, std::ostream* os) {
    *os << c.name;
}

class AminoAcidRatios : public ::testing::TestWithParam<AminoCase> {};

TEST_P(AminoAcidRatios, SuppliedSharesBesideFixedTargets) {
    const auto& c = GetParam();
    FramesWorld f;
    f.setUnits(true, true, c.comma);
    f.start();
    AnimalGroupClass g = inputsGroup("Lactating Dairy Cow");
    g.AAA_x = values({c.met, c.lys}, 9);
    g.MPAvail_x = values({c.mp}, 5);
    Report::PrintAminoAcidRatios(f.ctx, g, f.vp);

    EXPECT_EQ(f.journal().paragraphTexts(),
              (std::vector<std::string>{"Amino Acid Ratios", crlf(2), crlf(3)}));
    EXPECT_TRUE(f.journal().paragraphs()[0].font.bold);
    EXPECT_FALSE(f.journal().paragraphs()[1].font.bold);

    ASSERT_EQ(f.journal().tables().size(), 1u);
    const JournalTable& t = f.journal().tables()[0];
    EXPECT_EQ(t.border, 7);
    const Texts expected = {
        {"", "Marolt", "", "2001 NRC Ideal\r\nRequired", "2001 NRC Acceptable\r\nRequired"},
        {"", "Supplied", "Required", "", ""},
        {"Methionine", c.metText, "2.50 %", "2.40 %", "> 2.10 %"},
        {"Lysine", c.lysText, "7.30 %", "7.20 %", "> 7.00 %"},
    };
    Texts shown = t.texts();
    // Covered cells show nothing whatever they hold.
    for (int r = 1; r <= t.rows; ++r)
        for (int c2 = 1; c2 <= t.cols; ++c2)
            if (t.cell(r, c2).covered) shown[r - 1][c2 - 1] = "";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(t.cell(1, 2).colSpan, 2);
    EXPECT_TRUE(t.cell(1, 3).covered);
    EXPECT_EQ(t.cell(1, 4).rowSpan, 2);
    EXPECT_EQ(t.cell(1, 5).rowSpan, 2);
    EXPECT_TRUE(t.cell(2, 4).covered);
    EXPECT_TRUE(t.cell(2, 5).covered);
    for (int r = 1; r <= 4; ++r)
        for (int col = 1; col <= 5; ++col) EXPECT_EQ(t.cell(r, col).align, 7) << r << "," << col;
    const std::vector<std::string> samples = {"Methionine", "Supplied", "Required", "2001 NRC Ideal",
                                              "2001 NRC Acceptable"};
    std::vector<double> asked;
    for (const auto& sample : samples) asked.push_back(f.vp.TextWidth(sample + std::string(10, ' ')));
    EXPECT_EQ(t.colWidths, testing::laidOutWidths(f.vp, asked));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AminoAcidRatios,
    ::testing::Values(AminoCase{"Shares", 55, 160, 2200, false, "2.50 %", "7.27 %"},
                      // The fixed targets keep their point; only the computed shares follow the option.
                      AminoCase{"DecimalComma", 55, 160, 2200, true, "2,50 %", "7,27 %"},
                      AminoCase{"NoMPSupplied", 55, 160, 0, false, "0.00 %", "0.00 %"},
                      AminoCase{"NegativeMPSupplied", 55, 160, -12, false, "0.00 %", "0.00 %"},
                      // A supply so small the share is no finite single prints N/A.
                      AminoCase{"ShareOverflows", 55, 160, 1e-38f, false, "N/A", "N/A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each section on the Summary Report's second page asks for its own lines before it writes: when
// they and the footer allowance do not fit below the current position it begins a new page; when
// they fit it goes on where it is (it opens no report, so it never jumps back to the top).
TEST(SummaryPageTwoSections, NewPageOnlyWhenTheirLinesDoNotFit) {
    struct Case {
        const char* name;
        void (*section)(ReportContext&, const AnimalGroupClass&, document::ReportDocument&);
        int lines;
    };
    const Case cases[] = {{"amino acid ratios", &Report::PrintAminoAcidRatios, 10},
                          {"input summaries", &Report::PrintInputSummaries, 12}};
    for (const auto& c : cases) {
        for (const bool fits : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fits ? ", fits" : ", does not fit"));
            FramesWorld f;
            f.start();
            AnimalGroupClass g = inputsGroup("Dry Cow");
            g.AAA_x = values({55, 160}, 9);
            g.MPAvail_x = values({2200}, 5);
            const double line = f.vp.TextHeight("A");
            const double need = (c.lines + 5) * line;
            const double y = f.vp.PageHeight() - need + (fits ? -1 : 1);
            // Something on the page above, so a new page leaves no empty one behind.
            f.vp.AddParagraph("earlier text");
            const size_t from = f.journal().entries().size();
            f.vp.setCurrentY(y);
            c.section(f.ctx, g, f.vp);
            const auto& j = f.journal();
            ASSERT_GT(j.entries().size(), from);
            if (fits) {
                EXPECT_TRUE(j.pageBreaks().empty() || j.pageBreaks()[0].automatic);
                ASSERT_NE(j.entries()[from].kind, JournalEntry::PageBreak);
                const auto& first = j.entries()[from];
                const double startY = first.kind == JournalEntry::Paragraph
                                          ? j.paragraphs()[first.index].startY
                                          : j.tables()[first.index].startY;
                EXPECT_DOUBLE_EQ(startY, y);
            } else {
                ASSERT_EQ(j.entries()[from].kind, JournalEntry::PageBreak);
                EXPECT_FALSE(j.pageBreaks()[0].automatic);
                EXPECT_EQ(j.pageBreaks()[0].newPage, 2);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One Page Summary: animal inputs and mineral column.

struct OnePageInputsCase {
    const char* name;
    const char* breedingSystem;
    const char* breedType;
    bool metric;
    bool comma;
    Texts expected;  // columns 1, 3 and 5
};

void PrintTo(const OnePageInputsCase& c, std::ostream* os) {
    *os << c.name;
}

class OnePageAnimalInputs : public ::testing::TestWithParam<OnePageInputsCase> {};

TEST_P(OnePageAnimalInputs, FiveColumnTableInSmallType) {
    const auto& c = GetParam();
    FramesWorld f;
    f.setUnits(c.metric, true, c.comma);
    f.start();
    f.vp.setFontSize(10);
    auto g = inputsGroup("Lactating Dairy Cow", c.breedType);
    g.BreedingSystem = c.breedingSystem;
    Report::PrintOnePageAnimalInputs(f.ctx, g, f.vp);

    const auto& paragraphs = f.journal().paragraphs();
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].text, "Animal Inputs");
    EXPECT_TRUE(paragraphs[0].font.bold);
    EXPECT_TRUE(paragraphs[0].font.underline);
    EXPECT_DOUBLE_EQ(paragraphs[0].font.size, 10);
    EXPECT_EQ(paragraphs[1].text, "\r\n");
    EXPECT_FALSE(paragraphs[1].font.bold);
    EXPECT_FALSE(paragraphs[1].font.underline);
    EXPECT_DOUBLE_EQ(paragraphs[1].font.size, 8);
    EXPECT_EQ(paragraphs[2].text, crlf(3));

    ASSERT_EQ(f.journal().tables().size(), 1u);
    const JournalTable& t = f.journal().tables()[0];
    EXPECT_EQ(t.rows, 6);
    EXPECT_EQ(t.cols, 5);
    EXPECT_EQ(t.border, 0);
    Texts shown;
    for (const auto& row : t.texts()) {
        EXPECT_EQ(row[1], "");
        EXPECT_EQ(row[3], "");
        shown.push_back({row[0], row[2], row[4]});
    }
    EXPECT_EQ(shown, c.expected);
    const std::vector<size_t> blanks = {95, 5, 75, 10, 75};
    std::vector<double> asked;
    for (size_t n : blanks) asked.push_back(f.vp.TextWidth(std::string(n, ' ')));
    const std::vector<double> laid = testing::laidOutWidths(f.vp, asked);
    for (size_t i = 0; i < blanks.size(); ++i) EXPECT_DOUBLE_EQ(t.colWidths.at(i), laid[i]) << i;
    EXPECT_DOUBLE_EQ(f.vp.FontSize(), fittedSize(f, 8, blanks));
    EXPECT_DOUBLE_EQ(t.cell(1, 1).font.size, f.vp.FontSize());
}

Texts onePageInputs(const std::string& breed, const char* score) {
    return {
        {"Animal Type:  Lactating Dairy Cow", "Age at First Calving:  24 months",
         "Previous Temp:  20 \u00B0C"},
        {"Breed:  " + breed, "Calving Interval:  13 months", "Current Temp:  -6 \u00B0C"},
        {"Age:  30 months", "Milk Production:  31 kg/d", "Activity:  Confinement"},
        {"Shrunk Body Weight:  500 kg", "Milk Fat:  3.7 (%)", ""},
        {"Days Pregnant:  45 days", "Milk True Protein:  3.1 (%)", ""},
        {std::string("Condition Score:  ") + score, "Days In Milk:  120 days", ""},
    };
}

const Texts kOnePageEnglish = {
    {"Animal Type:  Lactating Dairy Cow", "Age at First Calving:  24 months", "Previous Temp:  68 \u00B0F"},
    {"Breed:  Holstein", "Calving Interval:  13 months", "Current Temp:  22 \u00B0F"},
    {"Age:  30 months", "Milk Production:  67 lb/d", "Activity:  Confinement"},
    {"Shrunk Body Weight:  1102 lb", "Milk Fat:  3.7 (%)", ""},
    {"Days Pregnant:  45 days", "Milk True Protein:  3.1 (%)", ""},
    {"Condition Score:  3.50", "Days In Milk:  120 days", ""},
};

INSTANTIATE_TEST_SUITE_P(
    Frames, OnePageAnimalInputs,
    ::testing::Values(OnePageInputsCase{"Straightbred", "Straightbred", "Dairy", true, false,
                                        onePageInputs("Holstein", "3.50")},
                      OnePageInputsCase{"TwoWayCross", "2-Way Cross", "Beef", true, false,
                                        onePageInputs("Angus / Simmental (D/S)", "6.50")},
                      OnePageInputsCase{"ThreeWayCross", "3-Way Cross", "Beef x Dairy", true, false,
                                        onePageInputs("Simmental / Hereford / Jersey (S/GS/GD)", "6.50")},
                      OnePageInputsCase{"OtherSystem", "Rotational", "Dairy", true, false,
                                        onePageInputs("", "3.50")},
                      OnePageInputsCase{"English", "Straightbred", "Dairy", false, false, kOnePageEnglish},
                      // These lines never went through the program's formatter: the option leaves them alone.
                      OnePageInputsCase{"DecimalCommaIgnored", "Straightbred", "Dairy", true, true,
                                        onePageInputs("Holstein", "3.50")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MineralColumn, DietConcentrationsAndVitaminIntakesInColumnSeven) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
        FramesWorld f;
        f.setUnits(true, true, comma);
        f.start();
        AnimalGroupClass g;
        g.MinDietConc_x = values({0.75f, 0.42f, 0.31f, 1.46f, 0.25f, 0.33f, 0.21f, 0.11f, 16.2f, 0.54f,
                                  210.4f, 55.5f, 0.3f, 62.0f, 9, 9, 9},
                                 16);
        g.MinIntake_x = values({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 85.4f, 21.6f, 512.5f}, 16);
        f.vp.StartTable();
        f.vp.TableCell(document::CellCols) = 7;
        f.vp.TableCell(document::CellRows) = 26;
        Report::FillMineralColumn(f.ctx, g, f.vp);
        f.vp.EndTable();

        const auto texts = f.journal().tables().at(0).texts();
        const auto d = [&](const char* point) {
            std::string s = point;
            if (comma)
                for (auto& ch : s)
                    if (ch == '.') ch = ',';
            return s;
        };
        const std::map<int, std::string> expected = {
            {3, "Calcium:  " + d("0.75") + "% DM"},
            {4, "Phosphorus:  " + d("0.42") + "% DM"},
            {5, "Magnesium:  " + d("0.31") + "% DM"},
            {6, "Potassium:  " + d("1.46") + "% DM"},
            {7, "Sodium:  " + d("0.25") + "% DM"},
            {8, "Chlorine:  " + d("0.33") + "% DM"},
            {9, "Sulfur:  " + d("0.21") + "% DM"},
            {11, "Cobalt :  " + d("0.11") + " ppm"},
            {12, "Copper :  " + d("16.20") + " ppm"},
            {13, "Iodine :  " + d("0.54") + " ppm"},
            {14, "Iron :  " + d("210.40") + " ppm"},
            {15, "Manganese :  " + d("55.50") + " ppm"},
            {16, "Selenium :  " + d("0.30") + " ppm"},
            {17, "Zinc :  " + d("62.00") + " ppm"},
            {18, "Vitamin A :  85 KIU/d"},
            {19, "Vitamin D :  22 KIU/d"},
            {20, "Vitamin E :  513 IU/d"},
        };
        for (int r = 1; r <= 26; ++r) {
            const auto it = expected.find(r);
            EXPECT_EQ(texts[r - 1][6], it == expected.end() ? "" : it->second) << "row " << r;
            for (int col = 1; col <= 6; ++col) EXPECT_EQ(texts[r - 1][col - 1], "") << r << "," << col;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Whole reports of groups run through the model.

// A ration that runs for each animal type, on the engine tests' feeds.
const std::map<std::string, std::vector<std::pair<const char*, float>>> kRations = {
    {"Lactating Dairy Cow", testing::ReportWorld::tenFeedDairyRation()},
    {"Lactating Beef Cow",
     {{"Grass Hay", 10}, {"Ground Corn", 1}, {"Soybean Meal 48", 0.5f}, {"Mineral Premix", 0.05f}}},
    {"Dry Cow", {{"Grass Hay", 9}, {"Corn Silage", 3}, {"Soybean Meal 48", 0.5f}, {"Mineral Premix", 0.05f}}},
    {"Replacement Heifer",
     {{"Corn Silage", 3},
      {"Grass Hay", 3},
      {"Ground Corn", 1},
      {"Soybean Meal 48", 0.6f},
      {"Limestone", 0.05f}}},
    {"Growing/Finishing",
     {{"Corn Silage", 2},
      {"Ground Corn", 5},
      {"Soybean Meal 48", 0.8f},
      {"Distillers Grains", 0.6f},
      {"Limestone", 0.08f}}},
};

using testing::kAnimalTypes;

bool lactating(const std::string& type) {
    return type == "Lactating Dairy Cow" || type == "Lactating Beef Cow";
}

// A group of the animal type with its typical inputs and ration, run at the level.
AnimalGroupClass& runGroup(FramesWorld& f, const std::string& type, bool levelOne,
                           const std::string& name = "") {
    auto& g = f.addGroup(name.empty() ? type : name, type);
    testing::ReportWorld::feed(g, kRations.at(type));
    std::string message;
    const std::string outcome = f.run(g.Name, levelOne, &message);
    EXPECT_EQ(outcome, "OK") << type << ": " << message;
    return g;
}

// The table whose cell (1, 1) or (1, col) reads the text, first of them in writing order.
const JournalTable* tableHeaded(const Journal& j, int col, const std::string& text) {
    for (const auto& t : j.tables())
        if (t.rows >= 1 && t.cols >= col && t.cell(1, col).text == text) return &t;
    return nullptr;
}

int listedFeeds(const FramesWorld& f, const AnimalGroupClass& g) {
    int n = 0;
    for (const auto& feed : f.sim.FeedsCollection)
        if (!feed->MixFeed && g.QtyFed.item(feed->FeedName) > 0) ++n;
    return n;
}

struct Units {
    const char* name;
    bool metric;
    bool calories;
    bool comma;
};
const Units kUnitChoices[] = {{"MetricMcal", true, true, false},
                              {"EnglishMJ", false, false, false},
                              {"MetricMJ", true, false, false},
                              {"EnglishMcalComma", false, true, true}};

struct ReportCase {
    std::string type;
    bool levelOne;
    Units units;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.type << (c.levelOne ? ", Level 1, " : ", Level 2, ") << c.units.name;
}

std::vector<ReportCase> allCases() {
    std::vector<ReportCase> out;
    for (const char* type : kAnimalTypes)
        for (const bool levelOne : {true, false})
            for (const Units& u : kUnitChoices) out.push_back({type, levelOne, u});
    return out;
}

std::string caseName(const ::testing::TestParamInfo<ReportCase>& info) {
    std::string name;
    for (char ch : info.param.type)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name + (info.param.levelOne ? "Level1" : "Level2") + info.param.units.name;
}

class WholeReports : public ::testing::TestWithParam<ReportCase> {
protected:
    FramesWorld f;
    AnimalGroupClass* g = nullptr;
    float w = 1;   // mass factor
    double F = 1;  // energy factor
    std::string energyFormat;

    void SetUp() override {
        const auto& c = GetParam();
        f.setUnits(c.units.metric, c.units.calories, c.units.comma);
        g = &runGroup(f, c.type, c.levelOne, "Pen 4");
        f.start();
        Report::SetUpHeadandFoot(f.ctx, *g, f.vp, false);
        w = c.units.metric ? 1.0f : kLb;
        F = c.units.calories ? 1.0 : kMJ;
        energyFormat = c.units.calories ? "0.00" : "0.0";
    }
    float mass(float kg) const { return static_cast<float>(static_cast<double>(kg) * w); }
    float energy(float mcal) const { return static_cast<float>(static_cast<double>(mcal) * F); }
};

TEST_P(WholeReports, SummaryReportSectionsInOrderWithTheirNumbers) {
    const auto& c = GetParam();
    Report::SummaryReport(f.ctx, *g, f.vp);
    const Journal& j = f.journal();

    const std::string title2 =
        std::string(c.levelOne ? "  (Level One Solution - " : "  (Level Two Solution - ") +
        "Pen 4, Spring Rations, " + kToday + ")||";
    const int n = listedFeeds(f, *g);
    std::vector<std::string> expected = {"P Summary Report",
                                         "P " + title2,
                                         c.levelOne ? "T 11x6" : "T 11x8",
                                         "P |||",
                                         "T 14x2",
                                         "P ||",
                                         "T 21x5"};
    if (!c.levelOne) expected.insert(expected.end(), {"P Amino Acid Ratios", "P ||", "T 4x5", "P |||"});
    expected.insert(expected.end(), {lactating(c.type) ? "T 11x2" : "T 8x2", "P |||",
                                     "T " + std::to_string(n + 4) + "x3", "P ||"});
    EXPECT_EQ(signature(j), expected);

    // Title fonts, then back to the body font, not bold.
    const double body = f.settings.BodyFontSize;
    EXPECT_TRUE(j.paragraphs()[0].font.bold);
    EXPECT_DOUBLE_EQ(j.paragraphs()[0].font.size, body + 4);
    EXPECT_TRUE(j.paragraphs()[1].font.bold);
    EXPECT_DOUBLE_EQ(j.paragraphs()[1].font.size, body + 2);
    EXPECT_FALSE(j.paragraphs()[2].font.bold);
    EXPECT_LE(j.paragraphs()[2].font.size, body);

    // The one fixed page break follows the diet concentrations.
    const auto& entries = j.entries();
    size_t concentrations = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == JournalEntry::Table && j.tables()[entries[i].index].cols == 5 &&
            j.tables()[entries[i].index].rows == 21)
            concentrations = i;
    ASSERT_GT(concentrations, 0u);
    ASSERT_LT(concentrations + 1, entries.size());
    ASSERT_EQ(entries[concentrations + 1].kind, JournalEntry::PageBreak);
    EXPECT_FALSE(j.pageBreaks()[entries[concentrations + 1].index].automatic);
    const int secondPart = j.pageBreaks()[entries[concentrations + 1].index].newPage;
    EXPECT_EQ(j.pageOf("Summary of Animal Inputs"), secondPart);
    if (!c.levelOne) {
        EXPECT_EQ(j.pageOf("Amino Acid Ratios"), secondPart);
    }

    // Numbers of each section, from the record.
    const JournalTable* balance = tableHeaded(j, 2, "ME");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->cell(2, 2).text, c.units.calories ? "(Mcal/d)" : "(MJ/d)");
    EXPECT_EQ(balance->cell(10, 2).text, f.fmt(energy(g->MEAvail_x[0]), energyFormat.c_str()));
    EXPECT_EQ(balance->cell(10, 3).text, f.fmt(g->MPAvail_x[0], "0"));
    EXPECT_EQ(balance->cell(11, 3).text, f.fmt(g->MPDiff_x[0], "0"));

    const JournalTable* costs = tableHeaded(j, 1, "Feed Costs");
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->cell(1, 2).text, "Animal Performance");
    EXPECT_EQ(costs->cell(3, 1).text, "Cost per Animal/d :  $ " + f.fmt(g->TotalIndFeedCost, "0.00"));

    const JournalTable* diet = tableHeaded(j, 1, "Diet Concentrations");
    ASSERT_NE(diet, nullptr);
    EXPECT_EQ(diet->cell(1, 5).text, "Rumen Values");
    EXPECT_EQ(diet->cell(8, 1).text, "CP :  " + f.fmt(g->DietCP, "0.0") + " (%DM)");

    if (!c.levelOne) {
        const JournalTable* amino = tableHeaded(j, 2, "Marolt");
        ASSERT_NE(amino, nullptr);
        const float met = static_cast<float>(static_cast<double>(g->AAA_x[0]) / g->MPAvail_x[0] * 100.0);
        const float lys = static_cast<float>(static_cast<double>(g->AAA_x[1]) / g->MPAvail_x[0] * 100.0);
        EXPECT_EQ(amino->cell(3, 2).text, f.fmt(met, "0.00") + " %");
        EXPECT_EQ(amino->cell(4, 2).text, f.fmt(lys, "0.00") + " %");
    }

    const JournalTable* inputs = tableHeaded(j, 1, "Summary of Animal Inputs");
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(inputs->cell(3, 1).text, "Animal Type :  " + c.type);
    EXPECT_EQ(inputs->cell(5, 1).text,
              "Shrunk Body Weight :  " + f.fmt(mass(g->SBW), "0") + (c.units.metric ? " (kg)" : " (lb)"));
    if (lactating(c.type)) {
        EXPECT_EQ(inputs->cell(8, 1).text, "Milk Production :  " + f.fmt(mass(g->MilkYield), "0.0") +
                                               (c.units.metric ? " (kg/d)" : " (lb/d)"));
    }

    const JournalTable* feeds = tableHeaded(j, 1, "Diet Summary");
    ASSERT_NE(feeds, nullptr);
    int row = 5;
    for (const auto& feed : f.sim.FeedsCollection) {
        const float qty = g->QtyFed.item(feed->FeedName);
        if (qty <= 0) continue;
        EXPECT_EQ(feeds->cell(row, 1).text, feed->FeedName);
        EXPECT_EQ(feeds->cell(row, 2).text, f.fmt(mass(qty), "0.000"));
        ++row;
    }
    // The name column is sized on the longest feed name of the simulation.
    EXPECT_DOUBLE_EQ(feeds->colWidths.at(0),
                     f.vp.TextWidth(std::string(General::kDefaultFeedName) + "     "));
}

TEST_P(WholeReports, OnePageSummarySectionsInOrderWithTheirNumbers) {
    const auto& c = GetParam();
    // A report before this one left underlined type and ruled tables behind it.
    f.vp.setFontUnderline(true);
    f.vp.setTableBorder(7);
    Report::OnePageSummaryReport(f.ctx, *g, f.vp);
    const Journal& j = f.journal();

    const int n = listedFeeds(f, *g);
    const int rows = std::max(24, n + 4);
    const std::vector<std::string> expected = {"P One Page Summary (Pen 4, Spring Rations, " + kToday + ")|",
                                               "P Animal Inputs",
                                               "P |",
                                               "T 6x5",
                                               "P |||",
                                               "P Diet Nutrient Balances",
                                               "P |",
                                               c.levelOne ? "T 11x6" : "T 11x8",
                                               "P |||",
                                               "P Animal Performance",
                                               "P |",
                                               "T 7x3",
                                               "P |||",
                                               "T " + std::to_string(rows) + "x7"};
    EXPECT_EQ(signature(j), expected);
    // The report makes no break of its own on a fresh page; a table too long for the page
    // continues on the next.
    for (const auto& b : j.pageBreaks()) EXPECT_TRUE(b.automatic);

    const auto& title = j.paragraphs()[0];
    EXPECT_TRUE(title.font.bold);
    EXPECT_FALSE(title.font.underline);
    EXPECT_DOUBLE_EQ(title.font.size, f.settings.BodyFontSize + 4);

    const JournalTable& inputs = j.tables()[0];
    EXPECT_EQ(inputs.border, 0);
    EXPECT_FALSE(inputs.cell(1, 1).font.underline);
    EXPECT_EQ(inputs.cell(1, 1).text, "Animal Type:  " + c.type);
    EXPECT_EQ(inputs.cell(4, 1).text,
              "Shrunk Body Weight:  " + basic::format(mass(g->SBW), "0") + (c.units.metric ? " kg" : " lb"));
    EXPECT_DOUBLE_EQ(inputs.cell(1, 1).font.size, fittedSize(f, 8, {95, 5, 75, 10, 75}));

    const JournalTable& last = j.tables().back();
    EXPECT_EQ(last.cell(1, 1).text, "Diet Summary");
    EXPECT_EQ(last.cell(1, 5).text, "Diet Parameters");
    EXPECT_EQ(last.cell(3, 7).text, "Calcium:  " + f.fmt(g->MinDietConc_x[0], "0.00") + "% DM");
    EXPECT_EQ(last.cell(20, 7).text, "Vitamin E :  " + f.fmt(g->MinIntake_x[16], "0") + " IU/d");
    for (int r = 1; r <= rows; ++r) {
        EXPECT_EQ(last.cell(r, 4).text, "") << r;
        EXPECT_EQ(last.cell(r, 6).text, "") << r;
    }
    // The closing: quantities centred from row 2 down, columns on the diet summary's samples.
    for (int r = 2; r <= rows; ++r) {
        EXPECT_EQ(last.cell(r, 2).align, 7) << r;
        EXPECT_EQ(last.cell(r, 3).align, 7) << r;
    }
    EXPECT_NE(last.cell(1, 2).align, 7);
    EXPECT_NE(last.cell(2, 1).align, 7);
    const size_t blankCounts[] = {90, 20, 20, 10, 70, 3, 50};
    std::vector<double> asked;
    for (size_t n : blankCounts) asked.push_back(f.vp.TextWidth(std::string(n, ' ')));
    EXPECT_EQ(last.colWidths, testing::laidOutWidths(f.vp, asked));

    // The report leaves small plain type behind it.
    EXPECT_LE(f.vp.FontSize(), 8);
    EXPECT_FALSE(f.vp.FontBold());
    EXPECT_FALSE(f.vp.FontUnderline());
}

INSTANTIATE_TEST_SUITE_P(Frames, WholeReports, ::testing::ValuesIn(allCases()), caseName);

// A group on `feeds` feeds named up to 60 characters, with a fed mix of two more.
AnimalGroupClass& manyFeedGroup(FramesWorld& f, int feeds) {
    const auto& source = *f.sim.findFeed("Ground Corn");
    auto& g = f.addGroup("Many", "Lactating Dairy Cow", false);
    std::vector<std::pair<std::string, float>> ration = {{"Corn Silage", 6}};
    for (int k = 1; k < feeds; ++k) {
        auto feed = std::make_shared<FeedClass>(source);
        std::string name = "Feed " + std::to_string(k) + " from the long list of purchased grains";
        feed->FeedName = name.substr(0, k % 2 ? 60 : 48);
        f.sim.addFeed(feed);
        ration.push_back({feed->FeedName, 0.2f});
    }
    for (const auto& component :
         testing::addMix(f.sim, "Grain Mix of the Spring Rations", {"Ground Corn", "Soybean Meal 48"}))
        ration.push_back({component, 1});
    for (auto& q : g.QtyFed) q = 0;
    for (const auto& [name, qty] : ration) g.QtyFed.item(name) = qty;
    return g;
}

// Every page of the journal: the page numbers of its paragraphs and table rows.
std::set<int> pagesUsed(const Journal& j) {
    std::set<int> pages;
    for (const auto& p : j.paragraphs()) pages.insert(p.page);
    for (const auto& t : j.tables())
        for (int page : t.rowPages) pages.insert(page);
    return pages;
}

// The One Page Summary stays on its page for 24 feeds of names up to 60 characters and a fed
// mix: the diet table takes smaller type where it must, and no text leaves the text width.
TEST(OnePageSummaryFit, TwentyFourLongFeedNamesAndAMixStayOnOnePage) {
    FramesWorld f;
    auto& g = manyFeedGroup(f, 24);
    ASSERT_EQ(f.run("Many"), "OK");
    f.start();
    Report::OnePageSummaryReport(f.ctx, g, f.vp);
    const Journal& j = f.finish();
    EXPECT_EQ(pagesUsed(j), std::set<int>{1});
    const JournalTable& last = j.tables().back();
    EXPECT_EQ(last.rows, 24 + 1 + 4);  // 24 feeds, the mix, four heading rows
    EXPECT_EQ(last.cell(29, 1).text, "Grain Mix of the Spring Rations");
    const auto out = f.vp.pages();
    const double right = f.vp.PageWidth() - f.vp.MarginRight();
    for (const auto& item : out.pages[0].texts) EXPECT_LE(item.x + item.width, right + 1e-6) << item.text;
    for (const auto& item : out.pages[0].texts)
        EXPECT_LE(item.y, f.vp.PageHeight() - f.vp.MarginBottom()) << item.text;
}

// A feed name too long for the name column wraps there, and each of its lines starts where the
// column's heading and the names of one line start, the line that fills the column too; so does a
// name that would fit only by reaching into the cell's left margin. The names run from well under
// to well over the column's width, so one fills it and one ends within the margin's width of it.
TEST(OnePageSummaryFit, EveryLineOfAWrappedNameStartsAtTheColumnsLeftEdge) {
    FramesWorld f;
    const auto& source = *f.sim.findFeed("Ground Corn");
    auto& g = f.addGroup("Long Names", "Lactating Dairy Cow", false);
    for (auto& q : g.QtyFed) q = 0;
    g.QtyFed.item("Corn Silage") = 6;
    const size_t shortest = 40, longest = 70;
    for (size_t n = shortest; n <= longest; ++n) {
        // Words of six letters up to the n-th character, then two words more.
        std::string name;
        while (n - name.size() > 7) name += "kkkkkk ";
        name += std::string(n - name.size(), 'k') + " mixed grains";
        auto feed = std::make_shared<FeedClass>(source);
        feed->FeedName = name;
        f.sim.addFeed(feed);
        g.QtyFed.item(name) = 0.2f;
    }
    ASSERT_EQ(f.run("Long Names"), "OK");
    f.start();
    Report::OnePageSummaryReport(f.ctx, g, f.vp);
    const Journal& j = f.finish();
    // One of the names is wider than the column less its margin but no wider than the column.
    bool intoTheMargin = false;
    for (const JournalTable& diet : j.tables()) {
        if (diet.cols != 7 || diet.cell(1, 1).text.rfind("Diet Summary", 0) != 0) continue;
        const double column = diet.colWidths[0];
        for (int r = 5; r <= diet.rows; ++r) {
            const double w = f.metrics->textWidth(diet.cell(r, 1).font, diet.cell(r, 1).text);
            intoTheMargin = intoTheMargin || (w > column - document::kCellMargin && w <= column);
        }
    }
    ASSERT_TRUE(intoTheMargin) << "no name ends within the margin's width of the column's edge";
    const auto out = f.vp.pages();
    std::vector<double> headings;
    for (const auto& page : out.pages)
        for (const auto& item : page.texts)
            if (item.text == "Feed/Mix Name") headings.push_back(item.x);
    ASSERT_FALSE(headings.empty());
    const double left = headings.front();
    for (double x : headings) EXPECT_DOUBLE_EQ(x, left);
    // The lines of the wrapped names: parts of a name, not a whole one.
    size_t wrappedLines = 0;
    for (const auto& page : out.pages)
        for (const auto& item : page.texts) {
            if (item.text == "Corn Silage") {
                EXPECT_DOUBLE_EQ(item.x, left);
            }
            const bool part = item.text.rfind("kkkkkk", 0) == 0 || item.text.rfind("mixed", 0) == 0 ||
                              item.text == "grains";
            if (!part) continue;
            EXPECT_DOUBLE_EQ(item.x, left) << item.text;
            if (f.sim.findFeed(item.text) == nullptr) ++wrappedLines;
        }
    EXPECT_GT(wrappedLines, 10u) << "the names wrap";
}

// Where even the smallest type cannot hold the list, it continues on the next pages, each under
// the table's headings again, and every feed is listed once.
TEST(OnePageSummaryFit, ListTooLongForThePageContinuesUnderItsHeadings) {
    FramesWorld f;
    auto& g = manyFeedGroup(f, 150);
    ASSERT_EQ(f.run("Many"), "OK");
    f.start();
    Report::OnePageSummaryReport(f.ctx, g, f.vp);
    const Journal& j = f.finish();
    ASSERT_GE(j.pageBreaks().size(), 1u);
    std::map<std::string, int> listed;
    int continued = 0;
    for (const auto& t : j.tables()) {
        if (t.cols != 7) continue;
        const bool first = t.cell(1, 1).text == "Diet Summary";
        if (!first) {
            ++continued;
            EXPECT_EQ(t.cell(1, 1).text, "Diet Summary (continued)");
            EXPECT_EQ(t.cell(3, 1).text, "Feed/Mix Name");
            EXPECT_EQ(t.endPage, t.page) << "a continuation fits its page";
        } else {
            EXPECT_EQ(t.endPage, t.page) << "the first part stays on the summary's page";
        }
        for (int r = 5; r <= t.rows; ++r)
            if (!t.cell(r, 1).text.empty()) ++listed[t.cell(r, 1).text];
    }
    EXPECT_GE(continued, 1);
    EXPECT_EQ(listed.size(), 151u);  // 150 feeds and the mix
    for (const auto& [name, times] : listed) EXPECT_EQ(times, 1) << name;
    EXPECT_EQ(pagesUsed(j).size(), static_cast<size_t>(1 + continued));
}

// A ration with a fed mix: the Summary Report ends with the mix table, the One Page Summary
// lists the mix under the feeds in its last table.
TEST(MixFedGroup, MixLinesCloseTheSummaryAndJoinTheOnePageList) {
    for (const bool onePage : {false, true}) {
        SCOPED_TRACE(onePage ? "one page summary" : "summary report");
        FramesWorld f;
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Grain Mix";
        const std::pair<const char*, float> parts[] = {{"Ground Corn", 0.6f}, {"Soybean Meal 48", 0.4f}};
        for (const auto& [source, share] : parts) {
            auto component = std::make_shared<FeedClass>(*f.sim.findFeed(source));
            component->FeedName = std::string("Mix ") + source;
            component->MixFeed = true;
            component->MixPercent = share;
            f.sim.addFeed(component);
            mix->MixFeeds.add(component, component->FeedName);
        }
        mix->NumMixFds = 2;
        f.sim.MixesCollection.add(mix, mix->MixName);
        auto& g = f.addGroup("Mixed", "Growing/Finishing", false);
        testing::ReportWorld::feed(g,
                                   {{"Corn Silage", 3}, {"Mix Ground Corn", 3}, {"Mix Soybean Meal 48", 2}});
        ASSERT_EQ(f.run("Mixed", true), "OK");
        f.start();
        if (onePage) {
            Report::OnePageSummaryReport(f.ctx, g, f.vp);
            const JournalTable& last = f.journal().tables().back();
            EXPECT_EQ(last.cols, 7);
            EXPECT_EQ(last.rows, 24);
            EXPECT_EQ(last.cell(5, 1).text, "Corn Silage");
            EXPECT_EQ(last.cell(6, 1).text, "Grain Mix");
            EXPECT_EQ(last.cell(6, 2).text, f.fmt(5, "0.000"));
            EXPECT_EQ(last.cell(7, 1).text, "");
        } else {
            Report::SummaryReport(f.ctx, g, f.vp);
            const auto sig = signature(f.journal());
            ASSERT_GE(sig.size(), 3u);
            EXPECT_EQ(sig[sig.size() - 3], "T 5x3");  // one listed feed
            EXPECT_EQ(sig[sig.size() - 2], "P ||");
            EXPECT_EQ(sig.back(), "T 3x3");  // the mix table ends the report
            const JournalTable& mixes = f.journal().tables().back();
            EXPECT_EQ(mixes.cell(1, 1).text, "Mix Name");
            EXPECT_EQ(mixes.cell(3, 1).text, "Grain Mix");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Where each report begins.

TEST(ReportOpening, TurnedDocumentGoesBackToTheSavedOrientationOnANewPage) {
    for (const bool onePage : {false, true}) {
        SCOPED_TRACE(onePage ? "one page summary" : "summary report");
        FramesWorld f;
        auto& g = runGroup(f, "Lactating Dairy Cow", false);
        f.start();
        // A landscape report before this one turned the document.
        f.vp.AddParagraph("Mineral table");
        f.vp.setOrientation(1);
        f.vp.NewPage();
        f.vp.AddParagraph("Landscape rows");
        f.ctx.OrientationChanged = true;

        if (onePage)
            Report::OnePageSummaryReport(f.ctx, g, f.vp);
        else
            Report::SummaryReport(f.ctx, g, f.vp);

        EXPECT_FALSE(f.ctx.OrientationChanged);
        const auto& breaks = f.journal().pageBreaks();
        ASSERT_GE(breaks.size(), 2u);
        EXPECT_EQ(breaks[1].newPage, 3);
        EXPECT_EQ(breaks[1].orientation, 0);
        const std::string title = onePage ? "One Page Summary (" : "Summary Report";
        const auto& paragraphs = f.journal().paragraphs();
        const auto it = std::find_if(paragraphs.begin(), paragraphs.end(),
                                     [&](const auto& p) { return p.text.rfind(title, 0) == 0; });
        ASSERT_NE(it, paragraphs.end());
        EXPECT_EQ(it->page, 3);
        EXPECT_DOUBLE_EQ(it->startY, f.vp.MarginTop());
        // No second break before the title.
        const auto& entries = f.journal().entries();
        size_t breaksBeforeTitle = 0;
        for (const auto& e : entries) {
            if (e.kind == JournalEntry::Paragraph && &f.journal().paragraphs()[e.index] == &*it) break;
            if (e.kind == JournalEntry::PageBreak) ++breaksBeforeTitle;
        }
        EXPECT_EQ(breaksBeforeTitle, 2u);
    }
}

struct OpeningCase {
    const char* name;
    bool onePage;
    int linesBefore;  // body lines written before the report; -1: a new page was just begun
    int titlePage;
    bool titleAtTop;
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportOpenings : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ReportOpenings, TitlePageAndPosition) {
    const auto& c = GetParam();
    FramesWorld f;
    auto& g = runGroup(f, "Growing/Finishing", true);
    f.start();
    if (c.linesBefore < 0) {
        f.vp.AddParagraph("Earlier report");
        f.vp.NewPage();
    } else if (c.linesBefore > 0) {
        std::string text = "Earlier report";
        for (int i = 1; i < c.linesBefore; ++i) text += "\r\nline";
        f.vp.AddParagraph(text);
    }
    if (c.onePage)
        Report::OnePageSummaryReport(f.ctx, g, f.vp);
    else
        Report::SummaryReport(f.ctx, g, f.vp);

    const std::string title = c.onePage ? "One Page Summary (" : "Summary Report";
    for (const auto& p : f.journal().paragraphs()) {
        if (p.text.rfind(title, 0) != 0) continue;
        EXPECT_EQ(p.page, c.titlePage);
        if (c.titleAtTop) {
            EXPECT_DOUBLE_EQ(p.startY, f.vp.MarginTop());
        }
        return;
    }
    ADD_FAILURE() << "no title";
}

INSTANTIATE_TEST_SUITE_P(Frames, ReportOpenings,
                         ::testing::Values(OpeningCase{"SummaryOnEmptyDocument", false, 0, 1, true},
                                           OpeningCase{"SummaryAfterNewPage", false, -1, 2, true},
                                           OpeningCase{"SummaryAfterTenLines", false, 10, 2, true},
                                           // Less than five lines down, but they show text: a new
                                           // page rather than writing over them.
                                           OpeningCase{"SummaryAfterTwoLines", false, 2, 2, true},
                                           OpeningCase{"OnePageOnEmptyDocument", true, 0, 1, true},
                                           OpeningCase{"OnePageAfterNewPage", true, -1, 2, true},
                                           OpeningCase{"OnePageAfterTenLines", true, 10, 2, true},
                                           // The one-page summary always wants a page of its own.
                                           OpeningCase{"OnePageAfterOneLine", true, 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Titles and derived values.

TEST(ReportTitles, SimulationNameLosesOnlyAnExactFileExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"Spring Rations.vsks", "Spring Rations"},
        {"Spring Rations.VSKS", "Spring Rations.VSKS"},
        {"Spring Rations", "Spring Rations"},
        {"vsks", "vsks"},
        {".vsks", ""},
        {"Herd.vsks.vsks", "Herd.vsks"},
        {"Herd.vsksx", "Herd.vsksx"},
    };
    FramesWorld f;
    auto& g = runGroup(f, "Dry Cow", true, "Dry");
    for (const auto& [simulationName, shown] : cases) {
        SCOPED_TRACE(simulationName);
        f.sim.SimulationName = simulationName;
        f.start();
        Report::SummaryReport(f.ctx, g, f.vp);
        EXPECT_EQ(f.journal().paragraphs().at(1).text,
                  std::string("  (Level One Solution - Dry, ") + shown + ", " + kToday + ")\r\n\r\n");
        f.start();
        Report::OnePageSummaryReport(f.ctx, g, f.vp);
        EXPECT_EQ(f.journal().paragraphs().at(0).text,
                  std::string("One Page Summary (Dry, ") + shown + ", " + kToday + ")\r\n");
    }
}

TEST(ReportTitles, DietSummaryNameColumnFitsTheLongestFeedNameInCharacters) {
    // "Maïs" and "Wheat" are both five bytes long: only a count of characters makes the
    // second one the longer.
    struct Case {
        std::vector<std::string> names;
        std::string widest;
    };
    const Case cases[] = {
        {{"Maïs", "Wheat", "Oats"}, "Wheat"},
        {{"Oats", "Corn Silage", "Rye"}, "Corn Silage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widest);
        FramesWorld f;
        // Three of the world's feeds under the case's names, and nothing else.
        const char* const sources[] = {"Corn Silage", "Ground Corn", "Soybean Meal 48"};
        FeedCollection renamed;
        for (size_t i = 0; i < c.names.size(); ++i) {
            auto feed = std::make_shared<FeedClass>(*f.sim.findFeed(sources[i]));
            feed->FeedName = c.names[i];
            renamed.add(feed, c.names[i]);
        }
        f.sim.FeedsCollection = renamed;
        auto& g = f.addGroup("G", "Growing/Finishing", false);
        g.QtyFed.item(1) = 3;
        g.QtyFed.item(2) = 4;
        g.QtyFed.item(3) = 1;
        ASSERT_EQ(f.run("G", true), "OK");
        f.start();
        Report::SummaryReport(f.ctx, g, f.vp);
        const JournalTable* feeds = tableHeaded(f.journal(), 1, "Diet Summary");
        ASSERT_NE(feeds, nullptr);
        EXPECT_DOUBLE_EQ(feeds->colWidths.at(0), f.vp.TextWidth(c.widest + "     "));
    }
}

// ---------------------------------------------------------------------------------------------
// Failures stop the report under its own name.

TEST(ReportFailures, AGroupWithoutModelResultsStopsTheReportUnderItsName) {
    const std::pair<const char*, void (*)(ReportContext&, const AnimalGroupClass&, document::ReportDocument&)>
        reports[] = {{"SummaryReport", &Report::SummaryReport},
                     {"OnePageSummaryReport", &Report::OnePageSummaryReport}};
    for (const auto& [name, report] : reports) {
        SCOPED_TRACE(name);
        FramesWorld f;
        auto& g = f.addGroup("Never run", "Dry Cow");
        f.start();
        try {
            report(f.ctx, g, f.vp);
            ADD_FAILURE() << "no failure";
        } catch (const ReportFailure& e) {
            EXPECT_EQ(e.objectName, "ReportsCode");
            EXPECT_EQ(e.procedureName, name);
            EXPECT_EQ(e.number, 9);  // subscript out of range: the result arrays are empty
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Positions: whatever the page breaks, nothing is written over what a page already holds.

struct Placement {
    int page;
    double top, bottom;
    std::string what;
};

std::vector<Placement> placements(const Journal& j, const document::TextMetrics& metrics) {
    std::vector<Placement> out;
    for (const auto& e : j.entries()) {
        if (e.kind == JournalEntry::Paragraph) {
            const auto& p = j.paragraphs()[e.index];
            for (const auto& line : p.lines)
                out.push_back(
                    {line.page, line.y, line.y + metrics.lineHeight(p.font), "line '" + line.text + "'"});
        } else if (e.kind == JournalEntry::Table) {
            const auto& t = j.tables()[e.index];
            for (size_t r = 0; r < t.rowY.size(); ++r)
                out.push_back({t.rowPages[r], t.rowY[r], t.rowY[r] + t.rowHeights[r],
                               "row " + std::to_string(r + 1) + " of table '" + t.cell(1, 1).text + "'"});
        }
    }
    return out;
}

// Every placement starts below everything written before it on its page and ends above the
// bottom margin: no page break, report opening included, ever moves back up over text.
void expectNoOverwrites(const FramesWorld& f) {
    const auto all = placements(f.journal(), *f.metrics);
    std::map<int, double> lowest;
    const double bottom = f.vp.PageHeight() - f.vp.MarginBottom();
    for (const auto& p : all) {
        double& low = lowest[p.page];
        EXPECT_GE(p.top + 0.01, low) << p.what << " on page " << p.page << " over earlier text";
        EXPECT_LE(p.bottom, bottom + 0.01) << p.what << " on page " << p.page << " below the bottom margin";
        low = std::max(low, p.bottom);
    }
}

TEST(PagePositions, ReportsOfEveryGroupFollowEachOtherWithoutOverwriting) {
    for (const float bodySize : {12.0f, 18.0f}) {
        for (const bool levelOne : {true, false}) {
            SCOPED_TRACE(std::to_string(bodySize) + (levelOne ? " Level 1" : " Level 2"));
            FramesWorld f;
            f.settings.BodyFontSize = bodySize;
            f.setUnits(false, false);
            std::vector<AnimalGroupClass*> groups;
            for (const char* type : kAnimalTypes) groups.push_back(&runGroup(f, type, levelOne));
            f.start();
            for (size_t i = 0; i < groups.size(); ++i) {
                if (i > 0 && f.vp.CurrentY() > f.vp.MarginTop()) f.vp.NewPage();
                // Every other group begins under a couple of lines of notes: a page that shows
                // text, though well within the top few lines.
                if (i % 2 == 1) f.vp.AddParagraph("Herd notes\r\nsecond line");
                Report::SetUpHeadandFoot(f.ctx, *groups[i], f.vp, false);
                Report::SummaryReport(f.ctx, *groups[i], f.vp);
                Report::OnePageSummaryReport(f.ctx, *groups[i], f.vp);
                Report::SummaryReport(f.ctx, *groups[i], f.vp);
            }
            f.vp.EndDocument();
            EXPECT_GE(f.vp.PageCount(), 15);
            expectNoOverwrites(f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Golden journals: the default simulation's group on the standard ration, metric, Mcal, Level 2.
// VESK_WRITE_GOLDEN=1 rewrites the files; a rewritten file is read through before it is kept.

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

class GoldenJournals : public ::testing::TestWithParam<bool> {};

TEST_P(GoldenJournals, DefaultSimulationMetricLevelTwo) {
    const bool onePage = GetParam();
    FramesWorld f;
    f.sim.SimulationName = f.sim.SimulationFileName;  // as the default simulation names itself
    AnimalGroupClass& g = f.group(General::kDefaultGroupName);
    testing::ReportWorld::feed(g, testing::ReportWorld::standardRation());
    ASSERT_EQ(f.run(g.Name, false), "OK");
    f.start();
    Report::SetUpHeadandFoot(f.ctx, g, f.vp, false);
    if (onePage)
        Report::OnePageSummaryReport(f.ctx, g, f.vp);
    else
        Report::SummaryReport(f.ctx, g, f.vp);
    const std::string dump = f.finish().dump();

    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" /
                      (onePage ? "summary_reports_one_page.journal" : "summary_reports_summary.journal");
    if (std::getenv("VESK_WRITE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "wrote " << path;
    }
    EXPECT_EQ(dump, readFile(path));
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenJournals, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "OnePageSummary" : "SummaryReport");
});

}  // namespace
}  // namespace vesk::reports
