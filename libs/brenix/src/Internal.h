#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "brenix/SystemFolder.h"

namespace brenix::detail {

// Entries of a user-dirs.dirs text, keyed by the middle of "XDG_<NAME>_DIR" ("DOCUMENTS").
// Values are absolute paths; "$HOME/..." is resolved against home. Lines that do not
// follow the format are skipped.
std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home);

// Starts program with its arguments, detached, without a shell; a name without "/" is looked
// up in the process's PATH. Returns the callers' result code (kOpenStarted, kOpenerNotFound,
// kOpenFailed); onExit (may be empty) hears how the program ended.
int StartDetached(const std::string& program, const std::vector<std::string>& args, const ExitHandler& onExit);

// Equal names without regard to case, by the same folding as NameMatches.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace brenix::detail
