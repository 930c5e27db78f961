#pragma once
// The page set-up of reports printed into PDF files: paper, orientation and margins. The
// print system's own page set-up works only with a printer, which a machine may not have.

#include <QDialog>

#include "document/qt/Printing.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace vesk::document::qt {

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on `setup`; a paper that is none of the listed sizes is listed as it is.
    explicit PageSetupDialog(const PageSetup& setup, QWidget* parent = nullptr);

    // `setup` as the dialog shows it now (the printer name is kept).
    PageSetup chosen() const;

    // Margins are shown in millimetres where the locale measures in metric, else in inches.
    bool metric() const { return metric_; }

    QComboBox* paper() const { return paper_; }
    QRadioButton* portrait() const { return portrait_; }
    QRadioButton* landscape() const { return landscape_; }
    // Left, right, top, bottom.
    QDoubleSpinBox* margin(int side) const { return margins_[side]; }

private:
    PageSetup setup_;
    bool metric_;
    QComboBox* paper_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QDoubleSpinBox* margins_[4];
    double shown_[4];  // the margins as first shown
};

}  // namespace vesk::document::qt
