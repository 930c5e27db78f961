#include "optimizer/qt/frmOptimizer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "grid/qt/GridWidget.h"
#include "ui/qt/AccessibleRoles.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"
#include "ui/qt/PageKeys.h"
#include "ui/qt/QtText.h"

namespace vesk::optimizer_ui::qt {
namespace {

using vesk::ui::qt::q;

const QString kFromList = QStringLiteral("constraint-list:");
const QString kFromGrid = QStringLiteral("constraint-row:");

QLabel* boldLabel(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The "Animal Group" row both tabs open with: the label names and reaches its combo.
QHBoxLayout* groupRow(QComboBox*& combo) {
    auto* row = new QHBoxLayout;
    QLabel* label = boldLabel("&Animal Group");
    row->addWidget(label);
    combo = new QComboBox;
    combo->setMinimumWidth(220);
    row->addWidget(combo);
    vesk::ui::qt::nameByLabel(label, combo);
    return row;
}

// Replaces a combo's items only when they differ, so its current text survives a redraw.
void setItems(QComboBox* combo, const std::vector<std::string>& items, const std::string& current) {
    QStringList list;
    for (const auto& s : items) list << q(s);
    QStringList present;
    for (int i = 0; i < combo->count(); ++i) present << combo->itemText(i);
    if (present != list) {
        combo->clear();
        combo->addItems(list);
    }
    combo->setCurrentText(q(current));
}

}  // namespace

frmOptimizer::frmOptimizer(OptimizerPresenter& presenter, QWidget* parent) : QWidget(parent), f_(presenter) {
    setObjectName("Optimizer");
    auto* layout = new QVBoxLayout(this);
    optTabs = new QTabWidget;
    optTabs->addTab(buildLinearTab(), "Linear Optimization");
    optTabs->addTab(buildSearchTab(), "Iterative Optimization");
    vesk::ui::qt::namePagesByTheirTabs(optTabs);
    layout->addWidget(optTabs);
    // The status bar's line for this screen, in the screen too, where the eye is. Assistive
    // tools read and hear it from the main window's status bar: heard here as well, each new
    // line would be said twice.
    lblStatus = new QLabel;
    lblStatus->setObjectName("lblStatus");
    vesk::ui::qt::keepAsideFromAssistiveTools(lblStatus, "Optimizer status");
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);
    vesk::ui::qt::addPageKeys(this);
    connect(optTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The tab turned back to where the presenter is (by a refresh, or to a refused entry).
        if (refreshing_ || tab == f_.currentTab()) return;
        guarded("OptTabs_Click", [&] { f_.OptTabs_Click(tab); });
        refresh();
    });
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &frmOptimizer::poll);
    // Escape stops a run wherever the focus is in the window; it is off otherwise, so grid editors
    // keep their own Escape.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, [this] { f_.cmdCancel_Click(); });
    f_.changed = [this] {
        if (!refreshing_) refresh();
    };
    refresh();
}

frmOptimizer::~frmOptimizer() {
    f_.changed = nullptr;
    if (worker_) {
        f_.cmdCancel_Click();
        worker_->join();
    }
}

void frmOptimizer::closeEvent(QCloseEvent* event) {
    // Closing the window is a way of asking the run to stop.
    if (worker_) f_.cmdCancel_Click();
    QWidget::closeEvent(event);
}

