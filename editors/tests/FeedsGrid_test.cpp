#include <gtest/gtest.h>

#include "editors/FeedsGrid.h"
#include "FeedLibrarySupport.h"

using namespace vesk;
using namespace vesk::editors;
using namespace vesk::editors::testing;

namespace {

std::vector<bool> onlyRow(int row) {
    std::vector<bool> changed(kFeedGridRows, false);
    changed[static_cast<size_t>(row)] = true;
    return changed;
}

int rowOf(std::string_view label, bool metric) {
    for (int r = 0; r < kFeedGridRows; ++r)
        if (feedGridLabel(r, metric) == label) return r;
    return -1;
}

}  // namespace

TEST(FeedGrid, ShowsUnitsAndNeverRoundsWhatWasOnlyViewed) {
    ProgramSettings settings;
    FeedClass feed = *makeFeed("Hay", 100);
    feed.IntRefNum.clear();
    const auto english = feedGridValues(feed, false, settings);
    ASSERT_EQ(english.size(), static_cast<size_t>(kFeedGridRows));
    EXPECT_EQ(feedGridLabel(3, false), "Cost ($/English Ton)");
    EXPECT_EQ(english[3], "90.72");
    EXPECT_EQ(feedGridLabel(62, false), "Vitamin A (1000 IU/lb)");
    EXPECT_EQ(english[62], "2.27");  // 5 / 2.20462
    EXPECT_EQ(english[2], "None");
    EXPECT_EQ(english[49], "0.01");
    EXPECT_EQ(english[6], "False");

    // Nothing changed: the record keeps every value exactly, the empty IFN included.
    FeedClass back = feed;
    EXPECT_FALSE(retrieveFeedGridValues(back, english, std::vector<bool>(kFeedGridRows, false), false, settings));
    EXPECT_EQ(back.Cost, 100.0f);
    EXPECT_EQ(back.P, 0.0123f);
    EXPECT_EQ(back.IntRefNum, "");

    // A changed cost comes back through the exact inverse of the display factor.
    auto texts = english;
    texts[3] = "181.436";
    ASSERT_FALSE(retrieveFeedGridValues(back, texts, onlyRow(3), false, settings));
    EXPECT_FLOAT_EQ(back.Cost, 200.0f);
    texts[62] = "2.20462";
    ASSERT_FALSE(retrieveFeedGridValues(back, texts, onlyRow(62), false, settings));
    EXPECT_FLOAT_EQ(back.VitA, 2.20462f * 2.20462f);

    // A changed cell that does not convert is named and skipped.
    texts[11] = "lots";
    const auto refused = retrieveFeedGridValues(back, texts, onlyRow(11), false, settings);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "CP (%DM)");
    EXPECT_EQ(back.CP, 12.3456f);
}

TEST(FeedGrid, LimitsByLabel) {
    ProgramSettings settings;
    struct Case {
        const char* label;
        const char* typed;
        bool accept;
    };
    const Case cases[] = {
        {"CP (%DM)", "625", true},         {"CP (%DM)", "626", false},
        {"Dry Matter (% As-Fed)", "0", false}, {"Dry Matter (% As-Fed)", "1", true},
        {"Ca - Bioavailability (g/g)", "1", true}, {"Ca - Bioavailability (g/g)", "1.01", false},
        {"Cost ($/Metric Ton)", "30000", true},    {"Cost ($/English Ton)", "30000.01", false},
        {"NDF (%DM)", "-1", false},        {"NDF (%DM)", "", false},
        {"NDF (%DM)", "hay", false},       {"Protein-A (%/hr)", "1000000", true},
        {"Vitamin E (IU/lb)", "500000", true}, {"Copper (mg/kg)", "1000001", false},
    };
    for (const auto& c : cases) {
        const int row = rowOf(c.label, std::string_view(c.label).find("/lb") == std::string_view::npos &&
                                           std::string_view(c.label).find("English") == std::string_view::npos);
        ASSERT_GE(row, 0) << c.label;
        EXPECT_EQ(validateFeedCell(row, c.label, c.typed, "5.00", settings).accept, c.accept) << c.label << " " << c.typed;
    }
    // The text rows take part in no range check.
    EXPECT_TRUE(validateFeedCell(2, "Int-Ref-Num", "5-01-234", "12.00", settings).accept);
    // A refusal says why.
    const int dm = rowOf("Dry Matter (% As-Fed)", true);
    EXPECT_EQ(validateFeedCell(dm, "Dry Matter (% As-Fed)", "250", "33.00", settings).why,
              "Dry Matter (% As-Fed) 250 is above 100, the most it may be.");
    EXPECT_EQ(validateFeedCell(dm, "Dry Matter (% As-Fed)", "abc", "33.00", settings).why,
              "Dry Matter (% As-Fed) \"abc\" is not a number.");
    EXPECT_EQ(validateFeedCell(dm, "Dry Matter (% As-Fed)", "1e39", "33.00", settings).why,
              "Dry Matter (% As-Fed) 1e39 is above 100, the most it may be.");
}

TEST(FeedGrid, ConcentrateAndForageMakeAHundred) {
    ProgramSettings settings;
    const CellVerdict conc = validateFeedCell(4, "Concentrate (%DM)", "30", "0.00", settings);
    EXPECT_EQ(conc.pairRow, 5);
    EXPECT_EQ(conc.pairText, "70.00");
    EXPECT_EQ(acceptedCellText("30", settings), "30.00");
    const CellVerdict forage = validateFeedCell(5, "Forage (%DM)", "12.5", "0.00", settings);
    EXPECT_EQ(forage.pairRow, 4);
    EXPECT_EQ(forage.pairText, "87.50");

    settings.EuropeSettings = 1;
    const CellVerdict comma = validateFeedCell(5, "Forage (%DM)", "12,5", "0,00", settings);
    EXPECT_TRUE(comma.accept);
    EXPECT_EQ(acceptedCellText("12,5", settings), "12,50");
    FeedClass feed;
    auto texts = feedGridValues(feed, true, settings);
    texts[5] = "12,50";
    ASSERT_FALSE(retrieveFeedGridValues(feed, texts, onlyRow(5), true, settings));
    EXPECT_EQ(feed.Forage, 12.5f);
}

TEST(FeedGrid, ChoiceLists) {
    EXPECT_EQ(feedRowChoices(1),
              "Grass Forage|Legume Forage|Grain Type Forage|Energy Concentrate|Protein Concentrate|By-Product "
              "Feed|Mineral|Commercial Feed");
    EXPECT_EQ(feedRowChoices(6), "True|False");
    EXPECT_EQ(feedRowChoices(8), "");
}
