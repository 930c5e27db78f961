#pragma once

#include <exception>
#include <string>

#include "basic/VbError.h"
#include "simulation/ErrorTrap.h"

namespace vesk::shell {

// Runs work; an error it raises ends the program through the error trap under the given names.
template <typename Work>
void trapErrors(ErrorTrap& trap, const char* objectName, const char* procedureName, Work&& work) {
    try {
        work();
    } catch (const basic::VbError& e) {
        trap.UnrecoverableError(e, objectName, procedureName);
    } catch (const std::exception& e) {
        trap.UnrecoverableError(basic::vberr::kInternalError, e.what(), objectName, procedureName);
    }
}

}  // namespace vesk::shell
