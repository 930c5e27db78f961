#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::editors {

// The feeds screen's composition grid: 89 rows of label and value. Rows 0-2 are texts, 6 and 7
// flags, the rest numbers shown with two decimals in the units of the moment.
inline constexpr int kFeedGridRows = 89;
inline constexpr int kFeedNameRow = 0;
inline constexpr int kCategoryRow = 1;
inline constexpr int kIntRefNumRow = 2;
inline constexpr int kCostRow = 3;
inline constexpr int kPastureRow = 6;
inline constexpr int kHomeGrownRow = 7;

// The mix suffix every component's name ends in.
inline constexpr std::string_view kMixSuffix = " (M)";

// A component's name without the mix suffix; a name a file made elsewhere gave without it stays whole.
inline std::string withoutMixSuffix(const std::string& name) {
    return name.ends_with(kMixSuffix) ? name.substr(0, name.size() - kMixSuffix.size()) : name;
}

// The label of a row in the unit system given.
std::string feedGridLabel(int row, bool metric);

// The number field a row shows, nullptr for the text and flag rows.
float FeedClass::* feedGridField(int row);

// The value texts of rows 0-88 for a feed, as the grid shows them.
std::vector<std::string> feedGridValues(const FeedClass& feed, bool metric, const ProgramSettings& settings);

// Writes back into the feed the rows whose text changed since the fill (changed[row]); a row
// left alone keeps its stored value exactly. Unit conversions are the exact inverses of the
// display's. Row 0 is never read. Returns the label of the first changed row whose text does not
// convert (that row is skipped), or nothing.
std::optional<std::string> retrieveFeedGridValues(FeedClass& feed, const std::vector<std::string>& texts,
                                                  const std::vector<bool>& changed, bool metric,
                                                  const ProgramSettings& settings);

// The inclusive limits of a numeric row, by its label; nothing for the text and flag rows.
struct RowLimits {
    double lowest, highest;
};
std::optional<RowLimits> feedRowLimits(std::string_view label);

// The choice list of a row as "a|b|c"; empty for free text.
std::string feedRowChoices(int row);

// What a user's edit of a composition cell comes to.
struct CellVerdict {
    bool accept = true;
    std::string why;  // of a refusal, as the user is told it
    // The pair rule: the other row of "Concentrate"/"Forage" and the text it receives.
    int pairRow = -1;
    std::string pairText;
};

// Checks a typed value against its row (limits, numbers only where a number stood) and works
// out the pair rule. No message box: a refused value is not taken, and `why` says so.
CellVerdict validateFeedCell(int row, std::string_view label, std::string_view typed, std::string_view present,
                             const ProgramSettings& settings);

// The text an accepted value is shown with (two decimals when it is a number).
std::string acceptedCellText(std::string_view text, const ProgramSettings& settings);

}  // namespace vesk::editors
