#include "simulation/SimulationFile.h"

#include <cmath>
#include <memory>

#include "DataLines.h"
#include "simulation/Defaults.h"
#include "simulation/ErrorTrap.h"
#include "simulation/FeedsFile.h"
#include "simulation/GroupFile.h"
#include "simulation/MixesFile.h"

namespace vesk {

namespace {

using basic::VbError;
namespace vberr = basic::vberr;

constexpr std::string_view kVersionStart = "Version ";

// Comment lines as the file holds them. A comment text that begins with empty lines, or holds
// the end-of-comments line itself, would end the comments early on reading; such lines are
// dropped or set apart with a trailing blank.
std::vector<std::string> commentLines(const std::string& comments) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= comments.size()) {
        const size_t end = comments.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(comments.substr(pos));
            break;
        }
        lines.push_back(comments.substr(pos, end - pos));
        pos = end + 1;
        if (comments[end] == '\r' && pos < comments.size() && comments[pos] == '\n') ++pos;
        if (pos == comments.size()) {
            lines.emplace_back();
            break;
        }
    }
    size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    for (auto& line : lines)
        if (line == kEndOfComments) line += ' ';
    return lines;
}

}  // namespace

basic::LineWriter SimulationFileWriter::compose(const Simulation& sim, ProgramVersion version) {
    basic::LineWriter out;
    out.writeLine(std::string(kVersionStart) + datalines::versionText(version));
    out.writeLine(kSimulationHeader);
    datalines::putText(out, sim.SimulationName);
    datalines::putFlag(out, sim.MetricUnits);
    datalines::putFlag(out, sim.DryMatterBasis);
    datalines::putFlag(out, sim.CalorieUnits);
    datalines::putFlag(out, sim.LevelOneSolution);
    const auto comments = commentLines(sim.SimulationComments);
    if (comments.empty()) {
        out.writeLine("");
    } else {
        for (const auto& line : comments) out.writeLine(line);
        out.writeLine(kEndOfComments);
    }
    writeFeedsSection(out, sim.FeedsCollection);
    writeMixesSection(out, sim.MixesCollection);
    datalines::putCount(out, sim.AnimalGroupsCollection.count(), "animal groups", datalines::Enc::Print);
    for (const auto& group : sim.AnimalGroupsCollection) {
        writeGroupSection(out, *group);
        for (const auto& feed : sim.FeedsCollection) {
            const float* qty = group->QtyFed.find(feed->FeedName);
            datalines::putText(out, feed->FeedName);
            out.writeLine(basic::printForm(qty ? *qty : 0.0f));
        }
    }
    out.writeLine(kSimulationEnd);
    return out;
}

bool SimulationFileWriter::write(const std::filesystem::path& path, const Simulation& sim,
                                 ProgramVersion version) {
    number_ = 0;
    error_.clear();
    try {
        compose(sim, version).commit(path);
        return true;
    } catch (const VbError& e) {
        number_ = e.number();
        error_ = e.description();
        return false;
    }
}

void SimulationFileReader::fail(Failure f, int number, std::string description) {
    failure_ = f;
    number_ = number;
    description_ = description.empty() && number ? basic::vbErrorDescription(number) : std::move(description);
}

bool SimulationFileReader::read(const std::filesystem::path& path, SimulationFileContent& content) {
    *this = SimulationFileReader();
    basic::LineReader in;
    try {
        in = basic::LineReader::open(path);
    } catch (const VbError& e) {
        fail(Failure::Open, e.number(), e.description());
        return false;
    }
    return read(in, content);
}

