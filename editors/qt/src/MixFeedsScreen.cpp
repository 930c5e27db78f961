#include "editors/qt/MixFeedsScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "document/qt/QtTextMetrics.h"
#include "editors/qt/AddFeedsDialog.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"

namespace vesk::editors::views {

namespace {

QFont boldFont(QFont f) {
    f.setBold(true);
    return f;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(boldFont(l->font()));
    return l;
}

}  // namespace

MixFeedsScreen::MixFeedsScreen(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts,
                               FeedScreensHost& host, const ShellState& shell, QWidget* parent)
    : QWidget(parent),
      sim_(sim),
      settings_(settings),
      prompts_(prompts),
      host_(host),
      presenter_(sim, settings, prompts, host, std::make_shared<document::qt::QtTextMetrics>(), shell),
      shell_(shell) {
    setObjectName("frmMixFeeds");
    auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(boldFont(b->font()));
        return b;
    };

    // Left: the mix and its commands, then the component list.
    combo_ = new QComboBox(this);
    combo_->setObjectName("cboMixName");
    auto* commands = new QGridLayout;
    commands->addWidget(makeButton("cmdCreateMix", tr("&Create Mix")), 0, 0);
    commands->addWidget(makeButton("cmdLoadMix", tr("&Load Mix")), 0, 1);
    commands->addWidget(makeButton("cmdRenameMix", tr("Re&name Mix")), 1, 0);
    commands->addWidget(makeButton("cmdSaveMix", tr("&Save Mix")), 1, 1);
    commands->addWidget(makeButton("cmdDeleteMix", tr("&Delete Mix")), 2, 0);
    commands->addWidget(makeButton("cmdPrintMixQtys", tr("&Print Mix Qty's")), 2, 1);

    list_ = new vesk::ui::qt::ListWidget(this);
    list_->setObjectName("lstMixFeeds");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    up_ = new QToolButton(this);
    up_->setObjectName("cmdMoveUp");
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName("cmdMoveDown");
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) b->setMinimumSize(28, 40);
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(up_);
    arrows->addStretch();
    arrows->addWidget(down_);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(arrows);

    auto* left = new QVBoxLayout;
    QLabel* mixLabel = caption(tr("&Mix Name"), this);
    left->addWidget(mixLabel);
    vesk::ui::qt::nameByLabel(mixLabel, combo_);
    left->addWidget(combo_);
    left->addLayout(commands);
    left->addSpacing(16);
    QLabel* feedsLabel = caption(tr("Mix F&eeds"), this);
    left->addWidget(feedsLabel);
    vesk::ui::qt::nameByLabel(feedsLabel, list_);
    up_->setAccessibleName(tr("Move Feed Up"));
    down_->setAccessibleName(tr("Move Feed Down"));
    left->addLayout(listRow, 1);
    left->addWidget(makeButton("cmdAddFeed", tr("&Add Feed(s)")));
    left->addWidget(makeButton("cmdRemoveFeed", tr("&Remove Feed")));

    // Right: the two grids and the way back.
    qtyLabel_ = caption(tr("Mix Quantities"), this);
    qtyView_ = new grid::qt::GridWidget(presenter_.quantities(), this);
    qtyView_->setObjectName("grdMixQtys");
    qtyView_->setAccessibleName(tr("Mix Quantities"));
    avgLabel_ = caption(tr("Mix Averages"), this);
    avgView_ = new grid::qt::GridWidget(presenter_.averages(), this);
    avgView_->setObjectName("grdMixAverages");
    avgView_->setAccessibleName(tr("Mix Averages"));
    // Its width is the room the screen gives it, whatever its columns take: they fit to that.
    avgView_->setSizePolicy(QSizePolicy::Ignored, avgView_->sizePolicy().verticalPolicy());
    avgView_->installEventFilter(this);
    auto* back = makeButton("cmdReturn", tr("Re&turn to Feeds"));
    back->setMinimumWidth(200);
    auto* backRow = new QHBoxLayout;
    backRow->addStretch();
    backRow->addWidget(back);
    backRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(qtyLabel_);
    right->addWidget(qtyView_, 4);
    right->addSpacing(10);
    right->addWidget(avgLabel_);
    right->addWidget(avgView_);
    right->addStretch(1);
    right->addLayout(backRow);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(12);
    layout->addLayout(right, 2);

    presenter_.setActions(
        {[this] { return openAddFeeds(); },
         [this](const grid::Grid& g, const std::string& name, std::string& error) {
             QString e;
             // Without a printer, the grid goes into a PDF file in the documents folder's Vesk Files.
             const document::qt::PdfFallback pdf{&prompts_,
                                                 [this] { return shell_.DocumentsFolder + "/Kelmor/Vesk Files"; }};
             const bool ok = grid::qt::printGridWithDialog(g, QString::fromStdString(name), this, &e, printRun_,
                                                           printPages_, pdf, printers_);
             error = e.toStdString();
             return ok;
         }});

    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        presenter_.selectMix(combo_->itemText(index).toStdString());
        refresh();
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) presenter_.selectComponent(row);
    });
    auto on = [this](const char* name, auto action) {
        connect(button(name), &QPushButton::clicked, this, [this, action] {
            // An amount still being typed counts, as its Enter would; one refused stops the command.
            if (!qtyView_->grid().endEntry()) return refresh();
            action();
            refresh();
        });
    };
    on("cmdCreateMix", [this] { presenter_.createMix(); });
    on("cmdLoadMix", [this] { presenter_.loadMix(); });
    on("cmdRenameMix", [this] { presenter_.renameMix(); });
    on("cmdSaveMix", [this] { presenter_.saveMix(); });
    on("cmdDeleteMix", [this] { presenter_.deleteMix(); });
    on("cmdPrintMixQtys", [this] { presenter_.printMix(); });
    on("cmdAddFeed", [this] { presenter_.addFeeds(); });
    on("cmdRemoveFeed", [this] { presenter_.removeFeed(); });
    on("cmdReturn", [this] {
        if (presenter_.returnToFeeds() && returned_) returned_();
    });
    connect(up_, &QToolButton::clicked, this, [this] {
        presenter_.moveUp();
        refresh();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        presenter_.moveDown();
        refresh();
    });
    refresh();
}

