#pragma once

// Shared helpers of the data-file tests: a scratch folder, a program context with scripted
// prompts and a recording shell, and generated records that fill every stored field.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simulation/Defaults.h"
#include "simulation/ErrorTrap.h"
#include "simulation/FieldTable.h"
#include "simulation/ProgramContext.h"
#include "simulation/Simulation.h"
#include "support/RecordingShell.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::testing {

namespace fs = std::filesystem;

inline fs::path dataFile(const std::string& name) {
    return fs::path(__FILE__).parent_path() / "data" / name;
}

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The lines of a file's bytes split at CR LF (the writers' line ending).
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

inline std::string joinCrlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A scratch folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int serial = 0;
        std::string name = std::string("vesk_files_") + std::to_string(::getpid()) + "_" +
                           info->test_suite_name() + "_" + info->name() + "_" + std::to_string(++serial);
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& leaf) const { return path_ / leaf; }

private:
    fs::path path_;
};

// Thrown by the injected exit so that the trapped procedure never carries on.
struct ProgramEnded {
    int status;
};

// The program's state as the data routines see it, with an application-data folder of its own.
struct TestProgram {
    ScratchFolder folder;
    Simulation sim;
    ProgramSettings settings;
    ShellState state;
    RecordingShell shell;
    ui::ScriptedPrompts prompts;
    std::vector<int> exits;
    ErrorTrap trap{prompts, folder / "log" / "Vesk.LOG", kProgramVersion, [this](int status) {
                       exits.push_back(status);
                       throw ProgramEnded{status};
                   }};
    ProgramContext ctx{sim, settings, state, shell, prompts, trap};

    TestProgram() {
        state.AppDataFolder = (folder / "appdata").string();
        state.DocumentsFolder = (folder / "documents").string();
        fs::create_directories(folder / "appdata" / "Kelmor" / "Vesk Files");
        shell.visible = true;
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& m : prompts.messages()) out.push_back(m.title);
        return out;
    }
};

// Values that must survive a file bit for bit: awkward floats included.
class RecordFiller {
public:
    explicit RecordFiller(unsigned seed) : gen_(seed) {}

    float single() {
        switch (pick(6)) {
            case 0:
                return static_cast<float>(pick(1000));
            case 1:
                return std::bit_cast<float>(static_cast<uint32_t>(gen_()) & 0x7F7FFFFFu);  // finite
            case 2:
                return -std::bit_cast<float>(static_cast<uint32_t>(gen_()) & 0x3FFFFFFFu);
            case 3:
                return 0.1f * static_cast<float>(pick(100));
            case 4:
                return std::bit_cast<float>(static_cast<uint32_t>(pick(0x7FFFFF) + 1));  // denormal
            default:
                return 1.0f / static_cast<float>(pick(999) + 1);
        }
    }
    int16_t integer() { return static_cast<int16_t>(static_cast<int>(pick(65536)) - 32768); }
    int32_t longValue() { return static_cast<int32_t>(gen_()); }
    bool flag() { return pick(2) == 1; }
    // Texts with blanks at the ends, code-page letters and empty ones.
    std::string text() {
        static const char* const parts[] = {"Hay",   " Corn ", "Caf\xC3\xA9", "\xE2\x82\xAC price", "",
                                            "a.b,c", "x"};
        if (pick(8) == 0) return {};
        return std::string(parts[pick(7)]) + std::to_string(pick(1000)) + (pick(4) == 0 ? " " : "");
    }

    template <class Record>
    void fill(Record& r, std::span<const FieldInfo<Record>> table) {
        for (const auto& f : table) {
            switch (f.kind()) {
                case FieldKind::Single:
                    f.single(r) = single();
                    break;
                case FieldKind::Integer:
                    f.integer(r) = integer();
                    break;
                case FieldKind::Long:
                    f.longValue(r) = longValue();
                    break;
                case FieldKind::Boolean:
                    f.boolean(r) = flag();
                    break;
                case FieldKind::String:
                    f.text(r) = text();
                    break;
            }
        }
    }

    unsigned pick(unsigned n) { return static_cast<unsigned>(gen_() % n); }

private:
    std::mt19937 gen_;
};