bool SimulationFileReader::read(basic::LineReader& in, SimulationFileContent& content) {
    *this = SimulationFileReader();
    SimulationFileContent c;
    try {
        datalines::checkVersionLine(in.readLine(), kVersionStart.size());
        if (!datalines::isEither(in.readLine(), kSimulationHeader, kSimulationHeaderOld)) {
            fail(Failure::WrongHeader, 0);
            return false;
        }
        headerAccepted_ = true;
        c.name = in.readLine();
        c.MetricUnits = basic::toBoolean(in.readLine());
        c.DryMatterBasis = basic::toBoolean(in.readLine());
        c.CalorieUnits = basic::toBoolean(in.readLine());
        c.LevelOneSolution = basic::toBoolean(in.readLine());

        std::string line = in.readLine();
        if (!line.empty()) {
            while (line != kEndOfComments) {
                c.comments += line;
                c.comments += "\r\n";
                line = in.readLine();
            }
            c.comments.resize(c.comments.size() - 2);
        }

        auto sectionSays = [&](const char* text, const char* title, ui::Icon icon) {
            sectionMessage_ = text;
            sectionTitle_ = title;
            sectionIcon_ = icon;
        };
        // A section that reports its own refusal; the rest of its damage is the file's. The feeds
        // section names a wrong header itself, the mixes section says nothing of one.
        auto sectionFailed = [&](const ReadError& e, const char* wrongHeaderText) {
            if (e.status == ReadStatus::Damaged) {
                fail(Failure::Other, e.number, e.description);
            } else {
                if (e.status == ReadStatus::WrongEndLine)
                    sectionSays(kCorruptedDataText, kCorruptedDataTitle, ui::Icon::Critical);
                else if (e.status == ReadStatus::WrongHeader && wrongHeaderText)
                    sectionSays(wrongHeaderText, kIncorrectFormatTitle, ui::Icon::None);
                fail(Failure::Section, e.number, e.description);
            }
        };
        // A file that ends where a section should begin is cut short, not a wrong section.
        auto sectionFollows = [&] {
            if (in.atEnd()) throw VbError(vberr::kInputPastEndOfFile, "LoadSimulationDataFile");
        };
        sectionFollows();
        if (auto e = readFeedsSection(in, c.feeds); !e.ok()) {
            sectionFailed(e, kNotAFeedsFileText);
            return false;
        }
        const int feedCount = c.feeds.count();
        sectionFollows();
        if (auto e = readMixesSection(in, c.mixes); !e.ok()) {
            sectionFailed(e, nullptr);
            return false;
        }

        const int groupCount = basic::toInteger(in.readLine());
        std::vector<basic::KeyedCollection<float>> rations;
        for (int k = 0; k < groupCount; ++k) {
            sectionFollows();
            auto group = std::make_shared<AnimalGroupClass>();
            const ReadError e = readGroupSection(in, *group);
            if (e.status == ReadStatus::BadValue) {
                fail(Failure::BadValue, e.number, e.description);
                return false;
            }
            if (e.status == ReadStatus::WrongHeader || e.status == ReadStatus::WrongEndLine) {
                if (e.status == ReadStatus::WrongHeader)
                    sectionSays(kNotAGroupFileText, kIncorrectFormatTitle, ui::Icon::None);
                else
                    sectionSays(kCorruptedDataText, kCorruptedDataTitle, ui::Icon::Critical);
                // The group's refusal closes the file, so the next step fails like any damage
                // after the header: looking up the current group (none yet) or reading on.
                fail(Failure::Other,
                     c.groups.empty() ? vberr::kInvalidProcedureCall : vberr::kBadFileNameOrNumber);
                return false;
            }
            if (!e.ok()) {
                fail(Failure::Other, e.number, e.description);
                return false;
            }
            const std::string name = uniqueGroupName(c.groups, group->Name);
            if (name != group->Name) {
                group->Name = name;
                c.renamedGroups.push_back(name);
            }
            // The ration as the file lists it, by the names in the file.
            basic::KeyedCollection<float> ration;
            for (int f = 0; f < feedCount; ++f) {
                std::string feedName = in.readLine();
                const float qty = basic::toSingle(in.readLine());
                ration.add(qty, feedName);
            }
            rations.push_back(std::move(ration));
            c.groups.add(group, group->Name);
        }
        if (!datalines::isEither(in.readLine(), kSimulationEnd, kSimulationEndOld)) {
            fail(Failure::Section, 0);
            return false;
        }
        // A simulation always has a group; the first becomes current, and without one its lookup
        // fails as a collection fails for a position it does not hold.
        if (c.groups.empty()) throw VbError(vberr::kSubscriptOutOfRange, "LoadSimulationDataFile");

        // Mix components are the simulation's feeds of the same names; a component the feeds
        // section lacked joins the feeds rather than being lost.
        for (auto& mix : c.mixes) {
            FeedCollection linked;
            for (auto it = mix->MixFeeds.begin(); it != mix->MixFeeds.end(); ++it) {
                const std::string& key = it.key();
                if (!c.feeds.contains(key)) c.feeds.add(*it, key);
                linked.add(c.feeds.item(key), key);
            }
            mix->MixFeeds = std::move(linked);
        }
        // Every ration holds each feed once, in the feeds' order: 0 where the file lists none,
        // and names that are not feeds are dropped.
        for (int k = 1; k <= c.groups.count(); ++k) {
            auto& listed = rations[static_cast<size_t>(k - 1)];
            // Usually the block lists the feeds as they are: then it is the ration already.
            bool asListed = listed.count() == c.feeds.count();
            for (int f = 1; asListed && f <= listed.count(); ++f)
                asListed = listed.keyAt(f) == c.feeds.keyAt(f);
            c.groups.item(k)->QtyFed = asListed ? std::move(listed) : rationFor(c.feeds, listed);
        }
    } catch (const VbError& e) {
        fail(e.number() == vberr::kTypeMismatch ? Failure::BadValue : Failure::Other, e.number(),
             e.description());
        return false;
    }
    content = std::move(c);
    return true;
}

