#pragma once
// The modal "Create Animal Group" dialog over CreateGroupDialog.

#include <QDialog>

#include <array>

#include "editors/CreateGroupDialog.h"

class QRadioButton;

namespace vesk::editors::views {

class CreateGroupView : public QDialog {
    Q_OBJECT
public:
    CreateGroupView(Simulation& simulation, CreateGroupHooks hooks, QWidget* parent = nullptr);

    QRadioButton* option(int i) const { return options_[static_cast<size_t>(i)]; }
    // The name of the group made, empty when cancelled.
    const std::string& createdName() const { return created_; }

private:
    Simulation& simulation_;
    CreateGroupHooks hooks_;
    CreateGroupDialog dialog_;
    std::array<QRadioButton*, 5> options_{};
    std::string created_;
};

}  // namespace vesk::editors::views