// Compares the fields of a table bit for bit, skipping the named ones.
template <class Record>
void expectSameFields(const Record& a, const Record& b, std::span<const FieldInfo<Record>> table,
                      const std::set<std::string>& skip = {}) {
    for (const auto& f : table) {
        if (skip.count(std::string(f.name))) continue;
        switch (f.kind()) {
            case FieldKind::Single:
                EXPECT_EQ(std::bit_cast<uint32_t>(f.single(a)), std::bit_cast<uint32_t>(f.single(b)))
                    << f.name << ": " << f.single(a) << " vs " << f.single(b);
                break;
            case FieldKind::Integer:
                EXPECT_EQ(f.integer(a), f.integer(b)) << f.name;
                break;
            case FieldKind::Long:
                EXPECT_EQ(f.longValue(a), f.longValue(b)) << f.name;
                break;
            case FieldKind::Boolean:
                EXPECT_EQ(f.boolean(a), f.boolean(b)) << f.name;
                break;
            case FieldKind::String:
                EXPECT_EQ(f.text(a), f.text(b)) << f.name;
                break;
        }
    }
}

// Feed fields the feed record does not store.
inline const std::set<std::string>& unstoredFeedFields() {
    static const std::set<std::string> names = {"TDN",   "DIP",       "MEng",     "NEm",         "NEg",
                                                "CHO_C", "Protein_C", "ID_CHO_C", "ID_Protein_C"};
    return names;
}
// Mix components store the record only up to VitEBio.
inline const std::set<std::string>& unstoredComponentFields() {
    static const std::set<std::string> names = [] {
        auto n = unstoredFeedFields();
        for (const char* f : {"Starch_DM", "Sugar", "Lactic", "Acetic", "Propionic", "Butyric", "IsoButyric"})
            n.insert(f);
        return n;
    }();
    return names;
}

inline std::shared_ptr<FeedClass> makeFeed(RecordFiller& fill, const std::string& name,
                                           bool component = false, const std::string& mixName = {}) {
    auto f = std::make_shared<FeedClass>();
    fill.fill(*f, feedFields());
    f->FeedName = name;
    f->MixFeed = component;
    f->MixName = mixName;
    return f;
}

inline std::shared_ptr<AnimalGroupClass> makeGroup(RecordFiller& fill, const std::string& name,
                                                   const FeedCollection& feeds, int batchFeeds = 2) {
    auto g = std::make_shared<AnimalGroupClass>();
    fill.fill(*g, animalGroupInputFields());
    fill.fill(*g, animalGroupBatchFields());
    g->Name = name;
    g->PredIntake = 0;  // not part of the files
    g->Bat_NumFeeds = static_cast<int16_t>(batchFeeds);
    if (batchFeeds > 0) {
        g->Bat_FeedsList_x.redim(1, 2, 1, batchFeeds);
        for (int k = 1; k <= batchFeeds; ++k) {
            g->Bat_FeedsList_x(1, k) = fill.text();
            g->Bat_FeedsList_x(2, k) = fill.flag() ? "True" : "False";
        }
    } else {
        g->Bat_FeedsList_x.erase();
    }
    for (const auto& feed : feeds) g->QtyFed.add(fill.single(), feed->FeedName);
    return g;
}

// A simulation of nf ordinary feeds, nm mixes of two components each and ng groups, every
// stored field filled.
inline void generateSimulation(Simulation& sim, int nf, int nm, int ng, unsigned seed = 7) {
    RecordFiller fill(seed);
    sim = Simulation();
    sim.SimulationName = "Generated";
    sim.MetricUnits = true;
    sim.CalorieUnits = true;
    sim.SimulationComments = "First line\r\n\r\nafter an empty line";
    for (int k = 1; k <= nf; ++k) {
        auto f = makeFeed(fill, "Feed " + std::to_string(k));
        sim.FeedsCollection.add(f, f->FeedName);
    }
    for (int m = 1; m <= nm; ++m) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Mix " + std::to_string(m);
        mix->MixTotal = fill.single();
        for (int c = 1; c <= 2; ++c) {
            auto f = makeFeed(fill, "Mix " + std::to_string(m) + " part " + std::to_string(c) + " (M)", true,
                              mix->MixName);
            sim.FeedsCollection.add(f, f->FeedName);
            mix->MixFeeds.add(f, f->FeedName);
        }
        mix->NumMixFds = static_cast<int16_t>(mix->MixFeeds.count());
        sim.MixesCollection.add(mix, mix->MixName);
    }
    sim.NumMixes = static_cast<int16_t>(nm);
    for (int g = 1; g <= ng; ++g) {
        auto group = makeGroup(fill, "Group " + std::to_string(g), sim.FeedsCollection, g % 3);
        sim.AnimalGroupsCollection.add(group, group->Name);
    }
    sim.NumAnimalGroups = static_cast<int16_t>(ng);
    sim.CurrentFeedName = sim.FeedsCollection.item(1)->FeedName;
    sim.CurrentGroupName = sim.AnimalGroupsCollection.item(1)->Name;
}

