#pragma once

#include <string>

#include "simulation/ProgramSettings.h"

namespace vesk::shell {

// Documents in the program's folder.
inline constexpr const char* kHelpDocument = "Vesk_help.pdf";
inline constexpr const char* kModelManual = "Pelto_manual.pdf";
// The program's web page, on the update server; empty when no server is set.
inline std::string makerWebPage(const ProgramSettings& settings) {
    return settings.UpdateHost.empty() ? std::string() : "http://" + settings.UpdateHost + "/vesk.html";
}
inline constexpr const char* kNoWebPageText =
    "No update server is set, and the Vesk web page is on that server.\r\n\r\nTo set one, give its name as Host "
    "in the [Update] section of the settings file Kelmor/Vesk.conf in your configuration folder.";

inline constexpr const char* kMixEditorTreeText = "The Program Tree is not accessible from the Mix Feeds screen.";
inline constexpr const char* kMixEditorSwitchText =
    "The Toolbar and Tree are not accessible from the Mix Feeds screen.";
inline constexpr const char* kMixEditorTreeTitle = "Cannot Access Tree";
inline constexpr const char* kMixEditorToolbarText = "The Toolbar cannot be accessed from this screen.";
inline constexpr const char* kMixEditorToolbarTitle = "Cannot Access Toolbar";

inline constexpr const char* kInstanceText =
    "An instance of the Vesk program is already running. Do you want to open a new instance";
inline constexpr const char* kInstanceTitle = "Vesk Instance";

inline constexpr const char* kOpenFilter =
    "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks|Pelto Simulation Files (*.wbs)|*.wbs";
inline constexpr const char* kSaveFilter = "All Files (*.*)|*.*|Vesk Simulation Files (*.vsks)|*.vsks";

}  // namespace vesk::shell
