#include "editors/qt/FeedLibrariesPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "ui/qt/KeyboardItemView.h"
#include "ui/qt/Labels.h"
#include "ui/qt/AccessibleRoles.h"

namespace vesk::editors::views {

namespace {

// A read-only file name or path is seen whole: its box is never narrower than its text, however
// small the window is made.
void keepWhole(QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
    const QMargins m = box->textMargins();
    const QFontMetrics fm = box->fontMetrics();
    const int text = fm.horizontalAdvance(box->text()) + m.left() + m.right() + 2 * 2 + 1;  // the edit's margins
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, fm.height()), box).width());
}

}  // namespace

FeedLibrariesPage::FeedLibrariesPage(FeedLibraryListPresenter& presenter, QWidget* parent)
    : QWidget(parent), presenter_(presenter) {
    auto* title = new QLabel(tr("Feed &Libraries"), this);
    title->setAlignment(Qt::AlignCenter);
    list_ = new vesk::ui::qt::ListWidget(this);
    add_ = new QPushButton(tr("&Add Library"), this);
    remove_ = new QPushButton(tr("&Remove Library"), this);
    update_ = new QPushButton(tr("&Update Library Entry"), this);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    name_ = new QLineEdit(this);
    file_ = new QLineEdit(this);
    folder_ = new QLineEdit(this);
    vesk::ui::qt::showAsReadOnlyText(file_);
    vesk::ui::qt::showAsReadOnlyText(folder_);

    auto* left = new QVBoxLayout;
    left->addWidget(title);
    left->addWidget(list_, 1);
    // Update and Cancel take the places of Add and Remove while a new entry is edited.
    auto* buttons = new QGridLayout;
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(update_, 0, 0);
    buttons->addWidget(remove_, 1, 0);
    buttons->addWidget(cancel_, 1, 0);
    left->addLayout(buttons);

    auto* right = new QVBoxLayout;
    vesk::ui::qt::nameByLabel(title, list_);
    const std::pair<QString, QLineEdit*> rows[] = {
        {tr("Library &Name"), name_}, {tr("F&ile Name"), file_}, {tr("File &Path"), folder_}};
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(caption, this);
        vesk::ui::qt::nameByLabel(label, box);
        right->addWidget(label);
        right->addWidget(box);
    }
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(24);
    layout->addLayout(right, 1);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        presenter_.clickEntry(row);
        refresh(false);
    });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) { presenter_.setNameText(t.toStdString()); });
    connect(add_, &QPushButton::clicked, this, [this] {
        presenter_.addLibrary();
        refresh(false);
    });
    connect(update_, &QPushButton::clicked, this, [this] {
        presenter_.updateLibrary();
        refresh(true);
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        presenter_.removeLibrary();
        refresh(true);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        presenter_.cancel();
        refresh(true);
    });
    setUp();
}

void FeedLibrariesPage::setUp() {
    presenter_.setUp();
    refresh(true);
}

void FeedLibrariesPage::refresh(bool refillList) {
    filling_ = true;
    if (refillList || list_->count() != static_cast<int>(presenter_.listEntries().size())) {
        list_->clear();
        for (const auto& name : presenter_.listEntries()) list_->addItem(QString::fromStdString(name));
    }
    list_->setCurrentRow(presenter_.selectedLibrary() - 1);
    filling_ = false;
    name_->setText(QString::fromStdString(presenter_.nameText()));
    file_->setText(QString::fromStdString(presenter_.fileText()));
    folder_->setText(QString::fromStdString(presenter_.folderText()));
    keepWhole(file_);
    keepWhole(folder_);
    name_->setEnabled(presenter_.nameEnabled());
    file_->setEnabled(false);
    const bool editing = presenter_.entryEditing();
    add_->setVisible(!editing);
    remove_->setVisible(!editing);
    update_->setVisible(editing);
    cancel_->setVisible(editing);
    if (presenter_.wantsNameFocus()) name_->setFocus();
}

}  // namespace vesk::editors::views