void installSimulation(Simulation& sim, SimulationFileContent content) {
    sim.MetricUnits = content.MetricUnits;
    sim.DryMatterBasis = content.DryMatterBasis;
    sim.CalorieUnits = content.CalorieUnits;
    sim.LevelOneSolution = content.LevelOneSolution;
    sim.SimulationComments = std::move(content.comments);
    sim.FeedsCollection = std::move(content.feeds);
    sim.CurrentFeedName = sim.FeedsCollection.empty() ? std::string() : sim.FeedsCollection.item(1)->FeedName;
    sim.MixesCollection = std::move(content.mixes);
    sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
    sim.CurrentMixName.clear();
    sim.AnimalGroupsCollection = std::move(content.groups);
    sim.NumAnimalGroups = static_cast<int16_t>(sim.AnimalGroupsCollection.count());
    sim.CurrentGroupName =
        sim.AnimalGroupsCollection.empty() ? std::string() : sim.AnimalGroupsCollection.item(1)->Name;
    sim.SimulationName = sim.SimulationFileName;
}

namespace {
const std::string kCrLf = "\r\n";

// Loads the default simulation file instead, unless the file that failed was that file.
void fallBackToDefault(ProgramContext& ctx) {
    Simulation& sim = ctx.simulation;
    if (sim.SimulationFileName == kDefaultSimulationFileName) {
        General::CreateDefaultSimulation(ctx);
        return;
    }
    sim.SimulationFileName = kDefaultSimulationFileName;
    sim.SimulationName = sim.SimulationFileName;
    General::LoadDefaultSimulation(ctx);
}

}  // namespace

