// The Options screen's presenter on its own: edits noted as they happen reach the settings only
// when the screen stores, and the summary list's current item follows what the chooser does to
// the list.

#include <gtest/gtest.h>

#include "shell/OptionsPresenter.h"

namespace vesk::shell::screens {
namespace {

struct OptionsPresenterTest : ::testing::Test {
    OptionsPresenterTest() {
        applyStandardSettings(settings, "/tmp");
        p.SetUpOptions();
    }
    int rowOf(const std::string& name) const {
        for (size_t i = 0; i < p.f.srList.size(); ++i)
            if (p.f.srList[i] == name) return static_cast<int>(i);
        return -1;
    }
    ProgramSettings settings;
    Simulation sim;
    OptionsPresenter p{settings, sim};
};

TEST_F(OptionsPresenterTest, EditsNotedOneByOneAreStoredOnlyWhenTheScreenStores) {
    p.setFlag(&OptionsFields::ionoForAll, true);
    p.setFlag(&OptionsFields::showReportOptions, false);
    p.setText(&OptionsFields::rightFooter, "Barn 3 rations");
    p.setText(&OptionsFields::zoom, "150%");
    p.setText(&OptionsFields::ygFC, "0.55");
    p.setHeader(1, "Simulation Name");
    p.setHeader(3, "out of range");  // ignored
    p.setChoice(&OptionsFields::bodyFontSize, 3);
    p.setChoice(&OptionsFields::zoomMode, 4);
    p.setReportChecked(&OptionsFields::groupReports, 2, true);
    p.setReportChecked(&OptionsFields::herdReports, 0, true);
    p.setReportChecked(&OptionsFields::herdReports, 99, true);  // ignored
    EXPECT_FALSE(settings.IonoForAll);
    EXPECT_EQ(settings.ZoomPercent, 100);

    p.RetrieveOptions();
    EXPECT_TRUE(settings.IonoForAll);
    EXPECT_FALSE(settings.ShowReportOptions);
    EXPECT_EQ(settings.FooterChoices, (std::array<std::string, 3>{"", "Disclaimer", "Barn 3 rations"}));
    EXPECT_EQ(settings.HeaderChoices[1], "Simulation Name");
    EXPECT_EQ(settings.ZoomPercent, 150);
    EXPECT_FLOAT_EQ(settings.YG_FC, 0.55f);
    EXPECT_EQ(settings.BodyFontSize, 14);
    EXPECT_EQ(settings.ZoomMode, 4);
    EXPECT_EQ(settings.DefaultGroupReportComponents, 4);
    EXPECT_EQ(settings.DefaultHerdReportComponents, 1);
}

// The texts every grid and box reads alike, in the three number boxes, with the decimal-comma
// option off and on (as the screen's own box sets it): a number is stored, a text that is none
// (a separator refused) leaves the setting as it was, as any text that is no number does here.
TEST_F(OptionsPresenterTest, ANumberBoxReadsATypedNumberAsEveryGridDoes) {
    const struct {
        const char* typed;
        float off, on;  // the number read; -1: refused for a separator
    } texts[] = {
        {"1,200", 1200, 1.2f},  {"2,5", -1, 2.5f},        {"3,5", -1, 3.5f},  {"1.5", 1.5f, 1.5f},
        {"12,345.5", 12345.5f, -1}, {"1,20", -1, 1.2f}, {"1.200,5", -1, 1200.5f}, {"1.250", 1.25f, 1250},
        {"1 200", 1200, 1200},  {"1 200 ", 1200, 1200},   {"1 20", -1, -1},   {"1.25,5", -1, -1},
    };
    for (const bool europe : {false, true}) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.typed) + (europe ? ", option on" : ", option off"));
            settings.YG_FC = settings.YG_NFC = settings.MPUtilMilkFactor = 7;
            p.setFlag(&OptionsFields::europe, europe);
            for (auto box : {&OptionsFields::ygFC, &OptionsFields::ygNFC, &OptionsFields::mpUtilMilkFactor})
                p.setText(box, t.typed);
            p.RetrieveOptions();
            EXPECT_EQ(settings.europe(), europe);
            const float read = europe ? t.on : t.off;
            for (const float stored : {settings.YG_FC, settings.YG_NFC, settings.MPUtilMilkFactor})
                EXPECT_FLOAT_EQ(stored, read < 0 ? 7 : read);
        }
    }
}

