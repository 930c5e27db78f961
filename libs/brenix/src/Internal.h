#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brenix::detail {

// Entries of a user-dirs.dirs text, keyed by the middle of "XDG_<NAME>_DIR" ("DOCUMENTS").
// Values are absolute paths; "$HOME/..." is resolved against home. Lines that do not
// follow the format are skipped.
std::map<std::string, std::string> ParseUserDirs(std::string_view text, const std::string& home);

// Starts program with the one argument arg, detached, without a shell. Returns the
// callers' result code (kOpenStarted, kOpenerNotFound, kOpenFailed).
int StartOpener(const std::string& program, const std::string& arg);

// Equal names without regard to case, by the same folding as NameMatches.
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace brenix::detail
