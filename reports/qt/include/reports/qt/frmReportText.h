#pragma once

#include <QDialog>

#include <functional>

#include "reports/ReportTextPresenter.h"

class QCheckBox;
class QComboBox;

namespace vesk::reports::ui {

// "Select Report Headers/Footers": shows its presenter's choices and passes on every edit.
class frmReportText : public QDialog {
public:
    explicit frmReportText(ReportTextPresenter& presenter, QWidget* parent = nullptr);
    ReportTextPresenter& presenter() { return presenter_; }
    // The choices the boxes show, as the presenter holds them.
    const ReportTextChoices& choices() const { return presenter_.choices(); }

    QComboBox* leftHeader;
    QComboBox* centerHeader;
    QComboBox* rightHeader;
    QComboBox* leftFooter;
    QComboBox* centerFooter;
    QComboBox* rightFooter;
    QCheckBox* showReportOptions;

protected:
    // Continue and the close box store alike, as the dialog closes: closed by the program's end, its
    // choices are in the settings before they are written.
    void done(int result) override;

private:
    ReportTextPresenter& presenter_;
};

// Runs the dialog modally; however it closes, its choices go into the settings.
using ReportTextRunner = std::function<int(frmReportText&)>;
void showReportText(ProgramSettings& settings, QWidget* parent, const ReportTextRunner& run = {});

}  // namespace vesk::reports::ui
