#include "simulation/ProgramSettings.h"

namespace vesk {

namespace {
std::string underVeskFiles(const std::string& documentsFolder, const char* leaf) {
    return documentsFolder + "/Kelmor/Vesk Files/" + leaf;
}
}  // namespace

std::string standardSimulationFolder(const std::string& documentsFolder) {
    return underVeskFiles(documentsFolder, "Simulations");
}

std::vector<FeedLibraryEntry> standardFeedLibraries(const std::string& documentsFolder) {
    const std::string folder = underVeskFiles(documentsFolder, "Feed Libraries");
    return {
        {"Pelto Feed Library", "Pelto Feed Library.sqlite", folder, ""},
        {"Pelto Tropical Feed Library", "Pelto Tropical Feed Library.sqlite", folder, ""},
        {"Osk Feed Library", "Pelto - Osk Feed Library.sqlite", folder, ""},
        {"User-Created Feeds Library", "Pelto User-Created Feeds Library.sqlite", folder, ""},
    };
}

void applyStandardSettings(ProgramSettings& s, const std::string& documentsFolder) {
    s.AutoSaveOnExit = true;
    s.TreeVisible = true;
    s.CurrentScreenName = "Parameters";
    s.CurrentInputsTab = 0;
    s.PrinterDevice.clear();
    s.ReservedSetting1 = "N/A";
    s.SummaryResultItems = {"ME Balance",          "MP Balance", "ME Allowable Milk",
                            "MP Allowable Milk",   "",           "Predicted Dry Matter Intake",
                            "DMI/Maintenance DMI", "",           "Predicted Ruminal pH"};
    s.DefaultSummaryByAnimalType = true;
    s.DefaultGroupReportComponents = 0;
    s.DefaultHerdReportComponents = 0;
    s.HeaderFontName = "Times New Roman";
    s.HeaderFontSize = 8;
    s.BodyFontName = "Times New Roman";
    s.BodyFontSize = 12;
    s.HeaderChoices = {"Medium Date (01-Jan-99)", "Group Name", "Page Number"};
    s.FooterChoices = {"", "Disclaimer", ""};
    s.ZoomPercent = 100;
    s.ZoomMode = 0;
    s.ShowReportOptions = true;
    s.FeedLibraries = standardFeedLibraries(documentsFolder);
    s.NumFeedLibraries = static_cast<int16_t>(s.FeedLibraries.size());
    const auto& first = s.FeedLibraries.front();
    s.CurrentFeedLibrary = {first.LibraryName, first.LibraryFilePath, first.LibraryFileName,
                            first.LibraryPassword};
    s.ShowToolbarText = true;
    s.RunCompOnChange = true;
    s.ShowIterativeOptimizer = false;
    s.EuropeSettings = 0;
    s.NegRumBalAdj = true;
    s.PrtB3Adjust = false;
    s.AdjPepDegEscp = true;
    s.IonoForAll = false;
    s.CopyLPMatrix = false;
    s.UseBeefNRC = false;
    s.UseHarwin = false;
    s.YG_FC = 0.4f;
    s.YG_NFC = 0.4f;
    s.AdvancedUrinaryN = false;
    s.MicrobialAsh = false;
    s.UseCB2ForPB3 = false;
    s.ReservedSetting2.clear();
    s.pHYldAdjFC = false;
    s.UseOstrelTDN = false;
}

}  // namespace vesk
