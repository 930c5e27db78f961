#include "shell/qt/Program.h"

#include <clocale>

#include "simulation/DataFiles.h"

namespace vesk::shell {

LumetQtDriver::LumetQtDriver(lumet::EventPump& pump, QObject* parent)
    : QObject(parent), pump_(pump), notifier_(pump.fd(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { pump_.processEvents(0); });
}

Program::Program(ui::Prompts& prompts, ErrorTrap::ExitFunction exit)
    : errorTrap(prompts, logFilePath(applicationDataFolder()), kProgramVersion, std::move(exit)),
      context{simulation, settings, shellState, shell, prompts, errorTrap},
      state{context, engine, systemFolder, eventPump},
      pumpDriver(eventPump) {}

void useCNumberFormat() {
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace vesk::shell
