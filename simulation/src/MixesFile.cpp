#include "simulation/MixesFile.h"

#include <cmath>
#include <memory>

#include "DataLines.h"
#include "basic/TextCase.h"
#include "simulation/FeedsFile.h"

namespace vesk {

void writeMixBlock(basic::LineWriter& out, const MixClass& mix) {
    datalines::putText(out, mix.MixName);
    datalines::putCount(out, mix.MixFeeds.count(), "components in a mix", datalines::Enc::Print);
    out.writeLine(basic::printForm(mix.MixTotal));
    for (const auto& component : mix.MixFeeds) writeFeedRecord(out, *component, kComponentRecordLines);
}

MixClass readMixBlock(basic::LineReader& in) {
    MixClass mix;
    mix.MixName = in.readLine();
    // The count is cut down to a whole number ("2.7" reads two components).
    const double count = std::floor(basic::toDouble(in.readLine()));
    if (count < 0) throw basic::VbError(basic::vberr::kInvalidProcedureCall, "LoadMix");
    mix.NumMixFds = basic::CInt(count);
    mix.MixTotal = basic::toSingle(in.readLine());
    for (int k = 0; k < mix.NumMixFds; ++k) {
        auto feed = std::make_shared<FeedClass>(readFeedRecord(in, kComponentRecordLines));
        const std::string key = feed->FeedName;
        mix.MixFeeds.add(std::move(feed), key);
    }
    return mix;
}

namespace {

constexpr datalines::SectionFormat kMixesSection{kMixesHeader, kMixesHeaderOld, kMixesEnd, kMixesEndOld, "mixes",
                                                 datalines::Enc::Print, 0};

}  // namespace

void writeMixesSection(basic::LineWriter& out, const MixCollection& mixes) {
    datalines::writeSection(out, kMixesSection, mixes, writeMixBlock);
}

ReadError readMixesSection(basic::LineReader& in, MixCollection& mixes) {
    return datalines::readSection(
        in, kMixesSection, mixes, [](basic::LineReader& r) { return std::make_shared<MixClass>(readMixBlock(r)); },
        [](const MixClass& mix) { return mix.MixName; });
}

bool MixFile::save(const std::filesystem::path& path, const Simulation& sim, const std::string& mixName) {
    error_.clear();
    const MixClass* mix = sim.findMix(mixName);
    if (!mix) {
        error_ = basic::vbErrorDescription(basic::vberr::kInvalidProcedureCall);
        return false;
    }
    return datalines::commitLines(path, error_, [&](basic::LineWriter& out) {
        out.writeLine(kMixFileHeader);
        writeMixBlock(out, *mix);
        out.writeLine(kMixFileEnd);
    });
}

bool MixFile::load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts) {
    error_.clear();
    readError_ = {};
    MixClass mix;
    try {
        auto in = basic::LineReader::open(path);
        if (!datalines::isEither(datalines::headerLine(in), kMixFileHeader, kMixFileHeaderOld)) {
            readError_ = datalines::readError(ReadStatus::WrongHeader);
            error_ = "This is not a Vesk Feeds-Mix Data File.";
            return false;
        }
        mix = readMixBlock(in);
        if (!datalines::isEither(in.readLine(), kMixFileEnd, kMixFileEndOld))
            readError_ = datalines::readError(ReadStatus::WrongEndLine);
    } catch (const basic::VbError& e) {
        readError_ = datalines::readErrorOf(e);
    }
    if (readError_.status == ReadStatus::BadValue) {
        error_ = readError_.description;
        return false;
    }
    if (!readError_.ok()) {
        error_ = kCorruptedDataText;
        prompts.messageBox(kCorruptedDataText, kCorruptedDataTitle, ui::Buttons::OK, ui::Icon::Critical);
        return false;
    }

    // Every check is made before anything changes, and without regard to letter case, as the
    // collections compare their keys.
    for (const auto& other : sim.MixesCollection) {
        if (basic::equalsNoCase(other->MixName, mix.MixName)) {
            error_ =
                "A mix with this name already exists in the simulation.\r\nIf you still wish to load this "
                "mix, "
                "please rename '" +
                mix.MixName + "' and try again.";
            prompts.messageBox(error_, "Mix Name Already Exists", ui::Buttons::OK, ui::Icon::Information);
            return false;
        }
    }
    for (const auto& component : mix.MixFeeds) {
        for (const auto& other : sim.MixesCollection) {
            if (other->MixFeeds.contains(component->FeedName)) {
                error_ = "The feed :  '" + component->FeedName + "' in this mix already exists in the '" +
                         other->MixName +
                         "' mix in this simulation.\r\nIf you wish you load this mix, you will " +
                         "first need to remove this feed from '" + other->MixName + "', then try again.";
                prompts.messageBox(error_, "Mix Feed Already In Simulation", ui::Buttons::OK,
                                   ui::Icon::Information);
                return false;
            }
        }
        if (sim.FeedsCollection.contains(component->FeedName)) {
            error_ =
                "The feed :  '" + component->FeedName + "' in this mix already exists in this simulation." +
                "\r\nIf you wish you load this mix, you will first need to remove this feed, then try again.";
            prompts.messageBox(error_, "Mix Feed Already In Simulation", ui::Buttons::OK,
                               ui::Icon::Information);
            return false;
        }
    }

    auto added = std::make_shared<MixClass>(std::move(mix));
    sim.MixesCollection.add(added, added->MixName);
    sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
    for (const auto& component : added->MixFeeds) {
        sim.FeedsCollection.add(component, component->FeedName);
        for (auto& group : sim.AnimalGroupsCollection) group->QtyFed.add(0.0f, component->FeedName);
    }
    return true;
}

}  // namespace vesk
