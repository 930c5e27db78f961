#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

#include "shell/SimParametersPresenter.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quillet {
class Quillet;
}

namespace vesk::shell {
class Screen;
struct AppState;
class ScreenHost;
}  // namespace vesk::shell

namespace vesk::shell::screens {

// The simulation parameters screen's widgets over SimParametersPresenter.
class frmSimParameters : public QWidget {
public:
    explicit frmSimParameters(SimParametersServices services, QWidget* parent = nullptr);

    SimParametersPresenter& presenter() { return presenter_; }
    // Shows the presenter's fields.
    void showState();
    // How the create-group dialog is run (tests answer it without showing it).
    void setDialogRunner(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

    QListWidget* lstAnimalGroup;
    QToolButton *cmdMoveUp, *cmdMoveDown, *Command20;
    quillet::Quillet *txtNumberInGroup, *txtDaysToFeed;
    QPushButton *cmdCreateAnimalGroup, *cmdRenameAnimalGroup, *cmdCopyAnimalGroup, *cmdDeleteAnimalGroup;
    QRadioButton *optMetric, *optEnglish, *optDryMatter, *optAsFed, *optMcal, *optMJ, *optLevelOne, *optLevelTwo;
    QPlainTextEdit* txtComments;

private:
    SimParametersPresenter presenter_;
    std::function<int(QDialog&)> runDialog_;
    bool showing_ = false;
};

// The create-group dialog: an animal type and "Create Group" or "Cancel".
class frmCreateGroup : public QDialog {
public:
    explicit frmCreateGroup(QWidget* parent = nullptr);
    QComboBox* cboAnimalType;
};

std::unique_ptr<shell::Screen> makeParametersScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::shell::screens
