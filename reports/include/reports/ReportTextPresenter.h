#pragma once

#include <array>
#include <string>
#include <vector>

#include "simulation/ProgramSettings.h"

namespace vesk::reports::ui {

// The header and footer dialog without its widgets: what its boxes show when it opens and what
// its closing stores.
struct ReportTextChoices {
    std::array<std::string, 3> header;  // left, centre, right
    std::string leftFooter;
    std::string centerFooter = "Disclaimer";  // fixed
    std::string rightFooter;
    bool showReportOptions = true;
};

// The items of every box, in list order.
const std::vector<std::string>& reportTextItems();

// The boxes as the dialog opens: the stored choices, "Disclaimer" in the centre footer and the
// check box ticked.
ReportTextChoices openReportText(const ProgramSettings& settings);

// Closing by Continue or by the close box: the boxes' texts go into the settings unchanged (an
// empty box is an empty part), the centre footer is always "Disclaimer".
void closeReportText(const ReportTextChoices& choices, ProgramSettings& settings);

}  // namespace vesk::reports::ui
