#pragma once
// Shared set-up of the shell tests: the application object, an empty home folder, screens that
// record what the screen manager asks of them, and a started main window.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMetaObject>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "../../../feeddb/tests/ForgetLocks.h"
#include "../../../libs/brenix/tests/support/started_programs.h"
#include "../../tests/PresenterWorld.h"
#include "WindowInput.h"
#include "editors/qt/AddFeedsDialog.h"
#include "shell/WebUpdatePresenter.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/Program.h"
#include "shellapi/ScreenRegistry.h"
#include "simulation/Defaults.h"
#include "simulation/SimulationFile.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::shell::testing {

inline void ensureApp() {
    if (QApplication::instance()) return;
    // Offscreen unless a test run asks for a display (the Xvfb runs).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "shell_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's globals go first at exit.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

// An empty home: HOME and the XDG folders point into a fresh temporary folder.
class TempHome {
public:
    TempHome() { activate(); }
    ~TempHome() { feeddb::testing::forgetLocksBelow(root()); }
    // Points the environment at this home (again).
    void activate() const {
        const QString root = dir_.path();
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/.local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/.config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + "/run").toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    std::filesystem::path root() const { return dir_.path().toStdString(); }
    std::filesystem::path appData() const { return root() / ".local/share"; }
    std::filesystem::path veskData() const { return appData() / "Kelmor" / "Vesk Files"; }
    std::filesystem::path documents() const { return root() / "Kelmor" / "Vesk Files"; }
    std::filesystem::path settingsFile() const { return veskData() / "Vesk Default Settings File.def"; }
    std::filesystem::path defaultSimulation() const {
        return veskData() / "Vesk Default Simulation Data File.vsks";
    }

private:
    QTemporaryDir dir_;
};

// The folder the program was started from, for the length of a test.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString before_;
};

using headless::CallLog;

// The presenter tests' recording screen with one edit box: what is typed there is the edit that
// store() writes into the simulation's comments.
class RecordingScreen : public headless::RecordingScreen {
public:
    RecordingScreen(ScreenKind kind, AppState& state, CallLog& log) : headless::RecordingScreen(kind, state, log) {
        widget_ = std::make_unique<QWidget>();
        widget_->setObjectName(QString::fromUtf8(screenTarget(kind).data(), int(screenTarget(kind).size())));
        auto* layout = new QVBoxLayout(widget_.get());
        box_ = new QLineEdit;
        box_->setObjectName("edit");
        layout->addWidget(box_);
        QObject::connect(box_, &QLineEdit::textChanged, [this](const QString& text) {
            if (text.isEmpty())
                edit.reset();
            else
                edit = text.toStdString();
        });
    }
    QWidget* widget() override { return widget_.get(); }
    QLineEdit* editBox() const { return box_; }

private:
    std::unique_ptr<QWidget> widget_;
    QLineEdit* box_ = nullptr;
};

// A main window over recording screens and scripted prompts, in an empty home.
struct ShellWorld {
    // A world in a fresh empty home, or in the home of an earlier world (a second start); the
    // program asks through `use` where given (real dialogs), else through the scripted prompts.
    explicit ShellWorld(std::shared_ptr<TempHome> sharedHome = {}, ui::Prompts* use = nullptr) {
        ensureApp();
        home = sharedHome ? std::move(sharedHome) : std::make_shared<TempHome>();
        program =
            std::make_unique<Program>(use ? *use : static_cast<ui::Prompts&>(prompts), [this](int) { ++trapped; });
        for (ScreenKind kind : {ScreenKind::Parameters, ScreenKind::Feeds, ScreenKind::Groups, ScreenKind::Options,
                                ScreenKind::Optimizer, ScreenKind::Reports, ScreenKind::MixFeeds, ScreenKind::Inputs}) {
            registry.add(kind, [this, kind](AppState& state, ScreenHost&) -> std::unique_ptr<Screen> {
                auto screen = std::make_unique<RecordingScreen>(kind, state, log);
                screens[int(kind)] = screen.get();
                return screen;
            });
        }
    }
    ~ShellWorld() {
        window.reset();
        program.reset();
    }

    // Builds the window and runs the start-up sequence.
    MainWindow& start(const StartOptions& options = {}) {
        window = std::make_unique<MainWindow>(program->state, registry);
        window->startUp(options);
        return *window;
    }
    RecordingScreen& screen(ScreenKind kind) { return *screens[int(kind)]; }
    Simulation& sim() { return program->simulation; }
    ProgramSettings& settings() { return program->settings; }
    ShellState& flags() { return program->shellState; }

