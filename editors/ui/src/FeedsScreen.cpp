#include "editors/ui/FeedsScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/feedlib_add.h"
#include "editors/feeds_grid.h"
#include "editors/feeds_templates.h"
#include "editors/ui/AddFeedsDialog.h"

namespace vesk::editors::views {

namespace {

// Runs the presenter's edit protocol for the value column: the choice list or free text the
// presenter allows, its check when the edit ends, its text after it.
class FeedCellDelegate : public QStyledItemDelegate {
public:
    FeedCellDelegate(FeedsScreen& screen) : QStyledItemDelegate(&screen), screen_(screen) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto start = screen_.presenter().beforeEdit(index.row(), index.column());
        screen_.refreshGrid();
        if (start.cancel) return nullptr;
        const QString text = QString::fromStdString(start.editorText);
        if (!start.choices.empty()) {
            auto* combo = new QComboBox(parent);
            for (const auto& c : QString::fromStdString(start.choices).split('|')) combo->addItem(c);
            combo->setCurrentText(text);
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setText(text);
        return edit;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        std::string typed;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            typed = combo->currentText().toStdString();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            typed = edit->text().toStdString();
        auto& p = screen_.presenter();
        if (p.validateEdit(index.row(), index.column(), typed)) p.afterEdit(index.row(), index.column(), typed);
        screen_.refreshGrid();
    }

private:
    FeedsScreen& screen_;
};

}  // namespace

FeedsScreen::FeedsScreen(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts, FeedScreensHost& host,
                         const std::string& documentsFolder, QWidget* parent)
    : QWidget(parent),
      sim_(sim),
      settings_(settings),
      prompts_(prompts),
      host_(host),
      presenter_(sim, settings, prompts, host, documentsFolder) {
    QFont bold = font();
    bold.setBold(true);
    auto makeButton = [&](const char* objectName, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(objectName);
        b->setFont(bold);
        return b;
    };

    auto* listTitle = new QLabel(tr("Feeds Collection List"), this);
    listTitle->setFont(bold);
    listTitle->setAlignment(Qt::AlignCenter);
    list_ = new QListWidget(this);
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

    auto* left = new QVBoxLayout;
    left->addWidget(listTitle);
    left->addLayout(listRow, 1);
    left->addWidget(makeButton("addFeed", tr("&Add Feed(s)")));
    left->addWidget(makeButton("removeFeed", tr("&Remove Feed")));
    left->addWidget(makeButton("createFeed", tr("&Create Feed")));
    left->addWidget(makeButton("loadCollection", tr("&Load Collection")));
    left->addWidget(makeButton("saveCollection", tr("Save Collection")));
    left->addSpacing(8);
    left->addWidget(makeButton("goToMixes", tr("Add/Edit/Remove Mixes")));
    left->addWidget(makeButton("defaultBV", tr("Set Default Bioavailabilities")));

    auto* gridTitle = new QLabel(tr("Feed Components"), this);
    gridTitle->setFont(bold);
    gridTitle->setAlignment(Qt::AlignCenter);
    grid_ = new QTableWidget(kFeedGridRows, 2, this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setItemDelegateForColumn(1, new FeedCellDelegate(*this));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* right = new QVBoxLayout;
    right->addWidget(gridTitle);
    right->addWidget(grid_, 1);
    right->addWidget(makeButton("saveFeed", tr("&Save Feed to Personal Library")));
    right->addWidget(makeButton("removeFromLibrary", tr("&Remove Feed from Personal Library")));

    auto* layout = new QHBoxLayout(this);
    layout->addStretch(3);
    layout->addLayout(left, 5);
    layout->addStretch(2);
    layout->addLayout(right, 7);
    layout->addStretch(3);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        presenter_.selectEntry(row);
        refreshGrid();
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int, int, int oldRow, int oldCol) {
        if (filling_ || oldRow < 0) return;
        presenter_.leaveCell(oldRow, oldCol);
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
    on("createFeed", [this] {
        auto chooser = chooser_ ? chooser_ : [this]() -> std::optional<std::string> {
            QStringList items;
            for (const char* c : kTemplateCategories) items << c;
            bool ok = false;
            const QString c = QInputDialog::getItem(this, tr("Create Feed"), tr("Category of the new feed"), items, 0,
                                                    false, &ok);
            return ok ? std::optional<std::string>(c.toStdString()) : std::nullopt;
        };
        presenter_.createFeed(chooser);
    });
    on("loadCollection", [this] { presenter_.loadCollection(); });
    on("saveCollection", [this] { presenter_.saveCollection(); });
    on("goToMixes", [this] { presenter_.goToMixes(); });
    on("defaultBV", [this] { presenter_.setDefaultBioavailabilities(); });
    on("saveFeed", [this] { presenter_.saveToPersonalLibrary(); });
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
    // An editor still open commits when it loses the focus.
    list_->setFocus();
    presenter_.leave();
}

void FeedsScreen::retrieve() { presenter_.RetrieveFeedData(); }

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
    for (const auto& name : presenter_.listEntries()) list_->addItem(QString::fromStdString(name));
    list_->setCurrentRow(presenter_.selectedIndex());
    filling_ = false;
}

void FeedsScreen::refreshGrid() {
    const auto& labels = presenter_.labels();
    const auto& values = presenter_.values();
    if (values.empty()) return;
    const bool wasFilling = filling_;
    filling_ = true;
    const QBrush labelBack = palette().button();
    for (int r = 0; r < kFeedGridRows; ++r) {
        auto* label = grid_->item(r, 0);
        if (!label) {
            label = new QTableWidgetItem;
            label->setFlags(Qt::ItemIsEnabled);
            label->setBackground(labelBack);
            label->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, 0, label);
        }
        label->setText(QString::fromStdString(labels[static_cast<size_t>(r)]));
        auto* value = grid_->item(r, 1);
        if (!value) {
            value = new QTableWidgetItem;
            value->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, 1, value);
        }
        value->setText(QString::fromStdString(values[static_cast<size_t>(r)]));
    }
    grid_->resizeColumnToContents(0);
    filling_ = wasFilling;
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