QWidget* frmOptimizer::buildLinearTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);

    QHBoxLayout* top = groupRow(cboLPAnimalGroup);
    top->addSpacing(24);
    lblOptProgress = new QLabel;
    lblOptProgress->setMinimumWidth(260);
    QFont pf = lblOptProgress->font();
    pf.setBold(true);
    pf.setItalic(true);
    lblOptProgress->setFont(pf);
    top->addWidget(lblOptProgress);
    top->addStretch(1);
    v->addLayout(top);

    lpTabs = new QTabWidget;
    grdLPFeeds = new grid::qt::GridWidget(f_.grdLPFeeds);
    grdLPConstraints = new grid::qt::GridWidget(f_.grdLPConstraints);
    grdLPFeeds->setAccessibleName("Ration Values");
    grdLPConstraints->setAccessibleName("Constraints");
    lpTabs->addTab(grdLPFeeds, "Ration Values  -  Dry Matter Basis");
    lpTabs->addTab(grdLPConstraints, "Constraints");
    v->addWidget(lpTabs, 1);
    connect(lpTabs, &QTabWidget::currentChanged, this, [this](int t) {
        // As the outer tabs: turned back by a refresh when an entry refused keeps the user.
        if (refreshing_ || t == f_.lpSubTab()) return;
        guarded("LPTabs_Click", [&] { f_.LPTabs_Click(t); });
    });

    const auto pair = [&](const QString& title, const QString& a, const QString& b, QRadioButton*& ra,
                          QRadioButton*& rb) {
        auto* box = new QGroupBox(title);
        auto* l = new QVBoxLayout(box);
        ra = new QRadioButton(a);
        rb = new QRadioButton(b);
        auto* group = new QButtonGroup(box);
        group->addButton(ra);
        group->addButton(rb);
        l->addWidget(ra);
        l->addWidget(rb);
        return box;
    };
    auto* frames = new QHBoxLayout;
    frames->addWidget(pair("Dry Matter Intake", "Current DMI", "Predicted DMI", optCurrentDMI, optPredictedDMI));
    frames->addWidget(pair("Initial Diet", "Current Diet", "Standard Diet", optCurrentDiet, optStandardDiet));
    auto* type = pair("Optimization Type", "Single Run", "Iterative", optSingleRun, optIterative);
    auto* sens = new QVBoxLayout;
    auto* sensLabel = new QLabel("&Sensitivity");
    sens->addWidget(sensLabel);
    cboFeedVariation = new QComboBox;
    vesk::ui::qt::nameByLabel(sensLabel, cboFeedVariation);
    for (int i = 1; i <= 100; ++i) cboFeedVariation->addItem(QStringLiteral(" %1%").arg(i));
    sens->addWidget(cboFeedVariation);
    static_cast<QVBoxLayout*>(type->layout())->addLayout(sens);
    frames->addWidget(type);
    v->addLayout(frames);
    connect(optCurrentDMI, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_) f_.optCurrentDMI_Click(on), refresh();
    });
    connect(optCurrentDiet, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_) f_.optCurrentDiet_Click(on), refresh();
    });
    connect(optSingleRun, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_) f_.optSingleRun_Click(on), refresh();
    });
    connect(cboFeedVariation, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { f_.cboFeedVariation_Click(index + 1); });

    lpRunRow_ = new QWidget;
    auto* progress = new QHBoxLayout(lpRunRow_);
    progress->setContentsMargins(0, 0, 0, 0);
    lpProgress = new QProgressBar;
    lpProgress->setRange(0, 0);  // the linear run's length is not known ahead
    lpProgress->setAccessibleName("Optimization Progress");
    cmdLPCancel = new QPushButton("Cancel");
    progress->addWidget(lpProgress, 1);
    progress->addWidget(cmdLPCancel);
    v->addWidget(lpRunRow_);

    auto* buttons = new QHBoxLayout;
    cmdLPOptimize = new QPushButton("&Run Optimization");
    cmdLPReset = new QPushButton("Rese&t");
    cmdEditRation = new QPushButton("&Edit Ration");
    for (auto* b : {cmdLPOptimize, cmdLPReset, cmdEditRation}) {
        b->setMinimumWidth(160);
        buttons->addStretch(1);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);

    connect(cboLPAnimalGroup, &QComboBox::textActivated, this, [this](const QString& name) {
        guarded("cboLPAnimalGroup_Click", [&] { f_.cboLPAnimalGroup_Click(name.toStdString()); });
    });
    connect(cmdLPOptimize, &QPushButton::clicked, this,
            [this] {
                startRun(cmdLPOptimize, "cmdLPOptimize_Click", [this] { return f_.cmdLPOptimize_Click(); });
            });
    connect(cmdLPReset, &QPushButton::clicked, this, [this] { guarded("cmdLPReset_Click", [this] { f_.cmdLPReset_Click(); }); });
    connect(cmdLPCancel, &QPushButton::clicked, this, [this] { f_.cmdCancel_Click(); });
    connect(cmdEditRation, &QPushButton::clicked, this, [this] {
        if (editRation) editRation();
    });
    return page;
}

