#pragma once

#include <array>
#include <string>
#include <utility>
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

// The dialog's state while it is open: the boxes as it opened, then every edit as the user makes
// it; only closing writes them into the settings.
class ReportTextPresenter {
public:
    explicit ReportTextPresenter(ProgramSettings& settings) : settings_(settings), choices_(openReportText(settings)) {}

    const ReportTextChoices& choices() const { return choices_; }
    void setHeader(int part, std::string text);  // 0 left, 1 centre, 2 right
    void setLeftFooter(std::string text) { choices_.leftFooter = std::move(text); }
    void setRightFooter(std::string text) { choices_.rightFooter = std::move(text); }
    void setShowReportOptions(bool show) { choices_.showReportOptions = show; }
    // Continue or the close box.
    void close() { closeReportText(choices_, settings_); }

private:
    ProgramSettings& settings_;
    ReportTextChoices choices_;
};

}  // namespace vesk::reports::ui
