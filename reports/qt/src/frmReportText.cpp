#include "reports/qt/frmReportText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/qt/Labels.h"

namespace vesk::reports::ui {

namespace {

QFont dialogFont(bool bold = false, bool underline = false) {
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QComboBox* choiceBox(const QString& name, const std::string& text) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& item : reportTextItems()) box->addItem(QString::fromStdString(item));
    // The entry shown is marked, so the arrow keys go on from there.
    const QString shown = QString::fromStdString(text);
    box->setCurrentIndex(box->findText(shown, Qt::MatchExactly));
    box->setCurrentText(shown);
    box->setMinimumWidth(170);
    return box;
}

QLabel* label(const char* text, bool heading = false) {
    auto* l = new QLabel(text);
    l->setFont(dialogFont(true, heading));
    if (heading) l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

frmReportText::frmReportText(ReportTextPresenter& presenter, QWidget* parent)
    : QDialog(parent), presenter_(presenter) {
    const ReportTextChoices& c = presenter_.choices();
    setObjectName("frmReportText");
    setWindowTitle("Select Report Headers/Footers");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(dialogFont());
    leftHeader = choiceBox("cboLeftHeader", c.header[0]);
    centerHeader = choiceBox("cboCenterHeader", c.header[1]);
    rightHeader = choiceBox("cboRightHeader", c.header[2]);
    leftFooter = choiceBox("cboLeftFooter", c.leftFooter);
    centerFooter = new QComboBox;
    centerFooter->setObjectName("cboCenterFooter");
    centerFooter->addItem(QString::fromStdString(c.centerFooter));
    centerFooter->setEnabled(false);
    rightFooter = choiceBox("cboRightFooter", c.rightFooter);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label("Header Text", true), 0, 1);
    grid->addWidget(label("Footer Text", true), 0, 4);
    const char* sides[] = {"Left", "Center", "Right"};
    QComboBox* headers[] = {leftHeader, centerHeader, rightHeader};
    QComboBox* footers[] = {leftFooter, centerFooter, rightFooter};
    for (int i = 0; i < 3; ++i) {
        QLabel* header = label(sides[i]);
        QLabel* footer = label(sides[i]);
        // Two boxes share each side's caption, so the caption names neither (a screen reader calls
        // a box by the label that names it, over the box's own name): the name says which column.
        vesk::ui::qt::setAccessibleNames(headers[i], QString("%1 Header").arg(sides[i]));
        vesk::ui::qt::setAccessibleNames(footers[i], QString("%1 Footer").arg(sides[i]));
        grid->addWidget(header, i + 1, 0);
        grid->addWidget(headers[i], i + 1, 1);
        grid->addWidget(footer, i + 1, 3);
        grid->addWidget(footers[i], i + 1, 4);
    }
    grid->setColumnMinimumWidth(2, 24);
    auto* cont = new QPushButton("&Continue");
    cont->setObjectName("cmdContinue");
    cont->setFont(dialogFont(true));
    cont->setMinimumSize(170, 36);
    cont->setDefault(true);
    grid->addWidget(cont, 4, 0, 1, 5, Qt::AlignCenter);
    grid->setRowMinimumHeight(4, 70);
    showReportOptions = new QCheckBox("Show this Header/Footer Edit Screen for Every Report");
    showReportOptions->setObjectName("chkShowReportOptions");
    showReportOptions->setFont(dialogFont(true));
    showReportOptions->setLayoutDirection(Qt::RightToLeft);  // box to the right of its caption
    showReportOptions->setChecked(c.showReportOptions);
    grid->addWidget(showReportOptions, 5, 0, 1, 5, Qt::AlignRight);
    connect(cont, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint());

    // Every edit reaches the presenter as it is made, by mouse or keys.
    for (int i = 0; i < 3; ++i)
        connect(headers[i], &QComboBox::currentTextChanged, this,
                [this, i](const QString& t) { presenter_.setHeader(i, t.toStdString()); });
    connect(leftFooter, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { presenter_.setLeftFooter(t.toStdString()); });
    connect(rightFooter, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { presenter_.setRightFooter(t.toStdString()); });
    connect(showReportOptions, &QCheckBox::toggled, this, [this](bool on) { presenter_.setShowReportOptions(on); });
}

void frmReportText::done(int result) {
    presenter_.close();
    QDialog::done(result);
}

void showReportText(ProgramSettings& settings, QWidget* parent, const ReportTextRunner& run) {
    ReportTextPresenter presenter(settings);
    frmReportText dialog(presenter, parent);
    if (run)
        run(dialog);
    else
        dialog.exec();
    // However the run ended, the choices are stored (the dialog stored them too as it closed).
    presenter.close();
}

}  // namespace vesk::reports::ui
