#include "shell/qt/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/qt/NumberBoxes.h"
#include "quillet/Quillet.h"
#include "reports/ReportTextPresenter.h"
#include "shellapi/ScreenHost.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"
#include "ui/qt/PageKeys.h"

namespace vesk::shell::screens {

namespace {

constexpr const char* kDragFormat = "application/x-vesk-summary-result";

QFont arial(bool bold = false) {
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

QCheckBox* check(const char* name, const char* caption) {
    auto* c = new QCheckBox(caption);
    c->setObjectName(name);
    return c;
}

QComboBox* combo(const char* name, bool editable) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QListWidget* checkList(const char* name) {
    auto* l = new vesk::ui::qt::ListWidget;
    l->setObjectName(name);
    return l;
}

void fillChecks(QListWidget* list, const std::vector<CheckedItem>& items) {
    if (list->count() != static_cast<int>(items.size())) {
        list->clear();
        for (const auto& i : items) {
            auto* item = new QListWidgetItem(QString::fromStdString(i.caption), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        }
    }
    for (int r = 0; r < list->count(); ++r) {
        list->item(r)->setText(QString::fromStdString(items[r].caption));
        list->item(r)->setCheckState(items[r].selected ? Qt::Checked : Qt::Unchecked);
    }
}

// The page shown while no feed-library page is plugged in: the rows, read only.
class LibraryListPage : public OptionsPage {
public:
    explicit LibraryListPage(ProgramSettings& settings) : settings_(settings) {
        widget_ = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(widget_.get());
        l->addWidget(new QLabel("Feed Libraries"));
        list_ = new vesk::ui::qt::ListWidget;
        list_->setObjectName("lstLibraries");
        l->addWidget(list_);
    }
    QWidget* widget() override { return widget_.get(); }
    void fill() override {
        list_->clear();
        for (int i = 0; i < settings_.NumFeedLibraries && i < static_cast<int>(settings_.FeedLibraries.size()); ++i)
            list_->addItem(QString::fromStdString(settings_.FeedLibraries[i].LibraryName));
        if (list_->count() > 0) list_->setCurrentRow(0);
    }
    void store() override {}

private:
    ProgramSettings& settings_;
    std::unique_ptr<QWidget> widget_;
    QListWidget* list_;
};

}  // namespace

frmOptions::frmOptions(ProgramSettings& settings, const Simulation& simulation, vesk::ui::Prompts& prompts,
                       std::unique_ptr<OptionsPage> feedLibraries, QWidget* parent)
    : QWidget(parent), presenter_(settings, simulation), prompts_(prompts), feedLibraries_(std::move(feedLibraries)) {
    setObjectName("Options");
    setFont(arial());
    if (!feedLibraries_) feedLibraries_ = std::make_unique<LibraryListPage>(settings);
    OptionTabs = new QTabWidget;
    OptionTabs->setObjectName("OptionTabs");
    OptionTabs->addTab(summaryPage(), "Summary Results");
    OptionTabs->addTab(reportsPage(), "Reports");
    OptionTabs->addTab(feedLibraries_->widget(), "Feed Libraries");
    OptionTabs->addTab(miscellaneousPage(), "Miscellaneous");
    vesk::ui::qt::namePagesByTheirTabs(OptionTabs);
    auto* l = new QVBoxLayout(this);
    l->addWidget(OptionTabs);
    vesk::ui::qt::addPageKeys(this);

    presenter_.installedFonts = [] {
        std::vector<std::string> out;
        for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
        return out;
    };
    presenter_.fillFeedLibraries = [this] { feedLibraries_->fill(); };
    presenter_.storeFeedLibraries = [this] { feedLibraries_->store(); };
    presenter_.changed = [this] { showState(); };
    connectBoxes();
    showState();
}

// The hosted page's widget belongs to the page, not to the tab control.
frmOptions::~frmOptions() {
    if (feedLibraries_) {
        const int at = OptionTabs->indexOf(feedLibraries_->widget());
        if (at >= 0) OptionTabs->removeTab(at);
        feedLibraries_->widget()->setParent(nullptr);
    }
}

QWidget* frmOptions::summaryPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* lbl = new QLabel("Drag Desired Summary Results To/From Available Slots");
    lbl->setObjectName("lblInstructions");
    lbl->setAlignment(Qt::AlignCenter);
    grid->addWidget(lbl, 0, 0, 1, 2);
    lstSR = new vesk::ui::qt::ListWidget;
    lstSR->setObjectName("lstSR");
    lstSR->setFixedWidth(230);
    lstSR->setAcceptDrops(true);
    lstSR->viewport()->setAcceptDrops(true);
    lstSR->viewport()->installEventFilter(this);
    lstSR->installEventFilter(this);
    lstSR->setAccessibleName("Summary Results");
    vesk::ui::qt::announceCurrentEntryOnEntry(lstSR);
    lstSR->setAccessibleDescription("Enter or Space places the current result in the current slot");
    grid->addWidget(lstSR, 1, 0, 9, 1);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton;
        b->setObjectName(QString("cmdSumRes%1").arg(i));
        b->setFixedSize(236, 27);
        b->setAcceptDrops(true);
        b->installEventFilter(this);
        // The current slot shows pressed; only the presenter sets it.
        b->setCheckable(true);
        // Held down shows the current slot; it is a button, not a tick box.
        vesk::ui::qt::setAccessibleRole(b, QAccessible::Button);
        vesk::ui::qt::tellNameChanges(b);
        b->setAccessibleDescription(QString("Summary result slot %1; Delete empties it").arg(i + 1));
        cmdSumRes[i] = b;
        grid->addWidget(b, 1 + i, 1);
    }
    chkDefaultSummaryResults = check("chkDefaultSummaryResults",
                                     "Show Default Summary Results as a Function of the Animal Type?");
    chkDefaultSummaryResults->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(chkDefaultSummaryResults, 10, 0, 1, 2, Qt::AlignCenter);
    // Spare height goes below, so the slots keep their spacing beside the list.
    grid->setRowStretch(11, 1);
    return page;
}

QWidget* frmOptions::reportsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* groupLabel = new QLabel("Default &Group Report Components");
    left->addWidget(groupLabel);
    lstGroupReportComp = checkList("lstGroupReportComp");
    vesk::ui::qt::nameByLabel(groupLabel, lstGroupReportComp);
    left->addWidget(lstGroupReportComp, 3);
    auto* herdLabel = new QLabel("Default H&erd Report Components");
    left->addWidget(herdLabel);
    lstHerdReportComp = checkList("lstHerdReportComp");
    vesk::ui::qt::nameByLabel(herdLabel, lstHerdReportComp);
    lstHerdReportComp->setFixedHeight(90);
    left->addWidget(lstHerdReportComp);
    auto* fraFonts = new QGroupBox("Fonts");
    fraFonts->setObjectName("fraFonts");
    auto* fonts = new QGridLayout(fraFonts);
    // Editable: a font that is not installed keeps its stored name.
    cboHeaderFont = combo("cboHeaderFont", true);
    cboHeaderFontSize = combo("cboHeaderFontSize", false);
    cboBodyFont = combo("cboBodyFont", true);
    cboBodyFontSize = combo("cboBodyFontSize", false);
    auto* headerFontLabel = new QLabel("Hea&der / Footer");
    vesk::ui::qt::nameByLabel(headerFontLabel, cboHeaderFont);
    vesk::ui::qt::setAccessibleNames(cboHeaderFontSize, "Header / Footer Font Size");
    fonts->addWidget(headerFontLabel, 0, 0);
    fonts->addWidget(cboHeaderFont, 0, 1);
    fonts->addWidget(cboHeaderFontSize, 0, 2);
    auto* bodyFontLabel = new QLabel("&Body");
    vesk::ui::qt::nameByLabel(bodyFontLabel, cboBodyFont);
    vesk::ui::qt::setAccessibleNames(cboBodyFontSize, "Body Font Size");
    fonts->addWidget(bodyFontLabel, 1, 0);
    fonts->addWidget(cboBodyFont, 1, 1);
    fonts->addWidget(cboBodyFontSize, 1, 2);
    fonts->setColumnStretch(1, 1);
    left->addWidget(fraFonts);
    auto* zoom = new QFormLayout;
    cboZoom = combo("cboZoom", true);
    for (const char* z : {"25%", "50%", "55%", "60%", "65%", "70%", "75%", "80%", "85%", "90%", "95%", "100%", "150%",
                          "200%", "400%"})
        cboZoom->addItem(z);
    cboZoomMode = combo("cboZoomMode", false);
    for (const char* m : {"Percentage", "Thumbnail", "Two Pages", "Whole Page", "Page Width", "Stretch"})
        cboZoomMode->addItem(m);
    auto* zoomLabel = new QLabel("Default &Zoom Setting");
    auto* zoomModeLabel = new QLabel("Default Zoom &Mode");
    vesk::ui::qt::nameByLabel(zoomLabel, cboZoom);
    vesk::ui::qt::nameByLabel(zoomModeLabel, cboZoomMode);
    zoom->addRow(zoomLabel, cboZoom);
    zoom->addRow(zoomModeLabel, cboZoomMode);
    left->addLayout(zoom);
    row->addLayout(left, 1);

