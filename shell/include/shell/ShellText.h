#pragma once

#include <string>

#include "simulation/ProgramSettings.h"

namespace vesk::shell {

// Documents in the program's folder.
inline constexpr const char* kHelpDocument = "Vesk_help.pdf";
inline constexpr const char* kModelManual = "Pelto_manual.pdf";
// The maker's web server when the settings name none.
inline constexpr const char* kMakerHost = "www.kelmor.com";

inline std::string makerWebPage(const ProgramSettings& settings) {
    return "http://" + (settings.UpdateHost.empty() ? std::string(kMakerHost) : settings.UpdateHost) + "/vesk.html";
}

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
