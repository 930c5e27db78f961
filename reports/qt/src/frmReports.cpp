#include "reports/qt/frmReports.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "document/qt/PreviewToolBar.h"
#include "document/qt/QtTextMetrics.h"
#include "shellapi/ScreenHost.h"
#include "shellapi/ScreenRegistry.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"
#include "ui/qt/Focus.h"

namespace vesk::reports::ui {

namespace {

using List = ReportsPresenter::List;

QFont screenFont(bool bold) {
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

QPushButton* button(const char* name, const char* caption, int width, int height) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFont(screenFont(true));
    b->setFixedSize(width, height);
    return b;
}

QLabel* heading(const char* text) {
    auto* l = new QLabel(text);
    l->setFont(screenFont(true));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A click anywhere on an entry, on its box or on its name, makes it current and ticks or unticks
// it once; Space keeps the list's own handling.
class TickOnClick : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return false;  // the list makes the entry current
        case QEvent::MouseButtonRelease: {
            const QVariant state = index.data(Qt::CheckStateRole);
            const Qt::ItemFlags flags = index.flags();
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !state.isValid() ||
                !(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
                return false;
            const bool ticked = state.value<Qt::CheckState>() == Qt::Checked;
            return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

QListWidget* tickList(const char* name) {
    auto* l = new vesk::ui::qt::ListWidget;
    l->setObjectName(name);
    l->setFont(screenFont(false));
    l->setItemDelegate(new TickOnClick(l));
    return l;
}

QHBoxLayout* buttonPair(QPushButton* a, QPushButton* b) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(a);
    row->addStretch(1);
    row->addWidget(b);
    row->addStretch(1);
    return row;
}

}  // namespace

frmReports::frmReports(ReportsScreenServices services, QWidget* parent)
    : QWidget(parent), settings_(services.settings) {
    setObjectName("Reports");
    vp_ = std::make_unique<document::ReportDocument>(std::make_shared<document::qt::QtTextMetrics>());
    presenter_ = std::make_unique<ReportsPresenter>(services, *vp_);

    // Selection view: groups on the left, report components on the right.
    lstGroups = tickList("lstGroups");
    lstGrpReportComp = tickList("lstGrpReportComp");
    lstHerdReportComp = tickList("lstHerdReportComp");
    cmdSelectAll = button("cmdSelectAll", "Select All", 94, 33);
    cmdClearAll = button("cmdClearAll", "Clear All", 94, 33);
    cmdPrintPreview = button("cmdPrintPreview", "View &Report", 120, 33);
    cmdPrint = button("cmdPrint", "&Print Report", 120, 33);
    cmdPageSetup = button("cmdPageSetup", "Printer &Setup", 120, 33);
    cmdGrpSelectAll = button("cmdGrpSelectAll", "Select All", 107, 33);
    cmdGrpClearAll = button("cmdGrpClearAll", "Clear All", 107, 33);
    cmdHerdSelectAll = button("cmdHerdSelectAll", "Select All", 107, 33);
    cmdHerdClearAll = button("cmdHerdClearAll", "Clear All", 107, 33);

    auto* fraAnimalGroups = new QGroupBox;
    fraAnimalGroups->setObjectName("fraAnimalGroups");
    fraAnimalGroups->setFixedWidth(233);
    auto* left = new QVBoxLayout(fraAnimalGroups);
    QLabel* groupsHeading = heading("&Animal Group(s)");
    left->addWidget(groupsHeading);
    lstGroups->setMinimumHeight(180);
    left->addWidget(lstGroups, 1);
    left->addLayout(buttonPair(cmdSelectAll, cmdClearAll));
    left->addSpacing(14);
    for (auto* b : {cmdPrintPreview, cmdPrint, cmdPageSetup}) left->addWidget(b, 0, Qt::AlignHCenter);
    left->addStretch(0);

    auto* fraReportComponents = new QGroupBox;
    fraReportComponents->setObjectName("fraReportComponents");
    fraReportComponents->setFixedWidth(305);
    auto* right = new QVBoxLayout(fraReportComponents);
    QLabel* groupReportsHeading = heading("&Individual Group - Report Components");
    right->addWidget(groupReportsHeading);
    lstGrpReportComp->setMinimumHeight(180);
    right->addWidget(lstGrpReportComp, 3);
    right->addLayout(buttonPair(cmdGrpSelectAll, cmdGrpClearAll));
    right->addSpacing(10);
    QLabel* herdReportsHeading = heading("&Multiple Group - Report Components");
    right->addWidget(herdReportsHeading);
    lstHerdReportComp->setMinimumHeight(96);
    right->addWidget(lstHerdReportComp, 1);
    right->addLayout(buttonPair(cmdHerdSelectAll, cmdHerdClearAll));

    selectionView_ = new QWidget;
    auto* frames = new QHBoxLayout(selectionView_);
    // The free width goes 3 : 2 : 3 around and between the frames.
    frames->addStretch(3);
    frames->addWidget(fraAnimalGroups);
    frames->addStretch(2);
    frames->addWidget(fraReportComponents);
    frames->addStretch(3);

    // Each heading names its list; each Select All / Clear All names the list it acts on. Tab
    // goes through the lists and their buttons before the commands that use them.
    vesk::ui::qt::nameByLabel(groupsHeading, lstGroups);
    vesk::ui::qt::nameByLabel(groupReportsHeading, lstGrpReportComp);
    vesk::ui::qt::nameByLabel(herdReportsHeading, lstHerdReportComp);
    for (auto [b, name] : {std::pair{cmdSelectAll, "Select All Groups"}, std::pair{cmdClearAll, "Clear All Groups"},
                           std::pair{cmdGrpSelectAll, "Select All Group Reports"},
                           std::pair{cmdGrpClearAll, "Clear All Group Reports"},
                           std::pair{cmdHerdSelectAll, "Select All Herd Reports"},
                           std::pair{cmdHerdClearAll, "Clear All Herd Reports"}})
        b->setAccessibleName(name);
    for (QListWidget* l : {lstGroups, lstGrpReportComp, lstHerdReportComp})
        l->setAccessibleDescription("A click or Space ticks an entry");
    QWidget* order[] = {lstGroups,        cmdSelectAll,     cmdClearAll,     lstGrpReportComp,
                        cmdGrpSelectAll,  cmdGrpClearAll,   lstHerdReportComp, cmdHerdSelectAll,
                        cmdHerdClearAll,  cmdPrintPreview,  cmdPrint,        cmdPageSetup};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // Preview view.
    previewView_ = new QWidget;
    preview_ = new document::qt::PreviewWidget;
    preview_->setObjectName("vp");
    preview_->setAccessibleName("Report Preview");
    cmdPPPrint = button("cmdPPPrint", "&Print Report", 100, 24);
    cmdExportReport = button("cmdExportReport", "&Export Report", 100, 24);
    cmdPPPageSetup = button("cmdPPPageSetup", "Printer &Setup", 100, 24);
    cmdCancel = button("cmdCancel", "&Return", 100, 24);
    previewBar_ = new document::qt::PreviewToolBar(preview_);
    auto* pv = new QVBoxLayout(previewView_);
    pv->addWidget(previewBar_);
    pv->addWidget(preview_, 1);
    auto* row = new QHBoxLayout;
    for (auto* b : {cmdPPPrint, cmdExportReport, cmdPPPageSetup, cmdCancel}) {
        row->addStretch(1);
        row->addWidget(b);
    }
    row->addStretch(1);
    pv->addLayout(row);
    // Escape leaves the preview as Return does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), previewView_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(selectionView_);
    all->addWidget(previewView_);

    host_ = std::make_unique<document::qt::QtDocumentHost>(*vp_, preview_, this);
    // Without a printer, reports are printed into PDF files beside the exported ones.
    const ShellState& shellState = services.shellState;
    vesk::ui::Prompts& prompts = services.prompts;
    host_->setPdfFallback({&prompts, [&shellState] { return shellState.DocumentsFolder + "/Kelmor/Vesk Files"; }});

    presenter_->changed = [this] { showState(); };
    presenter_->showHeadersDialog = [this] { showReportText(settings_, window(), reportTextRunner_); };
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { presenter_->selectAll(List::Groups); });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] { presenter_->clearAll(List::Groups); });
    connect(cmdGrpSelectAll, &QPushButton::clicked, this,
            [this] { presenter_->selectAll(List::GroupComponents); });
    connect(cmdGrpClearAll, &QPushButton::clicked, this, [this] { presenter_->clearAll(List::GroupComponents); });
    connect(cmdHerdSelectAll, &QPushButton::clicked, this,
            [this] { presenter_->selectAll(List::HerdComponents); });
    connect(cmdHerdClearAll, &QPushButton::clicked, this, [this] { presenter_->clearAll(List::HerdComponents); });
    connect(cmdPrintPreview, &QPushButton::clicked, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        leftFrom_ = focus != nullptr && isAncestorOf(focus) ? focus : cmdPrintPreview;
        presenter_->ViewReport();
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { presenter_->PrintReport(); });
    connect(cmdPageSetup, &QPushButton::clicked, this, [this] { presenter_->PageSetup(); });
    connect(cmdPPPrint, &QPushButton::clicked, this, [this] { presenter_->PreviewPrint(); });
    connect(cmdExportReport, &QPushButton::clicked, this, [this] { presenter_->ExportReport(); });
    connect(cmdPPPageSetup, &QPushButton::clicked, this, [this] { presenter_->PreviewPageSetup(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { presenter_->Return(); });
    const std::pair<QListWidget*, List> lists[] = {
        {lstGroups, List::Groups}, {lstGrpReportComp, List::GroupComponents}, {lstHerdReportComp, List::HerdComponents}};
    for (auto [widget, which] : lists) {
        connect(widget, &QListWidget::itemChanged, this, [this, widget, which](QListWidgetItem* item) {
            if (filling_) return;
            presenter_->setTicked(which, widget->row(item), item->checkState() == Qt::Checked);
        });
        // The current entry moves by mouse or keys; the presenter holds it.
        connect(widget, &QListWidget::currentRowChanged, this, [this, which](int row) {
            if (!filling_) presenter_->setCurrent(which, row);
        });
    }
    showState();
}

// The host unhooks itself from the document before the document goes.
frmReports::~frmReports() { host_.reset(); }

void frmReports::fillList(QListWidget* list, List which) {
    const auto& entries = presenter_->entries(which);
    if (list->count() != static_cast<int>(entries.size())) {
        list->clear();
        for (const auto& e : entries) {
            auto* item = new QListWidgetItem(QString::fromStdString(e.caption), list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setText(QString::fromStdString(entries[i].caption));
        item->setCheckState(entries[i].selected ? Qt::Checked : Qt::Unchecked);
    }
    const int current = presenter_->currentIndex(which);
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
}

void frmReports::showState() {
    filling_ = true;
    fillList(lstGroups, List::Groups);
    fillList(lstGrpReportComp, List::GroupComponents);
    fillList(lstHerdReportComp, List::HerdComponents);
    filling_ = false;
    const bool preview = presenter_->previewShown();
    if (preview == previewView_->isVisibleTo(this)) return;
    selectionView_->setVisible(!preview);
    previewView_->setVisible(preview);
    // The user goes with the view: onto the page (where the keys scroll, and Space toggles no
    // zoom button), and back to the control they opened it from.
    if (!isVisible()) return;
    if (preview)
        preview_->setFocus(Qt::OtherFocusReason);
    else if (leftFrom_ && vesk::ui::qt::takesTabFocus(*leftFrom_))
        leftFrom_->setFocus(Qt::OtherFocusReason);
    else
        vesk::ui::qt::focusFirstControl(*selectionView_);
}

namespace {

class ReportsScreen : public shell::Screen {
public:
    ReportsScreen(shell::AppState& state, shell::ScreenHost& host)
        : view_(ReportsScreenServices{state.simulation(), state.settings(), state.shellState(), state.engine,
                                      state.prompts(), state.context.shell, state.errorTrap()}) {
        view_.presenter().renderer().ended = [&host] { host.jobEnded(); };
    }
    shell::ScreenKind kind() const override { return shell::ScreenKind::Reports; }
    QWidget* widget() override { return &view_; }
    void refill() override { view_.presenter().SetUp(); }
    void enter() override { view_.presenter().Activate(); }
    void leave() override { view_.presenter().Deactivate(); }
    bool beforeViewChange(shell::ViewSetting) override { return true; }
    std::string jobAtWork() const override { return view_.presenter().renderer().jobAtWork(); }

private:
    frmReports view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeReportsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<ReportsScreen>(state, host);
}

}  // namespace vesk::reports::ui
