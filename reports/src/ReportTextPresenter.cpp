#include "reports/ReportTextPresenter.h"

namespace vesk::reports::ui {

const std::vector<std::string>& reportTextItems() {
    static const std::vector<std::string> items = {"Page Number",
                                                   "Group Name",
                                                   "Simulation Name",
                                                   "General Date (1/1/99 3:27:16 PM)",
                                                   "Long Date (Friday, January 1, 1999)",
                                                   "Medium Date (01-Jan-99)",
                                                   "Short Date (1/1/99)",
                                                   "Long Time (3:27:16 PM)",
                                                   "Short Time (3:27 PM)",
                                                   "24 Hr Time (15:27)"};
    return items;
}

ReportTextChoices openReportText(const ProgramSettings& settings) {
    ReportTextChoices c;
    c.header = settings.HeaderChoices;
    c.leftFooter = settings.FooterChoices[0];
    c.rightFooter = settings.FooterChoices[2];
    return c;
}

void closeReportText(const ReportTextChoices& choices, ProgramSettings& settings) {
    settings.HeaderChoices = choices.header;
    settings.FooterChoices[0] = choices.leftFooter;
    settings.FooterChoices[1] = "Disclaimer";
    settings.FooterChoices[2] = choices.rightFooter;
    settings.ShowReportOptions = choices.showReportOptions;
}

void ReportTextPresenter::setHeader(int part, std::string text) {
    if (part >= 0 && part < 3) choices_.header[part] = std::move(text);
}

}  // namespace vesk::reports::ui
