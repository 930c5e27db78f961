#include "editors/qt/CreateFeedDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/FeedTemplates.h"

namespace vesk::editors::views {

namespace {
constexpr std::array<const char*, 6> kOptionNames = {"optGrassForage",       "optLegumeForage",
                                                     "optGrainTypeForage",   "optEnergyConcentrate",
                                                     "optProteinConcentrate", "optMineral"};
}

CreateFeedDialog::CreateFeedDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCreateFeed");
    setWindowTitle(tr("Create Feed"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font("Arial", 12);
    font.setBold(true);
    setFont(font);

    auto* pane = new QGroupBox(this);
    // The categories are one group, named for what they choose: a screen reader says the name as
    // the keyboard comes to them.
    pane->setAccessibleName(tr("Category"));
    auto* grid = new QGridLayout(pane);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(18);
    for (size_t k = 0; k < options_.size(); ++k) {
        options_[k] = new QRadioButton(QString::fromUtf8(kTemplateCategories[k]), pane);
        options_[k]->setObjectName(kOptionNames[k]);
        grid->addWidget(options_[k], static_cast<int>(k % 3), static_cast<int>(k / 3));
    }
    // The choice is the presenter's, by mouse, arrow keys or Space alike.
    for (size_t k = 0; k < options_.size(); ++k)
        connect(options_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            // The button turned off is the other half of the same change.
            if (!on || showing_) return;
            choice_.choose(static_cast<int>(k));
            showState();
        });

    create_ = new QPushButton(tr("Create &Feed"), this);
    create_->setObjectName("cmdCreateFeed");
    create_->setDefault(true);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName("cmdCancel");
    for (QPushButton* b : {create_, cancel_}) b->setMinimumSize(150, 36);
    connect(create_, &QPushButton::clicked, this, [this] {
        choice_.create();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create_);
    buttons->addSpacing(40);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pane);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showState();
}

void CreateFeedDialog::showState() {
    if (showing_) return;
    showing_ = true;
    options_[static_cast<size_t>(choice_.selected())]->setChecked(true);
    showing_ = false;
}

std::optional<std::string> CreateFeedDialog::chosenCategory() const {
    return choice_.category();
}

std::function<std::optional<std::string>()> CreateFeedDialog::chooser(QWidget* parent,
                                                                      std::function<int(QDialog&)> run) {
    return [parent, run]() -> std::optional<std::string> {
        CreateFeedDialog dialog(parent);
        run(dialog);
        return dialog.chosenCategory();
    };
}

}  // namespace vesk::editors::views