namespace General {

void LoadSimulationDataFile(ProgramContext& ctx, std::filesystem::path& path) {
    using Failure = SimulationFileReader::Failure;
    Simulation& sim = ctx.simulation;
    ui::Prompts& prompts = ctx.prompts;
    const bool loading = ctx.shellState.ProgramLoading;
    if (!loading) {
        ctx.shell.MoveTo("Parameters");
        prompts.pumpEvents();
        ctx.shell.SimParametersSetUp();
    }
    prompts.pumpEvents();
    for (;;) {
        if (!loading) ctx.shell.SetStatusBar("", "Loading Simulation Data File...");
        SimulationFileReader reader;
        SimulationFileContent content;
        if (reader.read(path, content)) {
            if (ctx.settings.TreeVisible) {
                for (const auto& group : sim.AnimalGroupsCollection)
                    ctx.shell.RemoveGroupFromTree(group->Name);
            }
            const size_t renamed = content.renamedGroups.size();
            installSimulation(sim, std::move(content));
            for (size_t k = 0; k < renamed; ++k) {
                prompts.messageBox(kDuplicateGroupText, kDuplicateGroupTitle, ui::Buttons::OK,
                                   ui::Icon::Information);
            }
            if (!loading) ctx.shell.SimParametersSetUp();
            if (ctx.settings.TreeVisible) ctx.shell.SetUpTree();
            if (!loading) ctx.shell.SetStatusBar("", "");
            return;
        }
        const bool isDefault = sim.SimulationFileName == kDefaultSimulationFileName;
        const int number = reader.errorNumber();
        if (!reader.sectionMessage().empty()) {
            prompts.messageBox(reader.sectionMessage(), reader.sectionTitle(), ui::Buttons::OK,
                               reader.sectionIcon());
        }
        switch (reader.failure()) {
            case Failure::None:
                return;
            case Failure::Open:
                if (number == basic::vberr::kFileNotFound && isDefault) {
                    prompts.messageBox("No default simulation data file has been found." + kCrLf + kCrLf +
                                           "Therefore, a default simulation has been created.",
                                       "Default Simulation Data File Not Found", ui::Buttons::OK,
                                       ui::Icon::Information);
                    CreateDefaultSimulation(ctx);
                    return;
                }
                if (number == basic::vberr::kFileNotFound || number == basic::vberr::kDiskNotReady) {
                    prompts.messageBox("Your previous simulation data file cannot be found." + kCrLf + kCrLf +
                                           "Therefore, the default simulation file will be loaded.",
                                       "Simulation Data File Not Found", ui::Buttons::OK,
                                       ui::Icon::Information);
                    sim.SimulationFolder = veskFilesFolder(ctx.shellState.AppDataFolder).string();
                    sim.SimulationFileName = kDefaultSimulationFileName;
                    sim.SimulationName = sim.SimulationFileName;
                    path = std::filesystem::path(sim.SimulationFolder) / sim.SimulationFileName;
                    continue;
                }
                if (number == basic::vberr::kPathNotFound) {
                    prompts.messageBox(
                        isDefault ? "Cannot find the drive path Default Simulation Data File was saved to." +
                                        kCrLf + "Creating a new Default Simulation Data File instead."
                                  : "Cannot find the drive path you last used." + kCrLf +
                                        "Loading Default Simulation Data File instead.",
                        "Path Not Found", ui::Buttons::OK, ui::Icon::Critical);
                    fallBackToDefault(ctx);
                    return;
                }
                break;  // any other failure to open: as any other error before the header
            case Failure::WrongHeader:
                prompts.messageBox("This is not a Vesk Simulation File.  Load process aborted." + kCrLf +
                                       "The Default Simulation Data File will be loaded, instead.",
                                   "Incorrect File Format", ui::Buttons::OK, ui::Icon::Critical);
                fallBackToDefault(ctx);
                return;
            case Failure::Section:
                prompts.messageBox("This Simulation Data File is either incompatible or has been corrupted." +
                                       kCrLf + kCrLf + "Loading Default Simulation instead.",
                                   "Simulation Load Error", ui::Buttons::OK, ui::Icon::Information);
                fallBackToDefault(ctx);
                return;
            case Failure::BadValue:
                prompts.messageBox("The simulation data file has been corrupted." + kCrLf + kCrLf +
                                       "Therefore, a default simulation has been created.",
                                   "Corrupted File", ui::Buttons::OK, ui::Icon::Information);
                CreateDefaultSimulation(ctx);
                return;
            case Failure::Other:
                if (reader.headerAccepted()) {
                    prompts.messageBox(errorLines(number, reader.errorDescription()) + kCrLf + kCrLf +
                                           "Cannot Load Data File.  Loading Default Data instead.",
                                       "Error", ui::Buttons::OK, ui::Icon::Critical);
                    fallBackToDefault(ctx);
                    return;
                }
                break;
        }
        prompts.messageBox(errorLines(number, reader.errorDescription()) + kCrLf + kCrLf +
                               "Cannot Load Default Data File.  Creating a new simulation instead.",
                           "Error", ui::Buttons::OK, ui::Icon::Critical);
        CreateDefaultSimulation(ctx);
        return;
    }
}

void LoadDefaultSimulation(ProgramContext& ctx) {
    const Simulation& sim = ctx.simulation;
    std::filesystem::path path = sim.SimulationFileName != kDefaultSimulationFileName
                                     ? std::filesystem::path(sim.SimulationFolder) / sim.SimulationFileName
                                     : defaultSimulationFilePath(ctx.shellState.AppDataFolder);
    LoadSimulationDataFile(ctx, path);
}

bool SaveSimulationDataFile(ProgramContext& ctx, const std::filesystem::path& path) {
    ui::Prompts& prompts = ctx.prompts;
    ctx.shell.SetStatusBar("", "Updating Current Inputs...");
    if (!ctx.shellState.ProgramLoading) ctx.shell.RetrieveCurrentInputs();
    ctx.shell.SetStatusBar("", "Saving Simulation Data File...");
    // A file holds a mix's total as a Single: one too large for it is named, with how to mend it,
    // and the previous file stays as it was.
    for (const auto& mix : ctx.simulation.MixesCollection) {
        if (std::isfinite(mix->MixTotal)) continue;
        prompts.messageBox("The simulation data file could not be saved." + kCrLf + kCrLf + "The total of the mix \"" +
                               mix->MixName + "\" is too large to keep. Open it in the mix editor, lower its " +
                               "amounts and save again.",
                           "Error", ui::Buttons::OK, ui::Icon::Critical);
        ctx.shell.SetStatusBar("", "");
        return false;
    }
    for (;;) {
        SimulationFileWriter writer;
        if (writer.write(path, ctx.simulation)) break;
        const int number = writer.errorNumber();
        if (number == basic::vberr::kPathNotFound || number == basic::vberr::kDiskNotReady) {
            const auto answer =
                number == basic::vberr::kPathNotFound
                    ? prompts.messageBox("The program cannot find the drive path you last used." + kCrLf +
                                             "would you like to try again?",
                                         "Path Not Found", ui::Buttons::OKCancel, ui::Icon::Critical)
                    : prompts.messageBox("The disk this simulation is saved to is not ready." + kCrLf +
                                             "Would you like to try again?",
                                         "Disk Not Ready", ui::Buttons::OKCancel, ui::Icon::Critical);
            if (answer == ui::Answer::OK) continue;
            return false;
        }
        // The previous file is still there, so the program goes on and the user can save elsewhere.
        prompts.messageBox("The simulation data file could not be saved." + kCrLf + kCrLf +
                               errorLines(number, writer.errorString()),
                           "Error", ui::Buttons::OK, ui::Icon::Critical);
        ctx.shell.SetStatusBar("", "");
        return false;
    }
    ctx.shell.SetStatusBar("", "");
    return true;
}

bool SaveDefaultSimulation(ProgramContext& ctx) {
    Simulation& sim = ctx.simulation;
    const std::string kept = sim.SimulationName;
    sim.SimulationName = kDefaultSimulationDataName;
    std::error_code ec;
    makePrivateFolders(veskFilesFolder(ctx.shellState.AppDataFolder), ec);
    const bool saved = SaveSimulationDataFile(ctx, defaultSimulationFilePath(ctx.shellState.AppDataFolder));
    sim.SimulationName = kept;
    return saved;
}

}  // namespace General

}  // namespace vesk
