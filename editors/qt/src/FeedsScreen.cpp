#include "editors/qt/FeedsScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/AddFeedsPresenter.h"
#include "editors/FeedsGrid.h"
#include "editors/FeedTemplates.h"
#include "document/qt/QtTextMetrics.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/CreateFeedDialog.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/Focus.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"

namespace vesk::editors::views {

namespace {

// Runs the presenter's edit rules for the grid's edit events and shows what they changed.
class FeedGridHandler : public grid::GridHandler {
public:
    explicit FeedGridHandler(FeedsScreen& screen) : screen_(screen) {}

    void beforeEdit(grid::Grid& grid, int row, int col, bool& cancel) override {
        const auto start = screen_.presenter().beforeEdit(row, col);
        cancel = start.cancel;
        grid.setChoiceList(start.choices);
        screen_.refreshGrid();
    }
    void validateEdit(grid::Grid& grid, int row, int col, grid::Verdict& verdict) override {
        const bool ok = screen_.presenter().validateEdit(row, col, grid.editText());
        verdict = ok ? grid::Verdict::Accept : grid::Verdict::RefuseDropEntry;
        if (!ok && !screen_.presenter().refusal().empty()) grid.refuse(screen_.presenter().refusal());
        // A rename reaches the list at once; the pair rule the other cell.
        if (ok && row == kFeedNameRow) screen_.refreshList();
        mirrorOthers(grid, row);
    }
    void afterEdit(grid::Grid& grid, int row, int col) override {
        screen_.presenter().afterEdit(row, col, grid.text(row, col));
        screen_.refreshGrid();
    }
    void leaveCell(grid::Grid& grid) override {
        screen_.presenter().leaveCell(grid.row(), grid.col());
        screen_.refreshGrid();
    }

private:
    // Every cell but the one being edited, which the grid fills with the typed text itself.
    void mirrorOthers(grid::Grid& grid, int editedRow) {
        const auto& values = screen_.presenter().values();
        for (int r = 0; r < kFeedGridRows && static_cast<size_t>(r) < values.size(); ++r)
            if (r != editedRow && grid.text(r, 1) != values[static_cast<size_t>(r)])
                grid.setText(r, 1, values[static_cast<size_t>(r)]);
    }

    FeedsScreen& screen_;
};

}  // namespace

FeedsScreen::FeedsScreen(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts, FeedScreensHost& host,
                         const ShellState& shell, QWidget* parent)
    : QWidget(parent),
      sim_(sim),
      settings_(settings),
      prompts_(prompts),
      host_(host),
      presenter_(sim, settings, prompts, host, shell),
      grid_(std::make_shared<document::qt::QtTextMetrics>(), kFeedGridRows, 2, 0, 1) {
    QFont bold = font();
    bold.setBold(true);
    auto makeButton = [&](const char* objectName, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(objectName);
        b->setFont(bold);
        return b;
    };

    auto* listTitle = new QLabel(tr("Feeds Collection L&ist"), this);
    listTitle->setFont(bold);
    listTitle->setAlignment(Qt::AlignCenter);
    list_ = new vesk::ui::qt::ListWidget(this);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    auto* moves = new QVBoxLayout;
    moves->addWidget(up_, 1);
    moves->addWidget(down_, 1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(moves);
    vesk::ui::qt::nameByLabel(listTitle, list_);
    up_->setAccessibleName(tr("Move Feed Up"));
    down_->setAccessibleName(tr("Move Feed Down"));

    auto* left = new QVBoxLayout;
    left->addWidget(listTitle);
    left->addLayout(listRow, 1);
    left->addWidget(makeButton("addFeed", tr("&Add Feed(s)")));
    left->addWidget(makeButton("removeFeed", tr("&Remove Feed")));
    left->addWidget(makeButton("createFeed", tr("&Create Feed")));
    left->addWidget(makeButton("loadCollection", tr("&Load Collection")));
    left->addWidget(makeButton("saveCollection", tr("Save Coll&ection")));
    left->addSpacing(8);
    left->addWidget(makeButton("goToMixes", tr("Add/Edit/Remove &Mixes")));
    left->addWidget(makeButton("defaultBV", tr("Set &Default Bioavailabilities")));

    auto* gridTitle = new QLabel(tr("Feed Components"), this);
    gridTitle->setFont(bold);
    gridTitle->setAlignment(Qt::AlignCenter);
    grid_.setFontName("Arial");
    grid_.setFontSize(10);
    grid_.setScrollBars(grid::ScrollBars::Vertical);
    grid_.setColAlignment(0, 1, grid::Align::Centre);
    handler_ = std::make_unique<FeedGridHandler>(*this);
    grid_.setHandler(handler_.get());
    grid_.setDecimalComma([this] { return settings_.europe(); });
    gridView_ = new grid::qt::GridWidget(grid_, this);
    gridView_->setAccessibleName(gridTitle->text());
    auto* right = new QVBoxLayout;
    right->addWidget(gridTitle);
    right->addWidget(gridView_, 1);
    right->addWidget(makeButton("saveFeed", tr("&Save Feed to Personal Library")));
    right->addWidget(makeButton("removeFromLibrary", tr("Remove Feed from &Personal Library")));

    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(left, 6);
    layout->addStretch(1);
    layout->addLayout(right, 8);
    layout->addStretch(1);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        presenter_.selectEntry(row);
        refreshGrid();
    });
    connect(up_, &QToolButton::clicked, this, [this] {
        presenter_.moveUp();
        refreshAll();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        presenter_.moveDown();
        refreshAll();
    });
    auto on = [this](const char* name, auto action) {
        connect(button(name), &QPushButton::clicked, this, [this, action] {
            action();
            refreshAll();
        });
    };
    on("removeFeed", [this] { presenter_.removeFeed(); });
    connect(button("createFeed"), &QPushButton::clicked, this, [this] {
        // The dialog gives the window back: the keyboard goes to the new feed's entry, or after
        // Cancel back where it was.
        vesk::ui::qt::focusNewEntryAfter(*list_, [this] {
            presenter_.createFeed(chooser_ ? chooser_ : CreateFeedDialog::chooser(this));
            refreshAll();
        });
    });
    on("loadCollection", [this] { presenter_.loadCollection(); });
    // A save takes what the grid shows: an entry still open (an access key leaves it open) is ended
    // first, and a refused one stops the save.
    on("saveCollection", [this] {
        if (grid_.endEntry()) presenter_.saveCollection();
    });
    on("goToMixes", [this] { presenter_.goToMixes(); });
    on("defaultBV", [this] { presenter_.setDefaultBioavailabilities(); });
    on("saveFeed", [this] {
        if (grid_.endEntry()) presenter_.saveToPersonalLibrary();
    });
    on("removeFromLibrary", [this] { presenter_.removeFromPersonalLibrary(); });
    connect(button("addFeed"), &QPushButton::clicked, this, [this] { openAddFeeds(); });
}

