#include "simulation/FeedsFile.h"

#include <array>
#include <memory>

#include "DataLines.h"

namespace vesk {

using datalines::Enc;
using FL = datalines::Line<FeedClass>;

namespace {

// The record's lines in file order; ReadOnly comes second, unlike in the record.
const std::array<FL, kFeedRecordLines>& feedRecordLines() {
    static const std::array<FL, kFeedRecordLines> lines = {{
        {&FeedClass::FeedName, Enc::Text},
        {&FeedClass::ReadOnly, Enc::Flag},
        {&FeedClass::MixFeed, Enc::Flag},
        {&FeedClass::MixName, Enc::Text},
        {&FeedClass::MixPercent, Enc::Number},
        {&FeedClass::MixAFPercent, Enc::Number},
        {&FeedClass::Category, Enc::Text},
        {&FeedClass::IntRefNum, Enc::Text},
        {&FeedClass::Cost, Enc::Number},
        {&FeedClass::Conc, Enc::Number},
        {&FeedClass::Forage, Enc::Number},
        {&FeedClass::Pasture, Enc::Flag},
        {&FeedClass::HomeGrown, Enc::Flag},
        {&FeedClass::DM, Enc::Number},
        {&FeedClass::NDF, Enc::Number},
        {&FeedClass::Lignin, Enc::Number},
        {&FeedClass::CP, Enc::Number},
        {&FeedClass::UIP1X, Enc::Number},
        {&FeedClass::UIP3X, Enc::Number},
        {&FeedClass::Starch, Enc::Number},
        {&FeedClass::Fat, Enc::Number},
        {&FeedClass::Ash, Enc::Number},
        {&FeedClass::eNDF, Enc::Number},
        {&FeedClass::SolP, Enc::Number},
        {&FeedClass::NPN, Enc::Number},
        {&FeedClass::NDFIP, Enc::Number},
        {&FeedClass::ADFIP, Enc::Number},
        {&FeedClass::CHO_A, Enc::Number},
        {&FeedClass::CHO_B1, Enc::Number},
        {&FeedClass::CHO_B2, Enc::Number},
        {&FeedClass::Protein_A, Enc::Number},
        {&FeedClass::Protein_B1, Enc::Number},
        {&FeedClass::Protein_B2, Enc::Number},
        {&FeedClass::Protein_B3, Enc::Number},
        {&FeedClass::ID_CHO_A, Enc::Number},
        {&FeedClass::ID_CHO_B1, Enc::Number},
        {&FeedClass::ID_CHO_B2, Enc::Number},
        {&FeedClass::ID_Protein_A, Enc::Number},
        {&FeedClass::ID_Protein_B1, Enc::Number},
        {&FeedClass::ID_Protein_B2, Enc::Number},
        {&FeedClass::ID_Protein_B3, Enc::Number},
        {&FeedClass::ID_Fat, Enc::Number},
        {&FeedClass::ID_Ash, Enc::Number},
        {&FeedClass::Met, Enc::Number},
        {&FeedClass::Lys, Enc::Number},
        {&FeedClass::Arg, Enc::Number},
        {&FeedClass::Thr, Enc::Number},
        {&FeedClass::Leu, Enc::Number},
        {&FeedClass::Ile, Enc::Number},
        {&FeedClass::Valine, Enc::Number},
        {&FeedClass::His, Enc::Number},
        {&FeedClass::Phe, Enc::Number},
        {&FeedClass::Trp, Enc::Number},
        {&FeedClass::Ca, Enc::Number},
        {&FeedClass::CaBio, Enc::Number},
        {&FeedClass::P, Enc::Number},
        {&FeedClass::PBio, Enc::Number},
        {&FeedClass::Mg, Enc::Number},
        {&FeedClass::MgBio, Enc::Number},
        {&FeedClass::Cl, Enc::Number},
        {&FeedClass::ClBio, Enc::Number},
        {&FeedClass::K, Enc::Number},
        {&FeedClass::KBio, Enc::Number},
        {&FeedClass::Na, Enc::Number},
        {&FeedClass::NaBio, Enc::Number},
        {&FeedClass::s, Enc::Number},
        {&FeedClass::SBio, Enc::Number},
        {&FeedClass::Co, Enc::Number},
        {&FeedClass::CoBio, Enc::Number},
        {&FeedClass::Cu, Enc::Number},
        {&FeedClass::CuBio, Enc::Number},
        {&FeedClass::i, Enc::Number},
        {&FeedClass::IBio, Enc::Number},
        {&FeedClass::Fe, Enc::Number},
        {&FeedClass::FeBio, Enc::Number},
        {&FeedClass::Mn, Enc::Number},
        {&FeedClass::MnBio, Enc::Number},
        {&FeedClass::Se, Enc::Number},
        {&FeedClass::SeBio, Enc::Number},
        {&FeedClass::Zn, Enc::Number},
        {&FeedClass::ZnBio, Enc::Number},
        {&FeedClass::VitA, Enc::Number},
        {&FeedClass::VitABio, Enc::Number},
        {&FeedClass::VitD, Enc::Number},
        {&FeedClass::VitDBio, Enc::Number},
        {&FeedClass::VitE, Enc::Number},
        {&FeedClass::VitEBio, Enc::Number},
        {&FeedClass::Starch_DM, Enc::Number},
        {&FeedClass::Sugar, Enc::Number},
        {&FeedClass::Lactic, Enc::Number},
        {&FeedClass::Acetic, Enc::Number},
        {&FeedClass::Propionic, Enc::Number},
        {&FeedClass::Butyric, Enc::Number},
        {&FeedClass::IsoButyric, Enc::Number},
    }};
    return lines;
}

}  // namespace

void writeFeedRecord(basic::LineWriter& out, const FeedClass& feed, int lines) {
    const auto& table = feedRecordLines();
    for (int k = 0; k < lines; ++k) datalines::writeLine(out, feed, table[static_cast<size_t>(k)]);
}

FeedClass readFeedRecord(basic::LineReader& in, int lines) {
    FeedClass feed;
    const auto& table = feedRecordLines();
    for (int k = 0; k < lines; ++k) datalines::readLine(in, feed, table[static_cast<size_t>(k)]);
    return feed;
}

namespace {

// The program always keeps at least one feed; an empty collection cannot be installed.
constexpr datalines::SectionFormat kFeedsSection{kFeedsHeader, kFeedsHeaderOld, kFeedsEnd, kFeedsEndOld, "feeds",
                                                 Enc::Number, 1};

}  // namespace

void writeFeedsSection(basic::LineWriter& out, const FeedCollection& feeds) {
    datalines::writeSection(out, kFeedsSection, feeds, [](basic::LineWriter& w, const FeedClass& feed) {
        writeFeedRecord(w, feed);
    });
}

ReadError readFeedsSection(basic::LineReader& in, FeedCollection& feeds) {
    return datalines::readSection(
        in, kFeedsSection, feeds, [](basic::LineReader& r) { return std::make_shared<FeedClass>(readFeedRecord(r)); },
        [](const FeedClass& feed) { return feed.FeedName; });
}

void installFeeds(Simulation& sim, FeedCollection feeds) {
    const basic::KeyedCollection<float> ration = rationFor(feeds);
    for (auto& group : sim.AnimalGroupsCollection) group->QtyFed = ration;
    sim.FeedsCollection = std::move(feeds);
    sim.CurrentFeedName = sim.FeedsCollection.empty() ? std::string() : sim.FeedsCollection.item(1)->FeedName;
}

bool FeedsCollectionFile::save(const std::filesystem::path& path, const Simulation& sim) {
    error_.clear();
    return datalines::commitLines(
        path, error_, [&](basic::LineWriter& out) { writeFeedsSection(out, sim.FeedsCollection); });
}

bool FeedsCollectionFile::load(const std::filesystem::path& path, Simulation& sim, ui::Prompts& prompts) {
    error_.clear();
    readError_ = {};
    FeedCollection feeds;
    try {
        auto in = basic::LineReader::open(path);
        readError_ = readFeedsSection(in, feeds);
    } catch (const basic::VbError& e) {
        readError_ = ReadError{ReadStatus::Damaged, e.number(), e.description()};
        error_ = e.description();
        return false;
    }
    switch (readError_.status) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::WrongHeader:
            error_ = kNotAFeedsFileText;
            prompts.messageBox(kNotAFeedsFileText, kIncorrectFormatTitle, ui::Buttons::OK, ui::Icon::None);
            return false;
        case ReadStatus::BadValue:
            // No message here: the feeds screen reports the refusal in its own words.
            error_ = readError_.description;
            return false;
        case ReadStatus::WrongEndLine:
        case ReadStatus::Damaged:
            error_ = kCorruptedDataText;
            prompts.messageBox(kCorruptedDataText, kCorruptedDataTitle, ui::Buttons::OK, ui::Icon::Critical);
            return false;
    }

    // Every mix keeps its components, so each must be among the new feeds.
    for (const auto& mix : sim.MixesCollection) {
        for (const auto& component : mix->MixFeeds) {
            if (!feeds.contains(component->FeedName)) {
                error_ = "This feeds collection does not hold the feed '" + component->FeedName +
                         "' of the '" + mix->MixName +
                         "' mix.\r\nPlease remove that mix from the simulation first, " +
                         "then load the collection again.";
                prompts.messageBox(error_, "Feeds Collection Not Loaded", ui::Buttons::OK,
                                   ui::Icon::Information);
                return false;
            }
        }
    }
    installFeeds(sim, std::move(feeds));
    for (auto& mix : sim.MixesCollection) {
        FeedCollection linked;
        for (const auto& component : mix->MixFeeds) {
            linked.add(sim.FeedsCollection.item(component->FeedName), component->FeedName);
        }
        mix->MixFeeds = std::move(linked);
    }
    return true;
}

}  // namespace vesk
