#include "simulation/DataFiles.h"

#include <cstdlib>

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

std::filesystem::path applicationDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
}

}  // namespace vesk