    auto* fra = new QGroupBox("Headers and Footers");
    fra->setObjectName("fraHeadersAndFooters");
    auto* hf = new QGridLayout(fra);
    cboLeftHeader = combo("cboLeftHeader", true);
    cboCenterHeader = combo("cboCenterHeader", true);
    cboRightHeader = combo("cboRightHeader", true);
    cboLeftFooter = combo("cboLeftFooter", true);
    cboCenterFooter = combo("cboCenterFooter", false);
    cboCenterFooter->addItem("Disclaimer");
    cboCenterFooter->setEnabled(false);
    cboRightFooter = combo("cboRightFooter", true);
    for (QComboBox* c : {cboLeftHeader, cboCenterHeader, cboRightHeader, cboLeftFooter, cboRightFooter})
        for (const auto& item : reports::ui::reportTextItems()) c->addItem(QString::fromStdString(item));
    auto* headerText = new QLabel("Header Text");
    headerText->setFont(arial(true));
    hf->addWidget(headerText, 0, 0, 1, 2);
    const char* sides[] = {"Left", "Center", "Right"};
    QComboBox* headers[] = {cboLeftHeader, cboCenterHeader, cboRightHeader};
    QComboBox* footers[] = {cboLeftFooter, cboCenterFooter, cboRightFooter};
    // A header box and a footer box share each side's caption, so the caption names neither (a
    // screen reader calls a box by the label that names it, over the box's own name): each box's
    // name says which it is.
    for (int i = 0; i < 3; ++i) {
        auto* side = new QLabel(sides[i]);
        vesk::ui::qt::setAccessibleNames(headers[i], QString("%1 Header").arg(sides[i]));
        hf->addWidget(side, 1 + i, 0);
        hf->addWidget(headers[i], 1 + i, 1);
    }
    auto* footerText = new QLabel("Footer Text");
    footerText->setFont(arial(true));
    hf->addWidget(footerText, 4, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        auto* side = new QLabel(sides[i]);
        vesk::ui::qt::setAccessibleNames(footers[i], QString("%1 Footer").arg(sides[i]));
        hf->addWidget(side, 5 + i, 0);
        hf->addWidget(footers[i], 5 + i, 1);
    }
    chkShowReportOptions = check("chkShowReportOptions", "Show Header/Footer Edit Screen For Every Report");
    hf->addWidget(chkShowReportOptions, 8, 0, 1, 2, Qt::AlignLeft);
    hf->setRowStretch(9, 1);
    row->addWidget(fra, 1);
    return page;
}

