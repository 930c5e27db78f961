#include "editors/qt/CreateGroupView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesk::editors::views {

CreateGroupView::CreateGroupView(Simulation& simulation, CreateGroupHooks hooks, QWidget* parent)
    : QDialog(parent), simulation_(simulation), hooks_(std::move(hooks)) {
    setObjectName("frmCreateGroup");
    setWindowTitle("Create Animal Group");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont big = font();
    big.setFamily("Arial");
    big.setPointSize(12);
    big.setBold(true);
    setFont(big);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    // The animal types are one group, named as the group screen names the field: a screen reader
    // says the name as the keyboard comes to them.
    frame->setAccessibleName("Animal Type");
    auto* grid = new QGridLayout(frame);
    // Two columns: the dairy types left, the beef types right.
    static constexpr int kPlace[5][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        options_[static_cast<size_t>(i)] = new QRadioButton(kCreateGroupOptions[static_cast<size_t>(i)].caption, frame);
        grid->addWidget(options_[static_cast<size_t>(i)], kPlace[i][0], kPlace[i][1]);
    }
    options_[static_cast<size_t>(dialog_.selected)]->setChecked(true);
    // The chosen type is the dialog's, by mouse or keys.
    for (int i = 0; i < 5; ++i)
        connect(options_[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) dialog_.selected = i;
        });
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    auto* create = new QPushButton("Create &Group", this);
    create->setObjectName("cmdCreateGroup");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("cmdCancel");
    create->setDefault(true);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(create, &QPushButton::clicked, this, [this] {
        created_ = dialog_.cmdCreateGroup_Click(simulation_, hooks_);
        accept();
    });
    // The designed size (6915 x 4380 twips) at the least, so the title shows whole.
    setMinimumSize(logicalDpiX() * 6915 / 1440, logicalDpiY() * 4380 / 1440);
}

}  // namespace vesk::editors::views