// The three number boxes show their numbers as the decimal comma writes them, and a click on the
// option writes what they keep, an entry typed too, the new way: each is read as it is shown.
TEST_F(OptionsPresenterTest, TheNumberBoxesFollowTheDecimalComma) {
    for (const bool europe : {false, true}) {
        SCOPED_TRACE(europe ? "turned off" : "turned on");
        settings.EuropeSettings = europe;
        settings.MPUtilMilkFactor = 1.125f;
        settings.YG_FC = 0.45f;
        p.SetUpOptions();
        EXPECT_EQ(p.f.mpUtilMilkFactor, europe ? "1,125" : "1.125");
        EXPECT_EQ(p.f.ygFC, europe ? "0,45" : "0.45");
        p.setText(&OptionsFields::ygNFC, europe ? "0,55" : "0.55");
        p.clickEuropeSettings(!europe);
        EXPECT_EQ(p.f.mpUtilMilkFactor, europe ? "1.125" : "1,125");
        EXPECT_EQ(p.f.ygNFC, europe ? "0.55" : "0,55");
        p.RetrieveOptions();
        EXPECT_FLOAT_EQ(settings.MPUtilMilkFactor, 1.125f);
        EXPECT_FLOAT_EQ(settings.YG_FC, 0.45f);
        EXPECT_FLOAT_EQ(settings.YG_NFC, 0.55f);
    }
}

TEST_F(OptionsPresenterTest, TheSummaryListsCurrentItemFollowsTheListThroughDrops) {
    ASSERT_EQ(p.f.srCurrent, -1);  // a fresh fill marks nothing
    EXPECT_EQ(p.listDragSource(), -1);
    p.setSummaryCurrent(36);  // past the last of 36
    EXPECT_EQ(p.f.srCurrent, -1);

    struct Case {
        const char* name;
        int current;   // before the drop
        int dragged;   // list row dropped on slot 4
        int expected;  // current after it
    };
    for (const Case& c : {Case{"the dragged item itself", 5, 5, -1}, Case{"an item after the dragged one", 7, 2, 6},
                          Case{"an item before the dragged one", 1, 4, 1}, Case{"no item", -1, 3, -1}}) {
        SCOPED_TRACE(c.name);
        p.SetUpOptions();
        p.setSummaryCurrent(c.current);
        const std::string current = c.current >= 0 ? p.f.srList[c.current] : "";
        const std::string dragged = p.f.srList[c.dragged];
        p.dropListItemOnSlot(c.dragged, 4);
        EXPECT_EQ(p.f.slotNames[4], dragged);
        EXPECT_EQ(p.f.srCurrent, c.expected);
        if (c.expected >= 0) {
            EXPECT_EQ(p.f.srList[c.expected], current);
        }
    }

    // Names returned to the list go to its end and leave the current item where it is.
    p.SetUpOptions();
    p.setSummaryCurrent(rowOf("Diet ME"));
    p.dropSlotOnList(0);
    p.dropListItemOnSlot(rowOf("DIP"), 1);  // sends "MP Balance" to the end
    EXPECT_EQ(p.f.srList[p.f.srCurrent], "Diet ME");
    EXPECT_EQ(p.listDragSource(), rowOf("Diet ME"));
    // Entering the screen again fills the list afresh, with no current item.
    p.SetUpOptions();
    EXPECT_EQ(p.f.srCurrent, -1);
}

// The keyboard's way: the current result goes to the current slot, and both move on so the next
// press places the next result in the next slot.
TEST_F(OptionsPresenterTest, TheCurrentResultGoesToTheCurrentSlotAndBothMoveOn) {
    EXPECT_EQ(p.f.slotCurrent, 0);
    p.placeCurrentResult();  // no current result: nothing moves
    EXPECT_EQ(p.f.slotNames[0], "ME Balance");

    p.setSlotCurrent(4);
    p.setSlotCurrent(9);  // out of range: unchanged
    EXPECT_EQ(p.f.slotCurrent, 4);
    const int row = rowOf("Diet ME");
    p.setSummaryCurrent(row);
    const std::string next = p.f.srList[static_cast<size_t>(row) + 1];
    p.placeCurrentResult();
    EXPECT_EQ(p.f.slotNames[4], "Diet ME");
    EXPECT_EQ(rowOf("Diet ME"), -1);
    EXPECT_EQ(p.f.srList[static_cast<size_t>(p.f.srCurrent)], next);
    EXPECT_EQ(p.f.slotCurrent, 5);
    // Onto a filled slot: its result goes back to the end of the list, as a drop sends it.
    p.placeCurrentResult();
    EXPECT_EQ(p.f.slotNames[5], next);
    EXPECT_EQ(p.f.srList.back(), "Predicted Dry Matter Intake");
    // The last slot stays current; the last row of the list stays current as the list shrinks.
    p.setSlotCurrent(8);
    p.setSummaryCurrent(static_cast<int>(p.f.srList.size()) - 1);
    p.placeCurrentResult();
    EXPECT_EQ(p.f.slotNames[8], "Predicted Dry Matter Intake");
    EXPECT_EQ(p.f.slotCurrent, 8);
    EXPECT_EQ(p.f.srList[static_cast<size_t>(p.f.srCurrent)], "Predicted Ruminal pH");
    // Entering the screen again starts at the first slot.
    p.SetUpOptions();
    EXPECT_EQ(p.f.slotCurrent, 0);
}

}  // namespace
}  // namespace vesk::shell::screens