QWidget* frmOptions::miscellaneousPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* top = new QGridLayout;
    chkToolbarText = check("chkToolbarText", "Show Captions for Toolbar Buttons?");
    chkRunCompOnChange = check("chkRunCompOnChange", "Re-Run Computations After Ration Change?");
    chkShowIterativeOptimizer = check("chkShowIterativeOptimizer", "Show Iterative Optimizer");
    chkShowIterativeOptimizer->hide();
    chkEuropeSettings = check("chkEuropeSettings", "Use comma as decimal separator");
    top->addWidget(chkToolbarText, 0, 0, Qt::AlignLeft);
    top->addWidget(chkRunCompOnChange, 1, 0, Qt::AlignLeft);
    top->addWidget(chkShowIterativeOptimizer, 0, 1, Qt::AlignLeft);
    top->addWidget(chkEuropeSettings, 1, 1, Qt::AlignLeft);
    l->addLayout(top);

    auto* fra = new QGroupBox("Advanced Options");
    fra->setObjectName("fraAdvancedOptions");
    fraAdvancedOptions = fra;
    auto* adv = new QGridLayout(fra);
    chkNegRumBalAdj = check("chkNegRumBalAdj", "Enable the Adjustment for a Negative Ruminal Nitrogen Balance");
    chkPrtB3Adjust = check("chkPrtB3Adjust", "Adjust Protein B3 Fraction Associated with CHO Escaping the Rumen?");
    chkAdjustPeptideDeg =
        check("chkAdjustPeptideDeg", "Enable the Adjustment for Undegraded Peptide Escaping the Rumen?");
    chkIonoForAll = check("chkIonoForAll", "Enable Ionophores for All Animal Classes?");
    chkCopyLPMatrix = check("chkCopyLPMatrix", "Copy LP Matrices to Clipboard?");
    chkUseBeefNRC = check("chkUseBeefNRC", "Use Beef NRC MP Maintenance Requirements");
    chkUseHarwin = check("chkUseHarwin", "Always Use Harwin Equation for Lactating Dairy Cows");
    chkAdvancedUrinaryN = check("chkAdvancedUrinaryN", "Adv. Urinary N ?");
    chkUseCB2ForPB3 = check("chkUseCB2ForPB3", "Use CHO B2 for Prt B3 ?");
    chkMicrobialAsh = check("chkMicrobialAsh", "Adv. Microbial Ash ?");
    chkpHYldAdjFC = check("chkpHYldAdjFC", "pH Yield Adjustment for FC?");
    chkUseOstrel = check("chkUseOstrel", "Use Ostrel et al. (2008) equations to compute TDN for Level 1");
    // Each box only as wide as its caption, so that on a narrow window it can be scrolled whole into
    // view rather than stretched across the frame.
    int r = 0;
    for (QCheckBox* c : {chkNegRumBalAdj, chkPrtB3Adjust, chkAdjustPeptideDeg, chkIonoForAll, chkCopyLPMatrix,
                         chkUseBeefNRC, chkUseHarwin, chkAdvancedUrinaryN, chkUseCB2ForPB3, chkMicrobialAsh})
        adv->addWidget(c, r++, 0, 1, 2, Qt::AlignLeft);
    adv->addWidget(chkpHYldAdjFC, r - 1, 2, Qt::AlignLeft);
    adv->addWidget(chkUseOstrel, r++, 0, 1, 3, Qt::AlignLeft);
    const auto numberBox = [this](const char* name, const char* what, float minValue, float maxValue) {
        quillet::Quillet* q = vesk::editors::views::numberBox(name, what, prompts_);
        q->setNatural(false);
        q->setDecFormat("0.00");
        q->setMinValue(minValue);
        q->setMaxValue(maxValue);
        q->setFixedWidth(60);
        return q;
    };
    txtYG_FC = numberBox("txtYG_FC", "Microbial Yield Coefficient for FC", 0.3f, 0.6f);
    txtYG_NFC = numberBox("txtYG_NFC", "Microbial Yield Coefficient for NFC", 0.3f, 0.6f);
    txtMPUtilMilkFactor =
        numberBox("txtMPUtilMilkFactor", "Utilization of MP for Milk Production Factor", 0, 100);
    auto* yg = new QHBoxLayout;
    auto* fcLabel = new QLabel("Microbial Yield Coefficient for F&C");
    auto* nfcLabel = new QLabel("Microbial Yield Coefficient for &NFC");
    auto* milkLabel = new QLabel("&Utilization of MP for Milk Production Factor (Default = 0.65)");
    vesk::ui::qt::nameByLabel(fcLabel, txtYG_FC);
    vesk::ui::qt::nameByLabel(nfcLabel, txtYG_NFC);
    vesk::ui::qt::nameByLabel(milkLabel, txtMPUtilMilkFactor);
    yg->addWidget(fcLabel);
    yg->addWidget(txtYG_FC);
    yg->addSpacing(20);
    yg->addWidget(nfcLabel);
    yg->addWidget(txtYG_NFC);
    yg->addStretch(1);
    adv->addLayout(yg, r++, 0, 1, 3);
    auto* mp = new QHBoxLayout;
    mp->addWidget(milkLabel);
    mp->addWidget(txtMPUtilMilkFactor);
    mp->addStretch(1);
    adv->addLayout(mp, r++, 0, 1, 3);
    l->addWidget(fra);
    l->addStretch(1);
    cmdDefaults = new QPushButton("Reset to &Defaults");
    cmdDefaults->setObjectName("cmdDefaults");
    cmdDefaults->setFixedWidth(160);
    l->addWidget(cmdDefaults, 0, Qt::AlignHCenter);

    return page;
}

