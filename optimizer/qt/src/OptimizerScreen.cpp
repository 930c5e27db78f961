#include "optimizer/qt/OptimizerScreen.h"

#include <QClipboard>
#include <QGuiApplication>

#include "document/qt/QtTextMetrics.h"
#include "optimizer/OptimizerPresenter.h"
#include "optimizer/qt/frmOptimizer.h"

namespace vesk::optimizer_ui::qt {
namespace {

class OptimizerScreen : public shell::Screen {
public:
    OptimizerScreen(shell::AppState& app, shell::ScreenHost& host)
        : app_(app),
          presenter_(app.context, app.engine, std::make_shared<document::qt::QtTextMetrics>()),
          view_(std::make_unique<frmOptimizer>(presenter_)) {
        presenter_.setClipboard = [](const std::string& text) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
        };
        presenter_.groupChanged = [&host] { host.SetViewMenuCaptions(); };
        view_->editRation = [this, &host] {
            // The page is set only for a move an entry here does not stop.
            if (!presenter_.endEntries()) return;
            app_.settings().CurrentInputsTab = 3;
            const std::string r = host.MoveTo("Groups");
            host.SetUpButtons(r == "OK" ? "Groups" : r);
            host.SelectCurrentTreeNode();
        };
    }

    shell::ScreenKind kind() const override { return shell::ScreenKind::Optimizer; }
    QWidget* widget() override { return view_.get(); }

    void enter() override {
        presenter_.Form_Activate();
        view_->refresh();
    }
    void leave() override {
        // A run's ration belongs on this screen: leaving it stops the run.
        view_->stopJob();
        presenter_.Form_Deactivate();
    }
    void stopJob() override { view_->stopJob(); }
    void store() override {
        if (presenter_.currentTab() == 0) presenter_.StoreFactors();
    }
    bool endEntries() override { return presenter_.endEntries(); }
    int currentPage() const override { return presenter_.currentTab(); }
    std::string jobAtWork() const override {
        if (!presenter_.running()) return {};
        return "The optimizer is running on this simulation. Its run ends by itself, or by its Cancel button "
               "(or Escape) on the Optimizer screen.";
    }
    // Both tables list every feed: they show the feeds added, each bound and range with its feed.
    void recordsChangedBeside() override {
        presenter_.refillShown();
        view_->refresh();
    }
    void showPage(int page) override {
        presenter_.OptTabs_Click(page);
        view_->refresh();
    }

private:
    shell::AppState& app_;
    OptimizerPresenter presenter_;
    std::unique_ptr<frmOptimizer> view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeOptimizerScreen(shell::AppState& app, shell::ScreenHost& host) {
    return std::make_unique<OptimizerScreen>(app, host);
}

}  // namespace vesk::optimizer_ui::qt
