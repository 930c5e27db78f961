#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "basic/VbError.h"
#include "editors/InputsPresenter.h"
#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vesk::grid::qt {
class GridWidget;
}

namespace vesk::editors::views {

// The "Edit Inputs" window: the group and feed grids of the presenter, the font-size list and
// the Return and Cancel buttons, in that Tab order; Esc is Cancel. It only shows and forwards;
// the presenter keeps the rules.
class InputsWindow : public QWidget {
    Q_OBJECT
public:
    // onError receives a run-time fault of a command with the command's name.
    InputsWindow(InputsPresenter& presenter,
                 std::function<void(const basic::VbError&, const std::string&)> onError = {},
                 QWidget* parent = nullptr);

    // Fills both grids from the records and shows the list at 10 points; a window already open
    // keeps the edits in its grids.
    void open();

    grid::qt::GridWidget* groupGrid() const { return groups_; }
    grid::qt::GridWidget* feedGrid() const { return feeds_; }
    QComboBox* fontSizeList() const { return fontSize_; }
    QPushButton* returnButton() const { return return_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fontSizeChosen(int index);
    void returnClicked();
    void cancelClicked();
    // Each grid is as high as its rows, at most three tenths of the window.
    void fitGridHeights();
    bool guarded(const char* procedure, const std::function<void()>& work);

    InputsPresenter& presenter_;
    std::function<void(const basic::VbError&, const std::string&)> onError_;
    QLabel* groupLabel_ = nullptr;
    QLabel* feedLabel_ = nullptr;
    grid::qt::GridWidget* groups_ = nullptr;
    grid::qt::GridWidget* feeds_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QPushButton* return_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool filling_ = false;
};

// The window as the shell's screen manager knows it (ScreenKind::Inputs).
std::unique_ptr<shell::Screen> makeInputsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::editors::views
