#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// One row of the feed-library list.
struct FeedLibraryEntry {
    std::string LibraryName;
    std::string LibraryFileName;
    std::string LibraryFilePath;
    // Kept in memory only, never written to the settings file.
    std::string LibraryPassword;
};

// The library the feed-library screens work with: name, folder, file name, password.
struct CurrentFeedLibraryEntry {
    std::string LibraryName;
    std::string LibraryFilePath;
    std::string LibraryFileName;
    std::string LibraryPassword;
};

// The options and choices kept from one run to the next in the settings file, plus the few
// option values that are set at every start instead. The last simulation's folder and file name
// live with the simulation (Simulation::SimulationFolder, SimulationFileName).
struct ProgramSettings {
    bool AutoSaveOnExit = false;
    bool TreeVisible = false;
    std::string CurrentScreenName;
    int16_t CurrentInputsTab = 0;
    std::string PrinterDevice;
    std::string ReservedSetting1;
    // Nine summary lines of the animal group screen, 0..8; an empty text is an empty line.
    std::array<std::string, 9> SummaryResultItems;
    bool DefaultSummaryByAnimalType = false;
    // Bit i pre-selects item i of the reports screen's group or herd list.
    int32_t DefaultGroupReportComponents = 0;
    int32_t DefaultHerdReportComponents = 0;
    std::string HeaderFontName;
    float HeaderFontSize = 0;
    std::string BodyFontName;
    float BodyFontSize = 0;
    // Left, centre, right (0..2).
    std::array<std::string, 3> HeaderChoices;
    std::array<std::string, 3> FooterChoices;
    int16_t ZoomPercent = 0;
    int16_t ZoomMode = 0;
    bool ShowReportOptions = false;
    // Rows 1..NumFeedLibraries are FeedLibraries[0..NumFeedLibraries-1]; keep the two equal.
    int16_t NumFeedLibraries = 0;
    std::vector<FeedLibraryEntry> FeedLibraries;
    CurrentFeedLibraryEntry CurrentFeedLibrary;
    bool ShowToolbarText = false;
    bool RunCompOnChange = false;
    bool ShowIterativeOptimizer = false;
    // Decimal comma on output and input: 0 off, any other value on.
    int16_t EuropeSettings = 0;
    bool ShowAdvancedOptions = false;
    bool NegRumBalAdj = false;
    bool PrtB3Adjust = false;
    bool AdjPepDegEscp = false;
    bool IonoForAll = false;
    bool CopyLPMatrix = false;
    bool UseBeefNRC = false;
    bool UseHarwin = false;
    float YG_FC = 0;
    float YG_NFC = 0;
    bool AdvancedUrinaryN = false;
    bool MicrobialAsh = false;
    bool UseCB2ForPB3 = false;
    std::string ReservedSetting2;
    // The main window's placement in twips; 0 until a settings file or the window sets them.
    int32_t MainWindowState = 0;
    int32_t MainWindowLeft = 0;
    int32_t MainWindowTop = 0;
    int32_t MainWindowWidth = 0;
    int32_t MainWindowHeight = 0;

    // Not kept in the settings file: set at every start.
    float MPUtilMilkFactor = 0;
    bool pHYldAdjFC = false;
    bool UseOstrelTDN = false;

    // Where the update check asks for a newer version. Not part of the settings file layout.
    std::string UpdateHost;
    int32_t UpdatePort = 80;
    // Paths on that server of the update information file and of the setup archive.
    std::string UpdateInfoPath = "/download/update.txt";
    std::string UpdateArchivePath = "/download/vesk_setup.zip";

    bool europe() const noexcept { return EuropeSettings != 0; }
};

// The four base feed libraries (SQLite files), in the folder <documents>/Kelmor/Vesk Files/Feed Libraries,
// with no password.
std::vector<FeedLibraryEntry> standardFeedLibraries(const std::string& documentsFolder);

// The standard values of every setting of the settings file that has one, the four base feed
// libraries with row 1 current, and the start-up values of MPUtilMilkFactor's neighbours
// (pHYldAdjFC, UseOstrelTDN off). It leaves ShowAdvancedOptions and the window placement as they
// are; the simulation's folder and the screen flags are set by General::StandardSettings.
void applyStandardSettings(ProgramSettings& settings, const std::string& documentsFolder);

// <documents>/Kelmor/Vesk Files/Simulations
std::string standardSimulationFolder(const std::string& documentsFolder);

}  // namespace vesk