QWidget* frmOptimizer::buildSearchTab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    QHBoxLayout* top = groupRow(cboAnimalGroup);
    top->addStretch(1);
    v->addLayout(top);
    v->addWidget(boldLabel("Ration"));
    grdFeeds = new grid::qt::GridWidget(f_.grdFeeds);
    grdFeeds->setAccessibleName("Ration");
    v->addWidget(grdFeeds, 3);
    v->addWidget(boldLabel("Constraints"));
    grdConstraints = new grid::qt::GridWidget(f_.grdConstraints);
    grdConstraints->setAccessibleName("Constraints");
    v->addWidget(grdConstraints, 2);
    // The run's progress and its Cancel in one row, which is brought into view as a run starts.
    searchRunRow_ = new QWidget;
    auto* runRow = new QHBoxLayout(searchRunRow_);
    runRow->setContentsMargins(0, 0, 0, 0);
    optimizationProgress = new QProgressBar;
    optimizationProgress->setAccessibleName("Optimization Progress");
    cmdCancel = new QPushButton("Cancel");
    runRow->addWidget(optimizationProgress, 1);
    runRow->addWidget(cmdCancel);
    v->addWidget(searchRunRow_);

    auto* bottom = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    cmdOptimize = new QPushButton("&Run Optimization");
    cmdReset = new QPushButton("Rese&t");
    for (auto* b : {cmdOptimize, cmdReset}) {
        b->setMinimumWidth(160);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    bottom->addStretch(1);
    auto* listBox = new QVBoxLayout;
    QLabel* listLabel = boldLabel("Constraints &List");
    listBox->addWidget(listLabel);
    lstConstraints = new vesk::ui::qt::ListWidget;
    vesk::ui::qt::nameByLabel(listLabel, lstConstraints);
    lstConstraints->setMinimumWidth(240);
    lstConstraints->setToolTip("Drag a constraint onto the grid above, or press Enter, to choose it");
    listBox->addWidget(lstConstraints);
    bottom->addLayout(listBox);
    v->addLayout(bottom, 2);

    for (QWidget* w : {static_cast<QWidget*>(lstConstraints->viewport()), grdConstraints->viewport(),
                       static_cast<QWidget*>(lstConstraints), static_cast<QWidget*>(grdConstraints)})
        w->installEventFilter(this);
    lstConstraints->viewport()->setAcceptDrops(true);
    grdConstraints->viewport()->setAcceptDrops(true);
    // The list's current row is the presenter's: every move, by mouse, keys or the list itself.
    connect(lstConstraints, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_) f_.setConstraintListRow(row);
    });
    connect(lstConstraints, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        guarded("grdConstraints_DragDrop", [&] { f_.chooseListedConstraint(); });
    });
    connect(cboAnimalGroup, &QComboBox::textActivated, this, [this](const QString& name) {
        guarded("cboAnimalGroup_Click", [&] { f_.cboAnimalGroup_Click(name.toStdString()); });
    });
    connect(cmdOptimize, &QPushButton::clicked, this,
            [this] { startRun(cmdOptimize, "cmdOptimize_Click", [this] { return f_.cmdOptimize_Click(); }); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { guarded("cmdReset_Click", [this] { f_.cmdReset_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { f_.cmdCancel_Click(); });
    return page;
}

void frmOptimizer::refresh() {
    refreshing_ = true;
    const bool running = f_.running();
    const QWidget* focus = QApplication::focusWidget();
    const bool focusHere = focus != nullptr && (focus == this || isAncestorOf(focus));
    optTabs->setTabVisible(1, f_.iterativeTabShown());
    optTabs->setCurrentIndex(f_.currentTab());
    setItems(cboLPAnimalGroup, f_.groupNames(), f_.currentGroupName());
    setItems(cboAnimalGroup, f_.groupNames(), f_.currentGroupName());
    // While a run works only its Cancel takes input.
    for (QWidget* w : std::initializer_list<QWidget*>{
             optTabs->tabBar(), lpTabs->tabBar(), cboLPAnimalGroup, cboAnimalGroup, grdLPFeeds, grdLPConstraints,
             grdFeeds, grdConstraints, lstConstraints, optCurrentDMI, optPredictedDMI, optCurrentDiet,
             optStandardDiet, optSingleRun, optIterative})
        w->setEnabled(!running);
    escape_->setEnabled(running);
    lpTabs->setTabText(0, f_.dryMatterBasis() ? "Ration Values  -  Dry Matter Basis" : "Ration Values  -  As-Fed Basis");
    lpTabs->setCurrentIndex(f_.lpSubTab());
    optCurrentDMI->setChecked(f_.currentDMI());
    optPredictedDMI->setChecked(!f_.currentDMI());
    optCurrentDiet->setChecked(f_.currentDiet());
    optStandardDiet->setChecked(!f_.currentDiet());
    optSingleRun->setChecked(f_.singleRun());
    optIterative->setChecked(!f_.singleRun());
    cboFeedVariation->setCurrentIndex(f_.sensitivity() - 1);
    cboFeedVariation->setEnabled(f_.sensitivityEnabled() && !running);

    const bool linearRun = running && !f_.stepSearchRunning();
    const bool searchRun = f_.stepSearchRunning();
    if (lblStatus->text() != q(f_.statusText())) lblStatus->setText(q(f_.statusText()));
    lblOptProgress->setVisible(linearRun);
    lblOptProgress->setText(q(f_.progressCaption()));
    lpRunRow_->setVisible(linearRun);
    for (auto* b : {cmdLPOptimize, cmdLPReset, cmdEditRation}) b->setEnabled(!running);
    cmdOptimize->setVisible(!searchRun);
    cmdReset->setVisible(!searchRun);
    cmdOptimize->setEnabled(!running);
    cmdReset->setEnabled(!running);
    searchRunRow_->setVisible(searchRun);
    optimizationProgress->setRange(0, 1000);
    optimizationProgress->setValue(static_cast<int>(f_.progressFraction() * 1000));

    QStringList items;
    for (const auto& s : f_.lstConstraints()) items << q(s);
    QStringList present;
    for (int i = 0; i < lstConstraints->count(); ++i) present << lstConstraints->item(i)->text();
    if (present != items) {
        lstConstraints->clear();
        lstConstraints->addItems(items);
    }
    if (lstConstraints->currentRow() != f_.constraintListRow()) lstConstraints->setCurrentRow(f_.constraintListRow());
    for (auto* g : {grdLPFeeds, grdLPConstraints, grdFeeds, grdConstraints}) g->viewport()->update();
    if (!running && runFrom_) {
        if (focusHere && runFrom_->isVisible() && runFrom_->isEnabled()) runFrom_->setFocus(Qt::OtherFocusReason);
        runFrom_ = nullptr;
    }
    refreshing_ = false;
}

void frmOptimizer::runJob(BackgroundJob job) {
    if (worker_) return;
    workDone_ = std::make_shared<std::atomic<bool>>(false);
    finish_ = std::move(job.finish);
    auto done = workDone_;
    worker_ = std::make_unique<std::thread>([work = std::move(job.work), done] {
        work();
        *done = true;
    });
    timer_->start();
    refresh();
    // The keyboard's way to stop it is at hand: Space on Cancel, or Escape; and the run's progress
    // is in view, where the screen scrolls in a smaller window.
    const bool search = f_.stepSearchRunning();
    QPushButton* cancel = search ? cmdCancel : cmdLPCancel;
    if (!isVisible()) return;
    cancel->setFocus(Qt::OtherFocusReason);
    QWidget* row = search ? searchRunRow_ : lpRunRow_;
    // The row has just been shown: place it before it is scrolled to.
    for (QWidget* w = row->parentWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (w->layout() != nullptr) w->layout()->activate();
    if (layout() != nullptr) layout()->activate();
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(row, 0, 0);
}

void frmOptimizer::stopJob() {
    if (!worker_) return;
    f_.cmdCancel_Click();
    worker_->join();
    completeJob();
}

void frmOptimizer::poll() {
    lblOptProgress->setText(q(f_.progressCaption()));
    optimizationProgress->setValue(static_cast<int>(f_.progressFraction() * 1000));
    if (!worker_ || !*workDone_) return;
    worker_->join();
    completeJob();
}

void frmOptimizer::completeJob() {
    worker_.reset();
    timer_->stop();
    auto finish = std::move(finish_);
    finish_ = nullptr;
    if (finish) guarded(f_.stepSearchRunning() ? "cmdOptimize_Click" : "cmdLPOptimize_Click", finish);
    refresh();
}

void frmOptimizer::guarded(const char* procedure, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        f_.Trap(e, procedure);
    }
    refresh();
}

void frmOptimizer::startRun(QPushButton* button, const char* procedure,
                            const std::function<std::optional<BackgroundJob>()>& start) {
    QWidget* focus = QApplication::focusWidget();
    runFrom_ = focus != nullptr && isAncestorOf(focus) ? focus : button;
    std::optional<BackgroundJob> job;
    guarded(procedure, [&] {
        job = start();
        // An entry the run stopped at has the keyboard now: the user stays on it.
        for (grid::qt::GridWidget* g : {grdLPFeeds, grdLPConstraints, grdFeeds, grdConstraints})
            if (!job && g->grid().editing()) runFrom_ = nullptr;
    });
    if (job) runJob(std::move(*job));
}

void frmOptimizer::startDrag(QWidget* source, const QString& text) {
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setText(text);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

bool frmOptimizer::eventFilter(QObject* watched, QEvent* event) {
    QWidget* listPort = lstConstraints->viewport();
    QWidget* gridPort = grdConstraints->viewport();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched == listPort || watched == gridPort) {
                pressAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                pressOn_ = static_cast<QWidget*>(watched);
            }
            break;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (pressOn_ != watched || !(me->buttons() & Qt::LeftButton) ||
                (me->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
                break;
            pressOn_ = nullptr;
            if (watched == listPort && !f_.listedConstraint().empty()) {
                startDrag(lstConstraints, kFromList + q(f_.listedConstraint()));
                return true;
            }
            const grid::Grid& g = f_.grdConstraints;
            if (watched == gridPort && g.col() == 0 && g.row() >= 1 && g.row() <= f_.numBFConstraints()) {
                startDrag(grdConstraints, kFromGrid + QString::number(g.row()));
                return true;
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* de = static_cast<QDragMoveEvent*>(event);
            const QString text = de->mimeData()->text();
            if ((watched == gridPort && text.startsWith(kFromList)) ||
                (watched == listPort && text.startsWith(kFromGrid))) {
                de->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(event);
            const QString text = de->mimeData()->text();
            if (watched == gridPort && text.startsWith(kFromList)) {
                guarded("grdConstraints_DragDrop",
                        [&] { f_.DropOnConstraintGrid(text.mid(kFromList.size()).toStdString()); });
            } else if (watched == listPort && text.startsWith(kFromGrid)) {
                guarded("lstConstraints_DragDrop", [&] { f_.DropOnConstraintList(text.mid(kFromGrid.size()).toInt()); });
            } else {
                break;
            }
            de->acceptProposedAction();
            refresh();
            return true;
        }
        case QEvent::KeyPress: {
            // The keyboard's way: Enter chooses the list's constraint, Delete gives a row back; in
            // a Min or Max, which the user types, Delete edits the cell as in every grid.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (watched == lstConstraints && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                !f_.listedConstraint().empty()) {
                guarded("grdConstraints_DragDrop", [&] { f_.chooseListedConstraint(); });
                return true;
            }
            if (watched == grdConstraints && key == Qt::Key_Delete) {
                bool given = false;
                guarded("lstConstraints_DragDrop", [&] { given = f_.deleteOnConstraintGrid(); });
                if (given) return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vesk::optimizer_ui::qt
