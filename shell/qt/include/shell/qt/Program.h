#pragma once

#include <memory>

#include <QSocketNotifier>

#include "brenix/SystemFolder.h"
#include "lumet/event_pump.h"
#include "model/Pelto.h"
#include "shellapi/AppState.h"
#include "shell/ShellRelay.h"
#include "simulation/ErrorTrap.h"

namespace vesk::shell {

class MainWindow;
struct StartOptions;

// Drives Lumet's event pump from the Qt event loop: whenever the pump's descriptor is readable,
// the pending socket notifications are delivered on the GUI thread, so no download blocks it.
class LumetQtDriver : public QObject {
public:
    explicit LumetQtDriver(lumet::EventPump& pump, QObject* parent = nullptr);

private:
    lumet::EventPump& pump_;
    QSocketNotifier notifier_;
};

// Everything the program's state is made of, created once (in main, or by a test) before the
// main window. The prompts are the caller's: Qt dialogs in the program, a script in tests.
struct Program {
    explicit Program(ui::Prompts& prompts, ErrorTrap::ExitFunction exit = {});

    Simulation simulation;
    ProgramSettings settings;
    ShellState shellState;
    ShellRelay shell;
    // Before the error trap: the log lies in the application-data folder it finds, as the
    // start-up's data folders do.
    brenix::SystemFolder systemFolder;
    ErrorTrap errorTrap;
    ProgramContext context;
    Pelto engine;
    lumet::EventPump eventPump;
    AppState state;
    LumetQtDriver pumpDriver;
};

// The start-up sequence, then the application's event loop until the main window grants its
// exit; returns the exit status. An exit granted during start-up (the start-up update check lets
// the window work) ends the program there: the loop is never entered.
int runProgram(MainWindow& window, const StartOptions& options);

// Numbers in files and settings are always written and read with "."; Qt's start-up sets the
// C library's numeric locale from the environment, which this undoes.
void useCNumberFormat();

}  // namespace vesk::shell