    // Calls logged since the last clear that begin with a prefix ("Feeds.").
    std::vector<std::string> calls(const std::string& prefix = {}) const {
        std::vector<std::string> out;
        for (const auto& c : log)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    std::shared_ptr<TempHome> home;
    ui::ScriptedPrompts prompts;
    std::unique_ptr<Program> program;
    ScreenRegistry registry;
    std::unique_ptr<MainWindow> window;
    RecordingScreen* screens[8] = {};
    CallLog log;
    int trapped = 0;
};

// Save As from the File menu into `path`, the scripted dialog answering it, and the file read back;
// nothing where it cannot be read.
inline std::optional<SimulationFileContent> savedAs(ShellWorld& world, const std::filesystem::path& path) {
    world.prompts.queueFile(path.string());
    world.window->menuAction("mnuSaveAs")->trigger();
    SimulationFileContent content;
    if (!SimulationFileReader().read(path, content)) return std::nullopt;
    return content;
}

// Waits until what the program's event pump and then Qt's event queue hold now has run: a mark
// handed to the pump posts a second mark to Qt's queue. A second message that a first one's
// handling had queued would be shown by then.
inline bool queuedWorkRan(ShellWorld& world) {
    auto marked = std::make_shared<bool>(false);
    world.program->eventPump.workPoster()([marked] {
        QMetaObject::invokeMethod(qApp, [marked] { *marked = true; }, Qt::QueuedConnection);
    });
    return QTest::qWaitFor([&] { return *marked; }, 120000);
}

// Waits until the programs started since `before` (an opener the program handed a file or an
// address) have ended and what their end queued has run: an opener that gave up is said by then,
// and none outlives the test.
inline bool startedProgramsEnded(ShellWorld& world, const std::vector<pid_t>& before) {
    std::vector<pid_t> started = testsupport::startedPrograms();
    std::erase_if(started, [&](pid_t p) { return std::find(before.begin(), before.end(), p) != before.end(); });
    return testsupport::waitEnded(started) && queuedWorkRan(world);
}

// The program's window over its real screens (no splash, no network, the step search shown), the
// default group a lactating dairy cow eating 10 kg of each feed, shown and active at 1280 x 720.
// Null where the window could not be made active. `hooks`: the program's windows it may open.
// The Add Feeds dialog a screen's button opens, once shown, with the standard library's "Default
// Legume Forage" chosen by a click, as a user chooses it; null where it did not open so.
using AddFeedsDialog = editors::views::AddFeedsDialog;
inline AddFeedsDialog* addFeedsWithLegumeChosen(QPushButton* button, const std::function<AddFeedsDialog*()>& dialog) {
    ui::qt::testing::click(button);
    AddFeedsDialog* opened = dialog();
    if (opened == nullptr || !QTest::qWaitFor([&] { return opened->isVisible(); })) return nullptr;
    QListWidget* legumes = opened->categoryList(1);
    const auto entries = legumes->findItems("Default Legume Forage", Qt::MatchExactly);
    if (entries.isEmpty()) return nullptr;
    ui::qt::testing::click(legumes->viewport(), legumes->visualItemRect(entries.first()).center());
    return opened->addButton()->isEnabled() ? opened : nullptr;
}

inline MainWindow* startOnRealScreens(ShellWorld& world, ShellHooks hooks = {}) {
    world.registry = ScreenRegistry();
    registerScreens(world.registry);
    world.registry.hooks = std::move(hooks);
    world.settings().ShowIterativeOptimizer = true;
    MainWindow* w = &world.start();
    world.settings().ShowIterativeOptimizer = true;
    AnimalGroupClass* g = world.sim().currentGroup();
    if (g == nullptr) return nullptr;
    General::SetDefaultsByAnimalType(*g, "Lactating Dairy Cow");
    for (int i = 1; i <= g->QtyFed.count(); ++i) g->QtyFed.item(i) = 10.0f;
    w->SetUpTree();
    w->screen(ScreenKind::Parameters)->refill();
    w->resize(1280, 720);
    return ui::qt::testing::showActive(w) ? w : nullptr;
}

// A mix of copies of the simulation's first feeds, one component per dry-matter share (fractions
// summing to 1), added to the simulation.
inline void addMixOfFirstFeeds(Simulation& sim, const std::string& name, const std::vector<float>& shares,
                               float total) {
    auto mix = std::make_shared<MixClass>();
    mix->MixName = name;
    for (size_t k = 0; k < shares.size(); ++k) {
        auto f = std::make_shared<FeedClass>(*sim.FeedsCollection.item(static_cast<int>(k) + 1));
        f->FeedName += " (M)";
        f->MixFeed = true;
        f->MixName = name;
        f->MixPercent = f->MixAFPercent = shares[k];
        sim.addFeed(f);
        mix->MixFeeds.add(f, f->FeedName);
    }
    mix->NumMixFds = static_cast<int16_t>(shares.size());
    mix->MixTotal = total;
    sim.MixesCollection.add(mix, name);
    sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
}

// The presenter of a download window offering version 1.2.30 from a test server.
inline std::unique_ptr<screens::WebUpdatePresenter> testDownload(ShellWorld& world) {
    screens::WebUpdateTarget target;
    target.host = "update.example";
    target.remoteFile = "/download/vesk_setup.zip";
    target.localFolder = (world.home->root() / "Update").string();
    target.webVersion = "1.2.30";
    target.installedVersion = "1.0.0";
    return std::make_unique<screens::WebUpdatePresenter>(world.program->state.eventPump, world.prompts,
                                                         world.program->systemFolder, target);
}

}  // namespace vesk::shell::testing