FeedsScreen::~FeedsScreen() = default;

QPushButton* FeedsScreen::button(const char* name) const { return findChild<QPushButton*>(name); }

void FeedsScreen::activate() {
    presenter_.activate();
    refreshAll();
}

void FeedsScreen::leave() {
    // An edit still open ends as the user's would.
    grid_.commitEdit();
    presenter_.leave();
}

void FeedsScreen::retrieve() {
    // Save and exit store the screen without taking the focus from an entry still open.
    grid_.commitEdit();
    presenter_.RetrieveFeedData();
}

void FeedsScreen::setUpFeeds(const std::string& feedName) {
    presenter_.SetUpFeeds(feedName);
    refreshAll();
}

void FeedsScreen::refreshAll() {
    refreshList();
    refreshGrid();
}

void FeedsScreen::refreshList() {
    filling_ = true;
    list_->clear();
    for (const auto& name : presenter_.listEntries()) {
        // A long name cut at the list's edge reads whole in its tooltip.
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setToolTip(item->text());
    }
    list_->setCurrentRow(presenter_.selectedIndex());
    filling_ = false;
}

void FeedsScreen::refreshGrid() {
    const auto& labels = presenter_.labels();
    const auto& values = presenter_.values();
    if (values.empty()) return;
    const bool fresh = grid_.text(0, 0).empty() || grid_.text(kCostRow, 0) != labels[kCostRow] ||
                       grid_.text(0, 1) != values[kFeedNameRow];
    grid_.setRedraw(false);
    for (int r = 0; r < kFeedGridRows; ++r) {
        if (grid_.text(r, 0) != labels[static_cast<size_t>(r)]) grid_.setText(r, 0, labels[static_cast<size_t>(r)]);
        if (grid_.text(r, 1) != values[static_cast<size_t>(r)]) grid_.setText(r, 1, values[static_cast<size_t>(r)]);
    }
    if (fresh) layoutGrid();
    grid_.setRedraw(true);
}

void FeedsScreen::layoutGrid() {
    // One font and one row height for every feed, so each row stays where the user saw it: the
    // largest size (12, 10 or 8 points) at which the captions and the widest value a feed can
    // show fit the room. It depends on the room and the captions, never on the feed shown.
    const double room = gridView_->viewport()->width() * 1440.0 / std::max(1, gridView_->logicalDpiX());
    const bool redraw = grid_.redraw();
    grid_.setRedraw(false);
    double values = 0;
    for (double size = 12;; size -= 2) {
        grid_.setFontSize(size);
        grid_.autoSize(0, 0, 350);
        const document::FontSpec font = grid_.cellFont(kCostRow, 1);
        values = 0;
        for (const char* widest : kFeedCategories)
            values = std::max(values, grid_.metrics().textWidth(font, widest));
        values =
            std::max(values, grid_.metrics().textWidth(font, "1000000.00")) + 2 * grid::Grid::kPadX + 350;
        if (room <= 0 || grid_.colWidth(0) + values <= room || size <= 8) break;
    }
    grid_.setColWidth(1, std::max(values, room - grid_.colWidth(0)));
    // A name wider than its cell shows its beginning.
    const bool wide = grid_.cellTextWidth(kFeedNameRow, 1) > grid_.colWidth(1) - 300;
    grid_.setCellAlignment(kFeedNameRow, 1, kFeedNameRow, 1, wide ? grid::Align::Left : grid::Align::Centre);
    grid_.setRedraw(redraw);
}

void FeedsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutGrid();
}

void FeedsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutGrid();
}

void FeedsScreen::openAddFeeds() {
    if (addDialog_ && addDialog_->isVisible()) {
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    if (!presenter_.addFeeds()) return;
    addDialog_.reset();
    addPresenter_ = std::make_unique<editors::AddFeedsPresenter>(sim_, settings_, prompts_, host_);
    addDialog_ = std::make_unique<AddFeedsDialog>(*addPresenter_, sim_.MetricUnits, window());
    addDialog_->setWindowFlag(Qt::Window);
    addDialog_->show();
}

}  // namespace vesk::editors::views