void frmOptions::connectBoxes() {
    OptionsPresenter& p = presenter_;
    // Every change reaches the presenter as it happens, whatever made it (mouse, keys, code);
    // the changes showState makes are its own echo and are not passed on.
    auto flag = [this](QCheckBox* box, bool OptionsFields::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!showing_) presenter_.setFlag(field, on);
        });
    };
    auto editText = [this](QComboBox* box, std::string OptionsFields::*field) {
        connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& t) {
            if (!showing_) presenter_.setText(field, t.toStdString());
        });
    };
    auto choice = [this](QComboBox* box, int OptionsFields::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            if (!showing_) presenter_.setChoice(field, index);
        });
    };
    auto number = [this](quillet::Quillet* box, std::string OptionsFields::*field) {
        connect(box, &quillet::Quillet::Change, this, [this, box, field] {
            if (!showing_) presenter_.setText(field, box->Text().toStdString());
        });
    };
    auto ticks = [this](QListWidget* list, std::vector<CheckedItem> OptionsFields::*field) {
        connect(list, &QListWidget::itemChanged, this, [this, list, field](QListWidgetItem* item) {
            if (!showing_) presenter_.setReportChecked(field, list->row(item), item->checkState() == Qt::Checked);
        });
    };

    connect(OptionTabs, &QTabWidget::currentChanged, this, [this](int page) {
        if (!showing_) presenter_.setCurrentTab(page);
    });
    // Summary Results
    connect(lstSR, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) presenter_.setSummaryCurrent(row);
    });
    flag(chkDefaultSummaryResults, &OptionsFields::defaultSummaryByAnimalType);
    // Reports
    ticks(lstGroupReportComp, &OptionsFields::groupReports);
    ticks(lstHerdReportComp, &OptionsFields::herdReports);
    for (auto [list, field] : {std::pair{lstGroupReportComp, &OptionsFields::groupReportsCurrent},
                               std::pair{lstHerdReportComp, &OptionsFields::herdReportsCurrent}})
        connect(list, &QListWidget::currentRowChanged, this, [this, field](int row) {
            if (!showing_) presenter_.setChoice(field, row);
        });
    editText(cboHeaderFont, &OptionsFields::headerFont);
    editText(cboBodyFont, &OptionsFields::bodyFont);
    choice(cboHeaderFontSize, &OptionsFields::headerFontSize);
    choice(cboBodyFontSize, &OptionsFields::bodyFontSize);
    QComboBox* headers[] = {cboLeftHeader, cboCenterHeader, cboRightHeader};
    for (int i = 0; i < 3; ++i)
        connect(headers[i], &QComboBox::currentTextChanged, this, [this, i](const QString& t) {
            if (!showing_) presenter_.setHeader(i, t.toStdString());
        });
    editText(cboLeftFooter, &OptionsFields::leftFooter);
    editText(cboRightFooter, &OptionsFields::rightFooter);
    editText(cboZoom, &OptionsFields::zoom);
    choice(cboZoomMode, &OptionsFields::zoomMode);
    flag(chkShowReportOptions, &OptionsFields::showReportOptions);
    // Miscellaneous: three boxes act at once, the others only note their value.
    connect(chkEuropeSettings, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) presenter_.clickEuropeSettings(on);
    });
    connect(chkToolbarText, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) presenter_.clickToolbarText(on);
    });
    connect(chkNegRumBalAdj, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) presenter_.clickNegRumBalAdj(on);
    });
    flag(chkRunCompOnChange, &OptionsFields::runCompOnChange);
    flag(chkShowIterativeOptimizer, &OptionsFields::showIterativeOptimizer);
    flag(chkPrtB3Adjust, &OptionsFields::prtB3Adjust);
    flag(chkAdjustPeptideDeg, &OptionsFields::adjustPeptideDeg);
    flag(chkIonoForAll, &OptionsFields::ionoForAll);
    flag(chkCopyLPMatrix, &OptionsFields::copyLPMatrix);
    flag(chkUseBeefNRC, &OptionsFields::useBeefNRC);
    flag(chkUseHarwin, &OptionsFields::useHarwin);
    flag(chkAdvancedUrinaryN, &OptionsFields::advancedUrinaryN);
    flag(chkUseCB2ForPB3, &OptionsFields::useCB2ForPB3);
    flag(chkMicrobialAsh, &OptionsFields::microbialAsh);
    flag(chkpHYldAdjFC, &OptionsFields::pHYldAdjFC);
    flag(chkUseOstrel, &OptionsFields::useOstrel);
    number(txtYG_FC, &OptionsFields::ygFC);
    number(txtYG_NFC, &OptionsFields::ygNFC);
    number(txtMPUtilMilkFactor, &OptionsFields::mpUtilMilkFactor);
    connect(cmdDefaults, &QPushButton::clicked, this, [&p] { p.ResetDefaults(); });
}