inline void expectSameRation(const AnimalGroupClass& a, const AnimalGroupClass& b) {
    ASSERT_EQ(a.QtyFed.count(), b.QtyFed.count()) << a.Name;
    for (int k = 1; k <= a.QtyFed.count(); ++k) {
        EXPECT_EQ(a.QtyFed.keyAt(k), b.QtyFed.keyAt(k));
        EXPECT_EQ(std::bit_cast<uint32_t>(a.QtyFed.item(k)), std::bit_cast<uint32_t>(b.QtyFed.item(k)));
    }
}

inline void expectSameBatchList(const AnimalGroupClass& a, const AnimalGroupClass& b) {
    ASSERT_EQ(a.Bat_FeedsList_x.dimensioned(), b.Bat_FeedsList_x.dimensioned()) << a.Name;
    if (!a.Bat_FeedsList_x.dimensioned()) return;
    EXPECT_TRUE(a.Bat_FeedsList_x == b.Bat_FeedsList_x) << a.Name;
}

// Every stored value of two simulations, bit for bit.
inline void expectSameSimulation(const Simulation& a, const Simulation& b) {
    EXPECT_EQ(a.MetricUnits, b.MetricUnits);
    EXPECT_EQ(a.DryMatterBasis, b.DryMatterBasis);
    EXPECT_EQ(a.CalorieUnits, b.CalorieUnits);
    EXPECT_EQ(a.LevelOneSolution, b.LevelOneSolution);
    EXPECT_EQ(a.SimulationComments, b.SimulationComments);
    ASSERT_EQ(a.FeedsCollection.count(), b.FeedsCollection.count());
    for (int k = 1; k <= a.FeedsCollection.count(); ++k) {
        expectSameFields(*a.FeedsCollection.item(k), *b.FeedsCollection.item(k), feedFields(),
                         unstoredFeedFields());
    }
    ASSERT_EQ(a.MixesCollection.count(), b.MixesCollection.count());
    for (int k = 1; k <= a.MixesCollection.count(); ++k) {
        const auto& ma = *a.MixesCollection.item(k);
        const auto& mb = *b.MixesCollection.item(k);
        EXPECT_EQ(ma.MixName, mb.MixName);
        EXPECT_EQ(ma.NumMixFds, mb.NumMixFds);
        EXPECT_EQ(std::bit_cast<uint32_t>(ma.MixTotal), std::bit_cast<uint32_t>(mb.MixTotal));
        ASSERT_EQ(ma.MixFeeds.count(), mb.MixFeeds.count());
        for (int c = 1; c <= ma.MixFeeds.count(); ++c) EXPECT_EQ(ma.MixFeeds.keyAt(c), mb.MixFeeds.keyAt(c));
    }
    ASSERT_EQ(a.AnimalGroupsCollection.count(), b.AnimalGroupsCollection.count());
    for (int k = 1; k <= a.AnimalGroupsCollection.count(); ++k) {
        const auto& ga = *a.AnimalGroupsCollection.item(k);
        const auto& gb = *b.AnimalGroupsCollection.item(k);
        expectSameFields(ga, gb, animalGroupInputFields(), {"PredIntake"});
        expectSameFields(ga, gb, animalGroupBatchFields());
        expectSameBatchList(ga, gb);
        expectSameRation(ga, gb);
    }
}

// Lets writes to files stop after `bytes` for its lifetime, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    struct rlimit old_ {};
    void (*handler_)(int) = nullptr;
};

}  // namespace vesk::testing
