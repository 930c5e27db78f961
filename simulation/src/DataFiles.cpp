#include "simulation/DataFiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace vesk {

std::filesystem::path veskFilesFolder(const std::filesystem::path& appDataFolder) {
    return appDataFolder / "Kelmor" / "Vesk Files";
}

std::filesystem::path settingsFilePath(const std::filesystem::path& appDataFolder) {
    return veskFilesFolder(appDataFolder) / kSettingsFileName;
}

std::filesystem::path defaultSimulationFilePath(const std::filesystem::path& appDataFolder) {
    return veskFilesFolder(appDataFolder) / kDefaultSimulationFileName;
}

std::filesystem::path logFilePath(const std::filesystem::path& appDataFolder) {
    return veskFilesFolder(appDataFolder) / kLogFileName;
}

void makePrivateFolders(const std::filesystem::path& folder, std::error_code& ec) {
    ec.clear();
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return;
    if (folder.has_relative_path() && folder.parent_path() != folder) {
        makePrivateFolders(folder.parent_path(), ec);
        if (ec) return;
    }
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno != EEXIST) ec = std::error_code(errno, std::generic_category());
        return;
    }
    // What the umask took away is given back, and nothing more.
    if (::chmod(folder.c_str(), 0700) != 0) ec = std::error_code(errno, std::generic_category());
}

}  // namespace vesk
