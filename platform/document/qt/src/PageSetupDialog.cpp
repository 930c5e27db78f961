#include "document/qt/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPageSize>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vesk::document::qt {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerMm = 1440.0 / 25.4;
constexpr double MaxMarginInches = 2.0;  // leaves text room on the smallest paper listed

struct Paper {
    QPageSize::PageSizeId id;
    const char* caption;
};

const Paper papers[] = {
    {QPageSize::Letter, "Letter (8.5 \u00d7 11 in)"},   {QPageSize::Legal, "Legal (8.5 \u00d7 14 in)"},
    {QPageSize::Tabloid, "Tabloid (11 \u00d7 17 in)"}, {QPageSize::A4, "A4 (210 \u00d7 297 mm)"},
    {QPageSize::A5, "A5 (148 \u00d7 210 mm)"},          {QPageSize::A3, "A3 (297 \u00d7 420 mm)"},
};

// A paper's short and long side in twips.
QSizeF portraitTwips(QPageSize::PageSizeId id) {
    const QSizeF points = QPageSize(id).size(QPageSize::Point);
    return QSizeF(std::min(points.width(), points.height()) * 20.0, std::max(points.width(), points.height()) * 20.0);
}

bool samePaper(QSizeF a, QSizeF b) {
    return std::abs(a.width() - b.width()) <= 20 && std::abs(a.height() - b.height()) <= 20;
}

}  // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& setup, QWidget* parent)
    : QDialog(parent), setup_(setup), metric_(QLocale().measurementSystem() == QLocale::MetricSystem) {
    setWindowTitle(tr("Page Setup"));
    setObjectName("PageSetupDialog");

    paper_ = new QComboBox(this);
    paper_->setObjectName("paper");
    const QSizeF current(std::min(setup.paperWidth, setup.paperHeight), std::max(setup.paperWidth, setup.paperHeight));
    int chosen = -1;
    for (const Paper& p : papers) {
        const QSizeF size = portraitTwips(p.id);
        if (samePaper(size, current)) chosen = paper_->count();
        paper_->addItem(QString::fromUtf8(p.caption), size);
    }
    if (chosen < 0) {
        // A paper set elsewhere stays choosable as it is.
        const double f = metric_ ? TwipsPerMm : TwipsPerInch;
        const QString unit = metric_ ? QStringLiteral("mm") : QStringLiteral("in");
        chosen = paper_->count();
        paper_->addItem(tr("Other (%1 \u00d7 %2 %3)")
                            .arg(QLocale().toString(current.width() / f, 'g', 4),
                                 QLocale().toString(current.height() / f, 'g', 4), unit),
                        current);
    }
    paper_->setCurrentIndex(chosen);

    auto* orientation = new QGroupBox(tr("Orientation"), this);
    portrait_ = new QRadioButton(tr("&Portrait"), orientation);
    landscape_ = new QRadioButton(tr("&Landscape"), orientation);
    portrait_->setObjectName("portrait");
    landscape_->setObjectName("landscape");
    (setup.orientation == 1 ? landscape_ : portrait_)->setChecked(true);
    auto* turn = new QHBoxLayout(orientation);
    turn->addWidget(portrait_);
    turn->addWidget(landscape_);
    turn->addStretch(1);

    auto* margins = new QGroupBox(metric_ ? tr("Margins (millimetres)") : tr("Margins (inches)"), this);
    auto* grid = new QGridLayout(margins);
    const char* names[4] = {"marginLeft", "marginRight", "marginTop", "marginBottom"};
    const QString captions[4] = {tr("L&eft"), tr("&Right"), tr("&Top"), tr("&Bottom")};
    const double values[4] = {setup.marginLeft, setup.marginRight, setup.marginTop, setup.marginBottom};
    for (int side = 0; side < 4; ++side) {
        auto* box = new QDoubleSpinBox(margins);
        box->setObjectName(names[side]);
        if (metric_) {
            box->setDecimals(1);
            box->setRange(0, MaxMarginInches * 25.4);
            box->setSingleStep(1);
            box->setValue(values[side] / TwipsPerMm);
        } else {
            box->setDecimals(2);
            box->setRange(0, MaxMarginInches);
            box->setSingleStep(0.05);
            box->setValue(values[side] / TwipsPerInch);
        }
        auto* label = new QLabel(captions[side], margins);
        label->setBuddy(box);
        grid->addWidget(label, side / 2, (side % 2) * 2);
        grid->addWidget(box, side / 2, (side % 2) * 2 + 1);
        margins_[side] = box;
        shown_[side] = box->value();
    }

    auto* note = new QLabel(tr("No printer is installed: reports are printed into PDF files on this page."), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* paperLabel = new QLabel(tr("P&aper"), this);
    paperLabel->setBuddy(paper_);
    form->addRow(paperLabel, paper_);
    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(margins);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

PageSetup PageSetupDialog::chosen() const {
    PageSetup s = setup_;
    const QSizeF paper = paper_->currentData().toSizeF();
    s.paperWidth = paper.width();
    s.paperHeight = paper.height();
    s.orientation = landscape_->isChecked() ? 1 : 0;
    const double f = metric_ ? TwipsPerMm : TwipsPerInch;
    double* sides[4] = {&s.marginLeft, &s.marginRight, &s.marginTop, &s.marginBottom};
    for (int side = 0; side < 4; ++side) {
        // A margin left as shown keeps its exact length; the box shows it rounded.
        if (margins_[side]->value() != shown_[side]) *sides[side] = std::round(margins_[side]->value() * f);
    }
    return s;
}

}  // namespace vesk::document::qt
