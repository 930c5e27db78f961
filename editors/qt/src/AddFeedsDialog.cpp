#include "editors/qt/AddFeedsDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedLayout>

#include "document/qt/QtTextMetrics.h"
#include "grid/qt/GridWidget.h"
#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"

namespace vesk::editors::views {

AddFeedsDialog::AddFeedsDialog(AddFeedsPresenter& presenter, bool metric, QWidget* parent)
    : QDialog(parent),
      presenter_(presenter),
      metric_(metric),
      previewGrid_(std::make_shared<document::qt::QtTextMetrics>(), 1, 87, 1, 1) {
    setWindowTitle(tr("Add Feeds"));
    setModal(false);
    setSizeGripEnabled(true);
    QFont bold = font();
    bold.setBold(true);

    auto* grid = new QGridLayout;
    // Three rows of lists: 0-2, 3-5, then 6-7 in the middle and right columns.
    const int place[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (int k = 0; k < 8; ++k) {
        auto* caption = new QLabel(tr(kCategoryCaptions[static_cast<size_t>(k)]), this);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(bold);
        auto* list = new vesk::ui::qt::ListWidget(this);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setMinimumHeight(90);
        lists_[static_cast<size_t>(k)] = list;
        vesk::ui::qt::nameByLabel(caption, list);
        auto* cell = new QVBoxLayout;
        cell->addWidget(caption);
        cell->addWidget(list);
        grid->addLayout(cell, place[k][0], place[k][1]);
        // The list toggles an entry on a click, Space or Ctrl+Space alike; the presenter takes
        // whatever changed and its selection is painted back.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, k, list] {
            if (filling_) return;
            for (int row = 0; row < list->count(); ++row)
                presenter_.select(k, row, list->item(row)->isSelected());
            showSelection();
            refreshButtons();
            fillPreview();
        });
    }

    previewGrid_.setEditable(false);
    previewGrid_.setFontName("Arial");
    previewGrid_.setFontSize(8.25);
    previewGrid_.setScrollBars(grid::ScrollBars::Both);
    preview_ = new grid::qt::GridWidget(previewGrid_, this);
    preview_->setAccessibleName(tr("Feed Preview"));
    noFeeds_ = new QLabel(tr("No Feeds Selected"), this);
    noFeeds_->setAlignment(Qt::AlignCenter);
    QFont big = bold;
    big.setPointSize(26);
    noFeeds_->setFont(big);
    auto* previewArea = new QWidget(this);
    auto* stack = new QStackedLayout(previewArea);
    stack->addWidget(noFeeds_);
    stack->addWidget(preview_);
    previewArea->setMinimumHeight(130);

    add_ = new QPushButton(tr("&Add Feed"), this);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    add_->setFont(bold);
    cancel_->setFont(bold);
    auto* libraryLabel = new QLabel(tr("Feed Library"), this);
    libraryLabel->setFont(bold);
    library_ = new QComboBox(this);
    library_->setEditable(false);
    vesk::ui::qt::nameByLabel(libraryLabel, library_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(add_);
    bottom->addWidget(cancel_);
    bottom->addStretch(1);
    bottom->addWidget(libraryLabel);
    bottom->addWidget(library_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(previewArea, 1);
    layout->addLayout(bottom);
    resize(750, 560);

    presenter_.load();
    filling_ = true;
    for (const auto& name : presenter_.libraryNames()) library_->addItem(QString::fromStdString(name));
    filling_ = false;
    connect(library_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0) return;
        presenter_.chooseLibrary(index + 1);
        fillLists();
        refreshButtons();
        fillPreview();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        presenter_.cancel();
        close();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        if (presenter_.add()) close();
    });
    setAttribute(Qt::WA_DeleteOnClose, false);
    fillLists();
    refreshButtons();
    fillPreview();
}

void AddFeedsDialog::fillLists() {
    filling_ = true;
    for (int k = 0; k < 8; ++k) {
        auto* list = lists_[static_cast<size_t>(k)];
        list->clear();
        for (const auto& name : presenter_.categoryList(k)) list->addItem(QString::fromStdString(name));
        list->setEnabled(presenter_.listsEnabled());
    }
    library_->setCurrentIndex(presenter_.currentLibrary() - 1);
    library_->setEnabled(presenter_.librariesEnabled());
    filling_ = false;
    showSelection();
}

void AddFeedsDialog::showSelection() {
    filling_ = true;
    for (int k = 0; k < 8; ++k) {
        auto* list = lists_[static_cast<size_t>(k)];
        for (int row = 0; row < list->count(); ++row) {
            const bool selected = presenter_.isSelected(k, row);
            if (list->item(row)->isSelected() != selected) list->item(row)->setSelected(selected);
        }
    }
    filling_ = false;
}

void AddFeedsDialog::refreshButtons() {
    add_->setEnabled(presenter_.addEnabled());
    add_->setText(QString::fromStdString(presenter_.addCaption()));
}

void AddFeedsDialog::fillPreview() {
    const FeedPreview p = presenter_.preview(metric_);
    auto* stack = static_cast<QStackedLayout*>(preview_->parentWidget()->layout());
    if (!p.visible) {
        stack->setCurrentWidget(noFeeds_);
        return;
    }
    // The whole table is written with redrawing stopped, so it is painted once.
    previewGrid_.setRedraw(false);
    const int rows = static_cast<int>(p.cells.size());
    const int cols = static_cast<int>(p.cells[0].size());
    previewGrid_.clear();
    previewGrid_.setRows(rows);
    previewGrid_.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            previewGrid_.setText(r, c, p.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    previewGrid_.setColAlignment(0, cols - 1, grid::Align::Centre);
    previewGrid_.setCellBold(0, 0, 0, cols - 1, true);
    previewGrid_.autoSize(0, cols - 1, 150);
    previewGrid_.setRedraw(true);
    stack->setCurrentWidget(preview_);
}

}  // namespace vesk::editors::views