MixFeedsScreen::~MixFeedsScreen() = default;

QPushButton* MixFeedsScreen::button(const char* name) const { return findChild<QPushButton*>(name); }

void MixFeedsScreen::activate() {
    presenter_.MixesSetUp();
    refresh();
}

void MixFeedsScreen::refresh() {
    filling_ = true;
    combo_->clear();
    for (const auto& n : presenter_.mixNames()) combo_->addItem(QString::fromStdString(n));
    combo_->setCurrentIndex(combo_->findText(QString::fromStdString(presenter_.comboText()), Qt::MatchExactly));
    list_->clear();
    for (const auto& n : presenter_.componentList()) {
        // A long name cut at the list's edge reads whole in its tooltip.
        auto* item = new QListWidgetItem(QString::fromStdString(n), list_);
        item->setToolTip(item->text());
    }
    list_->setCurrentRow(presenter_.selectedComponent());
    filling_ = false;
    qtyLabel_->setVisible(presenter_.quantitiesVisible());
    qtyView_->setVisible(presenter_.quantitiesVisible());
    avgLabel_->setVisible(presenter_.averagesVisible());
    avgView_->setVisible(presenter_.averagesVisible());
    fitGrids();
}

void MixFeedsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitGrids();
}

void MixFeedsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitGrids();
}

bool MixFeedsScreen::eventFilter(QObject* watched, QEvent* event) {
    // The layout may size the averages after this screen: they fit to the width they got.
    if (watched == avgView_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width() && !fitting_) fitGrids();
    }
    return QWidget::eventFilter(watched, event);
}

void MixFeedsScreen::fitGrids() {
    const QScopedValueRollback<bool> fitting(fitting_, true);
    // The grids work in twips; a few pixels stay free beside the quantities for a vertical scroll
    // bar and, inside the averages' frame, one a column for its rounding to whole pixels.
    const auto twips = [this](int pixels) { return std::max(0, pixels) * 1440.0 / std::max(1, logicalDpiX()); };
    const int avgRoom = avgView_->contentsRect().width();
    presenter_.setGridRoom(twips(qtyView_->width() - 24), twips(avgRoom - presenter_.averages().cols()));
    // Columns that do not fit even at the smallest font scroll: room for the bar below them.
    const bool scrolls = avgView_->cellsWidth() > avgRoom;
    // Exactly as high as its rows as drawn, its frame and the bar: the quantities above give way,
    // never these.
    const int frame = avgView_->height() - avgView_->contentsRect().height();
    avgView_->setFixedHeight(avgView_->cellsHeight() + frame +
                             (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
}

bool MixFeedsScreen::openAddFeeds() {
    if (addDialog_ && addDialog_->isVisible()) {
        addDialog_->raise();
        addDialog_->activateWindow();
        return true;
    }
    addDialog_.reset();
    addPresenter_ = std::make_unique<AddFeedsPresenter>(sim_, settings_, prompts_, host_);
    addDialog_ = std::make_unique<AddFeedsDialog>(*addPresenter_, sim_.MetricUnits, window());
    addDialog_->setWindowFlag(Qt::Window);
    addDialog_->show();
    return true;
}

}  // namespace vesk::editors::views
