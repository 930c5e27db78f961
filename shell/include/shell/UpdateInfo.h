#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "simulation/DataFiles.h"

namespace vesk::shell::screens {

// Splits text at each occurrence of delimiter; parts[1..n] receive the pieces (parts[0] stays
// unused) and n is returned. Empty text or delimiter, or a delimiter at least as long as the
// text, gives 0 and leaves parts as they were.
int SplitText(const std::string& text, const std::string& delimiter, std::vector<std::string>& parts);

// What an update information file says for one program key.
enum class UpdateAnswer {
    Newer,        // a newer version is listed
    NotNewer,     // the key's version is not newer, or the file has no line for the key
    Unreadable,   // missing, too large, or the key's line is malformed
};

struct UpdateFileResult {
    UpdateAnswer answer = UpdateAnswer::Unreadable;
    std::string webVersion;  // "2.1.6"; set for Newer and NotNewer from the key's line
    std::string sha256;      // the archive's published checksum, lower case; empty when not given
};

// Larger update information files are refused unread.
inline constexpr std::uintmax_t kMaxUpdateFileSize = 64 * 1024;

// Reads the key's line (key, version, optional SHA-256 of the archive, each line carrying one
// final character that is dropped) and compares its version with the program's.
UpdateFileResult CheckForNewerVersion(const std::filesystem::path& file, const std::string& key,
                                      ProgramVersion program = kProgramVersion);

std::string versionText(ProgramVersion v);

}  // namespace vesk::shell::screens