namespace {

// An editable box also marks the entry it shows, so the arrow keys go on from there.
void showText(QComboBox* c, const std::string& text) {
    const QString t = QString::fromStdString(text);
    const int entry = c->findText(t, Qt::MatchExactly);
    if (entry >= 0 && entry != c->currentIndex()) c->setCurrentIndex(entry);
    if (c->currentText() != t) c->setCurrentText(t);
}

void showIndex(QComboBox* c, int index) {
    if (c->currentIndex() != index) c->setCurrentIndex(index);
}

void showItems(QComboBox* c, const std::vector<std::string>& items) {
    bool same = c->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < c->count(); ++i) same = c->itemText(i).toStdString() == items[i];
    if (same) return;
    const QString keep = c->currentText();
    c->clear();
    for (const auto& n : items) c->addItem(QString::fromStdString(n));
    if (c->isEditable()) c->setCurrentText(keep);
}

}  // namespace

void frmOptions::showState() {
    showing_ = true;
    const OptionsFields& f = presenter_.f;
    bool sameList = lstSR->count() == static_cast<int>(f.srList.size());
    for (int i = 0; sameList && i < lstSR->count(); ++i) sameList = lstSR->item(i)->text().toStdString() == f.srList[i];
    if (!sameList) {
        lstSR->clear();
        for (const auto& n : f.srList) lstSR->addItem(QString::fromStdString(n));
    }
    if (lstSR->currentRow() != f.srCurrent) lstSR->setCurrentRow(f.srCurrent);
    if (f.srCurrent < 0) lstSR->clearSelection();
    for (int i = 0; i < 9; ++i) {
        cmdSumRes[i]->setText(QString::fromStdString(f.slotNames[i]));
        // Told as it changes: Delete leaves the keyboard on the slot it empties.
        vesk::ui::qt::setToldAccessibleName(
            cmdSumRes[i], f.slotNames[i].empty() ? QString("Slot %1, empty").arg(i + 1)
                                                 : QString("Slot %1, %2").arg(QString::number(i + 1),
                                                                              QString::fromStdString(f.slotNames[i])));
        cmdSumRes[i]->setChecked(i == f.slotCurrent);
    }
    chkDefaultSummaryResults->setChecked(f.defaultSummaryByAnimalType);
    fillChecks(lstGroupReportComp, f.groupReports);
    fillChecks(lstHerdReportComp, f.herdReports);
    for (auto [list, row] : {std::pair{lstGroupReportComp, f.groupReportsCurrent},
                             std::pair{lstHerdReportComp, f.herdReportsCurrent}})
        if (list->currentRow() != row) list->setCurrentRow(row);
    showItems(cboHeaderFont, f.fonts);
    showItems(cboBodyFont, f.fonts);
    for (auto [c, name] : {std::pair{cboHeaderFont, &f.headerFont}, std::pair{cboBodyFont, &f.bodyFont}}) {
        if (c->currentText().toStdString() == *name) continue;
        c->setCurrentText(QString::fromStdString(*name));
        // Long names show from their start; the box is never narrower than the name it holds.
        c->lineEdit()->setCursorPosition(0);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = true;
        const QSize text(c->fontMetrics().horizontalAdvance(c->currentText()) + 8, c->fontMetrics().height());
        const int need = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, c).width();
        if (c->minimumWidth() < need) c->setMinimumWidth(need);
    }
    showItems(cboHeaderFontSize, f.fontSizes);
    showItems(cboBodyFontSize, f.fontSizes);
    showIndex(cboHeaderFontSize, f.headerFontSize);
    showIndex(cboBodyFontSize, f.bodyFontSize);
    showText(cboLeftHeader, f.header[0]);
    showText(cboCenterHeader, f.header[1]);
    showText(cboRightHeader, f.header[2]);
    showText(cboLeftFooter, f.leftFooter);
    showText(cboRightFooter, f.rightFooter);
    showText(cboZoom, f.zoom);
    showIndex(cboZoomMode, f.zoomMode);
    chkShowReportOptions->setChecked(f.showReportOptions);
    chkToolbarText->setChecked(f.toolbarText);
    chkRunCompOnChange->setChecked(f.runCompOnChange);
    chkShowIterativeOptimizer->setChecked(f.showIterativeOptimizer);
    chkEuropeSettings->setChecked(f.europe);
    chkNegRumBalAdj->setChecked(f.negRumBalAdj);
    chkPrtB3Adjust->setChecked(f.prtB3Adjust);
    chkPrtB3Adjust->setEnabled(f.prtB3Enabled);
    chkAdjustPeptideDeg->setChecked(f.adjustPeptideDeg);
    chkIonoForAll->setChecked(f.ionoForAll);
    chkCopyLPMatrix->setChecked(f.copyLPMatrix);
    chkUseBeefNRC->setChecked(f.useBeefNRC);
    chkUseHarwin->setChecked(f.useHarwin);
    chkAdvancedUrinaryN->setChecked(f.advancedUrinaryN);
    chkUseCB2ForPB3->setChecked(f.useCB2ForPB3);
    chkMicrobialAsh->setChecked(f.microbialAsh);
    chkpHYldAdjFC->setChecked(f.pHYldAdjFC);
    chkUseOstrel->setChecked(f.useOstrel);
    for (auto [box, text] : {std::pair{txtYG_FC, &f.ygFC}, std::pair{txtYG_NFC, &f.ygNFC},
                             std::pair{txtMPUtilMilkFactor, &f.mpUtilMilkFactor}}) {
        // The box takes and writes the decimal separator the option says.
        if ((box->EuropeSettings() != 0) != f.europe) box->setEuropeSettings(f.europe ? 1 : 0);
        const QString t = QString::fromStdString(*text);
        if (box->Text() != t) box->setText(t);
    }
    fraAdvancedOptions->setVisible(f.advancedVisible);
    OptionTabs->setCurrentIndex(f.currentTab);
    showing_ = false;
}

