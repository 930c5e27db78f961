#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

#include "shell/SimParametersPresenter.h"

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
    // How the create-group dialog is run in place of its modal loop (tests drive it shown).
    void setDialogRunner(std::function<void(QDialog&)> run) { runDialog_ = std::move(run); }

    QListWidget* lstAnimalGroup;
    QToolButton *cmdMoveUp, *cmdMoveDown, *Command20;
    quillet::Quillet *txtNumberInGroup, *txtDaysToFeed;
    QPushButton *cmdCreateAnimalGroup, *cmdRenameAnimalGroup, *cmdCopyAnimalGroup, *cmdDeleteAnimalGroup;
    QRadioButton *optMetric, *optEnglish, *optDryMatter, *optAsFed, *optMcal, *optMJ, *optLevelOne, *optLevelTwo;
    QPlainTextEdit* txtComments;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SimParametersPresenter presenter_;
    std::function<void(QDialog&)> runDialog_;
    bool showing_ = false;
};

std::unique_ptr<shell::Screen> makeParametersScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::shell::screens
