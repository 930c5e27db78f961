// The report headers dialog without its widgets: it opens on the stored choices with its box
// ticked, holds every edit until it closes, and closing always stores "Disclaimer" in the centre.

#include <gtest/gtest.h>

#include "reports/ReportTextPresenter.h"

namespace vesk::reports::ui {
namespace {

TEST(ReportTextPresenter, HoldsEditsUntilItClosesAndAlwaysStoresTheDisclaimer) {
    ProgramSettings s;
    s.HeaderChoices = {"Page Number", "Group Name", "Short Date (1/1/99)"};
    s.FooterChoices = {"Simulation Name", "Something Else", "Page Number"};
    s.ShowReportOptions = false;
    ReportTextPresenter p(s);
    EXPECT_EQ(p.choices().header, s.HeaderChoices);
    EXPECT_EQ(p.choices().leftFooter, "Simulation Name");
    EXPECT_EQ(p.choices().centerFooter, "Disclaimer");
    EXPECT_EQ(p.choices().rightFooter, "Page Number");
    EXPECT_TRUE(p.choices().showReportOptions);  // ticked whenever it opens

    p.setHeader(0, "Kelmor Farm, Barn 2");
    p.setHeader(3, "no such part");
    p.setRightFooter("");
    p.setShowReportOptions(false);
    EXPECT_EQ(s.HeaderChoices[0], "Page Number");  // nothing stored while open
    p.close();
    EXPECT_EQ(s.HeaderChoices, (std::array<std::string, 3>{"Kelmor Farm, Barn 2", "Group Name", "Short Date (1/1/99)"}));
    EXPECT_EQ(s.FooterChoices, (std::array<std::string, 3>{"Simulation Name", "Disclaimer", ""}));
    EXPECT_FALSE(s.ShowReportOptions);
}

}  // namespace
}  // namespace vesk::reports::ui
