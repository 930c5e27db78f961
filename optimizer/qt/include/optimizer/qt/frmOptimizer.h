#pragma once
// The Optimizer screen on screen: two tabs of controls over the presenter's grids. It shows the
// presenter's state and forwards the user's clicks, edits and drags; runs go to a worker thread
// while the window keeps repainting, with the screen's controls off but Cancel and Escape.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "optimizer/OptimizerPresenter.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTabWidget;
class QTimer;

namespace vesk::grid::qt {
class GridWidget;
}

namespace vesk::optimizer_ui::qt {

class frmOptimizer : public QWidget {
    Q_OBJECT
public:
    explicit frmOptimizer(OptimizerPresenter& presenter, QWidget* parent = nullptr);
    ~frmOptimizer() override;

    // Redraws every control from the presenter.
    void refresh();
    // Runs a job: work on a thread of its own, finish back here. The screen's other controls are
    // off meanwhile.
    void runJob(BackgroundJob job);
    bool jobRunning() const { return worker_ != nullptr; }
    // Asks a running job to stop, waits for it and finishes it (the screen is being left).
    void stopJob();

    OptimizerPresenter& presenter() { return f_; }

    // "&Edit Ration" goes to the animal group screen; the screen supplies how.
    std::function<void()> editRation;

    // The controls, for the screen's tests.
    QTabWidget* optTabs = nullptr;
    QTabWidget* lpTabs = nullptr;
    QComboBox* cboLPAnimalGroup = nullptr;
    QComboBox* cboAnimalGroup = nullptr;
    QComboBox* cboFeedVariation = nullptr;
    QRadioButton* optCurrentDMI = nullptr;
    QRadioButton* optPredictedDMI = nullptr;
    QRadioButton* optCurrentDiet = nullptr;
    QRadioButton* optStandardDiet = nullptr;
    QRadioButton* optSingleRun = nullptr;
    QRadioButton* optIterative = nullptr;
    QLabel* lblOptProgress = nullptr;
    QLabel* lblStatus = nullptr;  // the screen's status line (statusText())
    QPushButton* cmdLPOptimize = nullptr;
    QPushButton* cmdLPReset = nullptr;
    QPushButton* cmdEditRation = nullptr;
    QPushButton* cmdLPCancel = nullptr;
    QProgressBar* lpProgress = nullptr;
    grid::qt::GridWidget* grdLPFeeds = nullptr;
    grid::qt::GridWidget* grdLPConstraints = nullptr;
    grid::qt::GridWidget* grdFeeds = nullptr;
    grid::qt::GridWidget* grdConstraints = nullptr;
    QListWidget* lstConstraints = nullptr;
    QPushButton* cmdOptimize = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdCancel = nullptr;
    QProgressBar* optimizationProgress = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildLinearTab();
    QWidget* buildSearchTab();
    void poll();
    void completeJob();
    void startDrag(QWidget* source, const QString& text);
    // Runs a handler; an error it raises goes to the error trap under the handler's name.
    void guarded(const char* procedure, const std::function<void()>& handler);
    // A Run button: the presenter's checks, then its work on the worker thread.
    void startRun(QPushButton* button, const char* procedure,
                  const std::function<std::optional<BackgroundJob>()>& start);

    OptimizerPresenter& f_;
    bool refreshing_ = false;
    std::unique_ptr<std::thread> worker_;
    std::shared_ptr<std::atomic<bool>> workDone_;
    std::function<void()> finish_;
    QTimer* timer_ = nullptr;
    QShortcut* escape_ = nullptr;
    QPoint pressAt_;
    QWidget* pressOn_ = nullptr;
    // The control a run was started from: the user goes back there when it ends, before its
    // message, rather than wherever the hidden Cancel button passed the focus on.
    QPointer<QWidget> runFrom_;
    // Each tab's progress bar with its Cancel, shown while a run of that tab works.
    QWidget* lpRunRow_ = nullptr;
    QWidget* searchRunRow_ = nullptr;
};

}  // namespace vesk::optimizer_ui::qt
