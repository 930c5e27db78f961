#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "document/qt/Printing.h"
#include "editors/AddFeedsPresenter.h"
#include "editors/MixFeedsPresenter.h"
#include "grid/qt/GridPrinting.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vesk::grid::qt {
class GridWidget;
}

namespace vesk::editors::views {

class AddFeedsDialog;

// The Mix Feeds screen: the mix commands and the component list on the left, the quantities
// and averages grids on the right, "Return to Feeds" below them.
class MixFeedsScreen : public QWidget {
    Q_OBJECT  // so the window's children can be searched for it by type

public:
    MixFeedsScreen(Simulation& sim, ProgramSettings& settings, ui::Prompts& prompts, FeedScreensHost& host,
                   const ShellState& shell, QWidget* parent = nullptr);
    ~MixFeedsScreen() override;

    MixFeedsPresenter& presenter() { return presenter_; }
    // Activation: the mix list afresh, the first mix shown.
    void activate();
    // Shows the presenter's state (after a command, or a refill from outside).
    void refresh();
    // Called after a return that was not refused.
    void setReturned(std::function<void()> f) { returned_ = std::move(f); }
    // Printing goes through these; tests replace them (and the installed printers).
    void setPrinting(document::qt::DialogRunner run, grid::qt::PagePrinter print,
                     document::qt::ResolveFunction printers = document::qt::resolvePrinter) {
        printRun_ = std::move(run);
        printPages_ = std::move(print);
        printers_ = std::move(printers);
    }

    QComboBox* mixCombo() const { return combo_; }
    QListWidget* componentList() const { return list_; }
    QPushButton* button(const char* name) const;
    QToolButton* moveUpButton() const { return up_; }
    QToolButton* moveDownButton() const { return down_; }
    grid::qt::GridWidget* quantitiesView() const { return qtyView_; }
    grid::qt::GridWidget* averagesView() const { return avgView_; }
    QLabel* quantitiesLabel() const { return qtyLabel_; }
    QLabel* averagesLabel() const { return avgLabel_; }
    AddFeedsDialog* addFeedsDialog() const { return addDialog_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool openAddFeeds();
    void fitGrids();

    Simulation& sim_;
    ProgramSettings& settings_;
    ui::Prompts& prompts_;
    FeedScreensHost& host_;
    MixFeedsPresenter presenter_;
    std::function<void()> returned_;
    document::qt::DialogRunner printRun_ = document::qt::execDialog;
    grid::qt::PagePrinter printPages_;
    document::qt::ResolveFunction printers_ = document::qt::resolvePrinter;
    const ShellState& shell_;  // its documents folder, read when a grid is printed into a PDF file

    QComboBox* combo_;
    QListWidget* list_;
    QToolButton *up_, *down_;
    QLabel *qtyLabel_, *avgLabel_;
    grid::qt::GridWidget *qtyView_, *avgView_;
    bool filling_ = false;
    bool fitting_ = false;  // the grids' fit resizes them itself
    std::unique_ptr<AddFeedsPresenter> addPresenter_;
    std::unique_ptr<AddFeedsDialog> addDialog_;
};

}  // namespace vesk::editors::views
