#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editors/AddFeedsPresenter.h"
#include "editors/FeedsScreenPresenter.h"
#include "grid/Grid.h"

class QListWidget;
class QPushButton;
class QToolButton;

namespace vesk::grid::qt {
class GridWidget;
}

namespace vesk::editors::views {

class AddFeedsDialog;

// The feeds screen: the feed list and its commands on the left, the composition grid and the
// personal-library buttons on the right. The shell's screen manager calls activate() when the
// screen comes to the front, leave() when it goes, and setUpFeeds() for a feed chosen elsewhere.
class FeedsScreen : public QWidget {
    Q_OBJECT
public:
    FeedsScreen(Simulation& sim, ProgramSettings& settings, ::vesk::ui::Prompts& prompts, FeedScreensHost& host,
                const ShellState& shell, QWidget* parent = nullptr);
    ~FeedsScreen() override;

    FeedsScreenPresenter& presenter() { return presenter_; }
    void activate();
    void leave();
    void setUpFeeds(const std::string& feedName);
    // Takes pending grid edits into the current feed (before a save, a units switch, the exit).
    void retrieve();

    // Create Feed asks its category through this; by default the Create Feed dialog asks, shown
    // modally.
    void setCategoryChooser(std::function<std::optional<std::string>()> chooser) { chooser_ = std::move(chooser); }

    QListWidget* feedList() const { return list_; }
    grid::Grid& grid() { return grid_; }
    grid::qt::GridWidget* gridWidget() const { return gridView_; }
    QPushButton* button(const char* name) const;
    QToolButton* moveUpButton() const { return up_; }
    QToolButton* moveDownButton() const { return down_; }
    AddFeedsDialog* addFeedsDialog() const { return addDialog_.get(); }

    // Shows the presenter's cells in the grid (after a fill or an edit rule changed them).
    void refreshGrid();
    void refreshList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutGrid();
    void refreshAll();
    void openAddFeeds();

    Simulation& sim_;
    ProgramSettings& settings_;
    ::vesk::ui::Prompts& prompts_;
    FeedScreensHost& host_;
    FeedsScreenPresenter presenter_;
    std::function<std::optional<std::string>()> chooser_;

    QListWidget* list_;
    grid::Grid grid_;
    std::unique_ptr<grid::GridHandler> handler_;
    grid::qt::GridWidget* gridView_;
    QToolButton *up_, *down_;
    bool filling_ = false;
    std::unique_ptr<editors::AddFeedsPresenter> addPresenter_;
    std::unique_ptr<AddFeedsDialog> addDialog_;
};

}  // namespace vesk::editors::views