std::unique_ptr<QMimeData> frmOptions::listDrag(int index) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kDragFormat, QByteArray("List:") + QByteArray::number(index));
    return data;
}

std::unique_ptr<QMimeData> frmOptions::slotDrag(int slot) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kDragFormat, QByteArray("Button:") + QByteArray::number(slot));
    return data;
}

void frmOptions::startDrag(std::unique_ptr<QMimeData> data) {
    if (dragRunner_) {
        dragRunner_(std::move(data));
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->exec(Qt::MoveAction);
}

bool frmOptions::drop(QObject* target, const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(kDragFormat)) return false;
    const QList<QByteArray> parts = data->data(kDragFormat).split(':');
    if (parts.size() != 2) return false;
    const int source = parts[1].toInt();
    const bool fromList = parts[0] == "List";
    const bool fromSlot = parts[0] == "Button";
    for (int t = 0; t < 9; ++t) {
        if (target != cmdSumRes[t]) continue;
        if (fromList) presenter_.dropListItemOnSlot(source, t);
        if (fromSlot) presenter_.dropSlotOnSlot(source, t);
        return true;
    }
    if (target == lstSR->viewport() && fromSlot) presenter_.dropSlotOnList(source);
    return true;
}

// A drag begins once the pressed pointer has moved, so a plain click only selects: the list's
// press goes to the list (its current item reaches the presenter), and the drag takes the
// presenter's current item.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    const bool onList = watched == lstSR->viewport();
    int slot = -1;
    for (int i = 0; i < 9; ++i)
        if (watched == cmdSumRes[i]) slot = i;
    switch (event->type()) {
        case QEvent::KeyPress: {
            // The keyboard's way to place results: Enter or Space on the list places its current
            // result in the current slot; Delete on a slot empties it; Enter or Space on a slot
            // makes it the current one (a slot is never pushed).
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool choose = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
            if (watched == lstSR && choose) {
                presenter_.placeCurrentResult();
                return true;
            }
            if (slot >= 0 && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
                presenter_.dropSlotOnList(slot);
                return true;
            }
            if (slot >= 0 && choose) {
                presenter_.setSlotCurrent(slot);
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (slot >= 0 && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) return true;
            break;
        }
        case QEvent::MouseButtonPress: {
            if (!onList && slot < 0) break;
            auto* press = static_cast<QMouseEvent*>(event);
            pressedOn_ = watched;
            pressedAt_ = press->position().toPoint();
            // A press beside the items keeps the current item, to be dragged from anywhere in the
            // list; a slot is not pushed, it is only dragged.
            return slot >= 0 || lstSR->itemAt(pressedAt_) == nullptr;
        }
        case QEvent::MouseMove: {
            if (watched != pressedOn_) break;
            auto* move = static_cast<QMouseEvent*>(event);
            if (!(move->buttons() & Qt::LeftButton) && !(move->buttons() & Qt::RightButton)) {
                pressedOn_ = nullptr;
                break;
            }
            if ((move->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
                return slot >= 0;
            pressedOn_ = nullptr;
            if (onList) {
                const int source = presenter_.listDragSource();
                if (source >= 0) startDrag(listDrag(source));
                return true;
            }
            if (OptionsPresenter::canDragSlot(presenter_.f, slot)) startDrag(slotDrag(slot));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (watched == pressedOn_) {
                pressedOn_ = nullptr;
                // A click on a slot, not a drag, makes it the current one.
                if (slot >= 0) presenter_.setSlotCurrent(slot);
            }
            return slot >= 0;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasFormat(kDragFormat)) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (drop(watched, e->mimeData())) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

class OptionsScreen : public shell::Screen {
public:
    OptionsScreen(shell::AppState& state, shell::ScreenHost& host, std::unique_ptr<OptionsPage> page)
        : state_(state), view_(state.settings(), state.simulation(), state.prompts(), std::move(page)) {
        view_.presenter().setToolbarText = [&host](bool show) { host.SetToolbarText(show); };
    }
    shell::ScreenKind kind() const override { return shell::ScreenKind::Options; }
    QWidget* widget() override { return &view_; }
    void refill() override { setUp(); }
    void enter() override {
        if (setUp_) return;
        setUp();
        state_.settings().CurrentScreenName = "Options";
        setUp_ = true;
    }
    // Also at exit, so that what the screen shows reaches the settings file.
    void store() override { view_.presenter().RetrieveOptions(); }
    void leave() override {
        store();
        setUp_ = false;
    }
    int currentPage() const override { return view_.presenter().f.currentTab; }
    void showPage(int page) override { view_.OptionTabs->setCurrentIndex(page); }

private:
    // The screen's fill from the settings, untold: a screen reader says the screen the keyboard
    // comes into without first working through every value the fill writes.
    void setUp() {
        vesk::ui::qt::fillUntold(&view_, [this] { view_.presenter().SetUpOptions(); });
    }

    shell::AppState& state_;
    frmOptions view_;
    bool setUp_ = false;
};

}  // namespace

shell::ScreenFactory optionsScreenFactory(OptionsPageFactory feedLibraryPage) {
    return [feedLibraryPage](shell::AppState& state, shell::ScreenHost& host) -> std::unique_ptr<shell::Screen> {
        return std::make_unique<OptionsScreen>(state, host, feedLibraryPage ? feedLibraryPage(state, host) : nullptr);
    };
}

std::unique_ptr<shell::Screen> makeOptionsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return optionsScreenFactory({})(state, host);
}

}  // namespace vesk::shell::screens
