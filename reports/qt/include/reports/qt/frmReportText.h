#pragma once

#include <QDialog>

#include <functional>

#include "reports/ReportTextPresenter.h"

class QCheckBox;
class QComboBox;

namespace vesk::reports::ui {

// "Select Report Headers/Footers": a thin view over ReportTextChoices.
class frmReportText : public QDialog {
public:
    explicit frmReportText(const ReportTextChoices& choices, QWidget* parent = nullptr);
    // What the boxes hold now.
    ReportTextChoices choices() const;

    QComboBox* leftHeader;
    QComboBox* centerHeader;
    QComboBox* rightHeader;
    QComboBox* leftFooter;
    QComboBox* centerFooter;
    QComboBox* rightFooter;
    QCheckBox* showReportOptions;
};

// Runs the dialog modally; however it closes, its choices go into the settings.
using ReportTextRunner = std::function<int(frmReportText&)>;
void showReportText(ProgramSettings& settings, QWidget* parent, const ReportTextRunner& run = {});

}  // namespace vesk::reports::ui
