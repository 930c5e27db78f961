#include "simulation/SettingsFile.h"

#include "DataLines.h"
#include "simulation/Defaults.h"

namespace vesk {

using datalines::putFlag;
using datalines::putText;

bool SettingsFile::save(const std::filesystem::path& path, const ProgramSettings& s, const Simulation& sim,
                        const WindowPlacement* placement, ProgramVersion version) {
    error_.clear();
    try {
        basic::LineWriter out;
        out.writeLine(kSettingsHeaderStart + datalines::versionText(version));
        putText(out, sim.SimulationFolder);
        putText(out, sim.SimulationFileName);
        putFlag(out, s.AutoSaveOnExit);
        putFlag(out, s.TreeVisible);
        // Only these three screens are ever started on.
        const bool known = s.CurrentScreenName == "Feeds" || s.CurrentScreenName == "Groups";
        putText(out, known ? s.CurrentScreenName : std::string("Parameters"));
        out.writeLine(basic::textForm(s.CurrentInputsTab));
        out.writeLine(basic::printForm(int16_t{0}));
        out.writeLine(basic::printForm(int16_t{0}));
        putText(out, s.PrinterDevice);
        putText(out, s.ReservedSetting1);
        for (const auto& item : s.SummaryResultItems) putText(out, item);
        putFlag(out, s.DefaultSummaryByAnimalType);
        out.writeLine(basic::textForm(s.DefaultGroupReportComponents));
        out.writeLine(basic::textForm(s.DefaultHerdReportComponents));
        putText(out, s.HeaderFontName);
        out.writeLine(basic::textForm(s.HeaderFontSize));
        putText(out, s.BodyFontName);
        out.writeLine(basic::textForm(s.BodyFontSize));
        for (const auto& item : s.HeaderChoices) putText(out, item);
        for (const auto& item : s.FooterChoices) putText(out, item);
        out.writeLine(basic::printForm(s.ZoomPercent));
        out.writeLine(basic::printForm(s.ZoomMode));
        putFlag(out, s.ShowReportOptions);
        const int n = s.NumFeedLibraries > 0 ? s.NumFeedLibraries : 0;
        out.writeLine(basic::textForm(static_cast<int16_t>(n)));
        for (int k = 0; k < n; ++k) {
            const FeedLibraryEntry row = static_cast<size_t>(k) < s.FeedLibraries.size()
                                             ? s.FeedLibraries[static_cast<size_t>(k)]
                                             : FeedLibraryEntry{};
            putText(out, row.LibraryName);
            putText(out, row.LibraryFileName);
            putText(out, row.LibraryFilePath);
        }
        putText(out, s.CurrentFeedLibrary.LibraryName);
        putText(out, s.CurrentFeedLibrary.LibraryFileName);
        putText(out, s.CurrentFeedLibrary.LibraryFilePath);
        putFlag(out, s.ShowToolbarText);
        putFlag(out, s.RunCompOnChange);
        putFlag(out, s.ShowIterativeOptimizer);
        out.writeLine(basic::textForm(s.EuropeSettings));
        putFlag(out, s.ShowAdvancedOptions);
        putFlag(out, s.NegRumBalAdj);
        putFlag(out, s.PrtB3Adjust);
        putFlag(out, s.AdjPepDegEscp);
        putFlag(out, s.IonoForAll);
        putFlag(out, s.CopyLPMatrix);
        putFlag(out, s.UseBeefNRC);
        putFlag(out, s.UseHarwin);
        out.writeLine(basic::textForm(s.YG_FC));
        out.writeLine(basic::textForm(s.YG_NFC));
        putFlag(out, s.AdvancedUrinaryN);
        putFlag(out, s.MicrobialAsh);
        putFlag(out, s.UseCB2ForPB3);
        putText(out, s.ReservedSetting2);
        for (int k = 0; k < 8; ++k) out.writeLine("");
        if (placement) {
            out.writeLine(basic::printForm(placement->state));
            out.writeLine(basic::printForm(placement->left));
            out.writeLine(basic::printForm(placement->top));
            out.writeLine(basic::printForm(placement->width));
            out.writeLine(basic::printForm(placement->height));
        } else {
            out.writeLine(basic::printForm(s.MainWindowState));
            out.writeLine(basic::printForm(s.MainWindowLeft));
            out.writeLine(basic::printForm(s.MainWindowTop));
            out.writeLine(basic::printForm(s.MainWindowWidth));
            out.writeLine(basic::printForm(s.MainWindowHeight));
        }
        out.writeLine(kSettingsEnd);
        out.commit(path);
        return true;
    } catch (const basic::VbError& e) {
        error_ = e.description();
        return false;
    }
}

bool SettingsFile::load(const std::filesystem::path& path, ProgramSettings& settings, Simulation& sim,
                        ui::Prompts& prompts, const std::function<void()>& standard) {
    error_.clear();
    ProgramSettings s = settings;
    std::string folder, fileName;
    try {
        auto in = basic::LineReader::open(path);
        datalines::checkVersionLine(in.readLine(), std::string_view(kSettingsHeaderStart).size());
        folder = in.readLine();
        fileName = in.readLine();
        s.AutoSaveOnExit = basic::toBoolean(in.readLine());
        s.TreeVisible = basic::toBoolean(in.readLine());
        s.CurrentScreenName = in.readLine();
        s.CurrentInputsTab = basic::toInteger(in.readLine());
        in.readLine();
        in.readLine();
        s.PrinterDevice = in.readLine();
        s.ReservedSetting1 = in.readLine();
        for (auto& item : s.SummaryResultItems) item = in.readLine();
        s.DefaultSummaryByAnimalType = basic::toBoolean(in.readLine());
        s.DefaultGroupReportComponents = basic::toLong(in.readLine());
        s.DefaultHerdReportComponents = basic::toLong(in.readLine());
        s.HeaderFontName = in.readLine();
        s.HeaderFontSize = basic::toSingle(in.readLine());
        s.BodyFontName = in.readLine();
        s.BodyFontSize = basic::toSingle(in.readLine());
        for (auto& item : s.HeaderChoices) item = in.readLine();
        for (auto& item : s.FooterChoices) item = in.readLine();
        s.ZoomPercent = basic::toInteger(in.readLine());
        s.ZoomMode = basic::toInteger(in.readLine());
        s.ShowReportOptions = basic::toBoolean(in.readLine());
        const int n = basic::toInteger(in.readLine());
        if (n > 0) {
            // Passwords are never stored; the program fills in those it knows.
            s.FeedLibraries.assign(static_cast<size_t>(n), FeedLibraryEntry{});
            for (auto& row : s.FeedLibraries) {
                row.LibraryName = in.readLine();
                row.LibraryFileName = in.readLine();
                row.LibraryFilePath = in.readLine();
            }
        }
        // With no rows in the file the list keeps its rows, and its count stays their number.
        s.NumFeedLibraries = static_cast<int16_t>(s.FeedLibraries.size());
        s.CurrentFeedLibrary.LibraryName = in.readLine();
        s.CurrentFeedLibrary.LibraryFileName = in.readLine();
        s.CurrentFeedLibrary.LibraryFilePath = in.readLine();
        s.ShowToolbarText = basic::toBoolean(in.readLine());
        s.RunCompOnChange = basic::toBoolean(in.readLine());
        s.ShowIterativeOptimizer = basic::toBoolean(in.readLine());
        // Stored as 1 by the options screen and as -1 after a restart; both mean on.
        s.EuropeSettings = basic::toBoolean(in.readLine()) ? -1 : 0;
        s.ShowAdvancedOptions = basic::toBoolean(in.readLine());
        s.NegRumBalAdj = basic::toBoolean(in.readLine());
        s.PrtB3Adjust = basic::toBoolean(in.readLine());
        s.AdjPepDegEscp = basic::toBoolean(in.readLine());
        s.IonoForAll = basic::toBoolean(in.readLine());
        s.CopyLPMatrix = basic::toBoolean(in.readLine());
        s.UseBeefNRC = basic::toBoolean(in.readLine());
        s.UseHarwin = basic::toBoolean(in.readLine());
        s.YG_FC = basic::toSingle(in.readLine());
        s.YG_NFC = basic::toSingle(in.readLine());
        s.AdvancedUrinaryN = basic::toBoolean(in.readLine());
        s.MicrobialAsh = basic::toBoolean(in.readLine());
        s.UseCB2ForPB3 = basic::toBoolean(in.readLine());
        s.ReservedSetting2 = in.readLine();
        for (int k = 0; k < 8; ++k) in.readLine();
        s.MainWindowState = basic::toLong(in.readLine());
        s.MainWindowLeft = basic::toLong(in.readLine());
        s.MainWindowTop = basic::toLong(in.readLine());
        s.MainWindowWidth = basic::toLong(in.readLine());
        s.MainWindowHeight = basic::toLong(in.readLine());
        in.readLine();  // the end line, present but not examined
    } catch (const basic::VbError& e) {
        error_ = e.description();
        const bool missing =
            e.number() == basic::vberr::kFileNotFound || e.number() == basic::vberr::kPathNotFound;
        if (!missing) {
            prompts.messageBox(kSettingsCorruptedText, kSettingsCorruptedTitle, ui::Buttons::OK,
                               ui::Icon::Critical);
        }
        if (standard) standard();
        return false;
    }
    s.CurrentScreenName = "Parameters";
    settings = std::move(s);
    sim.SimulationFolder = std::move(folder);
    sim.SimulationFileName = fileName;
    sim.SimulationName = std::move(fileName);
    return true;
}

namespace General {

bool LoadDefaultDataFile(ProgramContext& ctx) {
    SettingsFile file;
    const bool read = file.load(settingsFilePath(ctx.shellState.AppDataFolder), ctx.settings, ctx.simulation,
                                ctx.prompts, [&] { StandardSettings(ctx); });
    if (read) {
        ctx.shellState.setActiveScreen("Parameters");
        ctx.shell.SetAutoSaveChecked(ctx.settings.AutoSaveOnExit);
    }
    return read;
}

bool SaveDefaultDataFile(ProgramContext& ctx) {
    ctx.shell.SetStatusBar("", "Saving Program Settings...");
    ProgramSettings settings = ctx.settings;
    // The file keeps only the screens the program can start on.
    settings.CurrentScreenName = ctx.shellState.activeScreen();
    const WindowPlacement placement = ctx.shell.MainWindowPlacement();
    std::error_code ec;
    makePrivateFolders(veskFilesFolder(ctx.shellState.AppDataFolder), ec);
    SettingsFile file;
    const bool saved =
        file.save(settingsFilePath(ctx.shellState.AppDataFolder), settings, ctx.simulation, &placement);
    ctx.shell.SetStatusBar("", "");
    return saved;
}

}  // namespace General

}  // namespace vesk
