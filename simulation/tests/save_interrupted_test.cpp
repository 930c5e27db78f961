// Saves that are killed part-way, and counts a file cannot hold.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "simulation/SimulationFile.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A process id that no process has now: a child that has already been reaped.
pid_t deadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

// A child saves a large simulation again and again and is killed at a random moment of a save.
// The target is always one of the two versions, whole, and no temporary file outlives the
// next save.
TEST(SimulationFileSave, KilledSavesLeaveTheTargetWholeAndNothingBeside) {
    ScratchFolder folder;
    const fs::path target = folder / "herd.vsks";
    Simulation a, b;
    generateSimulation(a, 1800, 4, 30, 11);
    generateSimulation(b, 1800, 4, 30, 12);
    const std::string bytesA = SimulationFileWriter::compose(a).bytes();
    const std::string bytesB = SimulationFileWriter::compose(b).bytes();
    ASSERT_GT(bytesA.size(), 3'000'000u);
    ASSERT_FALSE(bytesA == bytesB);
    ASSERT_TRUE(SimulationFileWriter().write(target, a));

    // How long one save takes here, so the kills fall across the whole of a save.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(SimulationFileWriter().write(target, a));
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();

    std::mt19937 gen(2024);
    int whileSaving = 0;
    for (int round = 0; round < 120; ++round) {
        const Simulation& next = round % 2 ? a : b;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SimulationFileWriter().write(target, next);
            ::_exit(0);
        }
        std::uniform_int_distribution<long> delay(0, saveMicros + 2000);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(gen)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++whileSaving;

        const std::string now = readBytes(target);
        ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": " << now.size() << " bytes";
        // Anything beside the target is a temporary file of ours, which the next save clears.
        for (const auto& name : namesIn(folder.path())) {
            if (name != "herd.vsks") {
                ASSERT_TRUE(name.rfind(".herd.vsks.", 0) == 0 && name.ends_with(".tmp")) << name;
            }
        }
    }
    // The delays come from one timed save, so on a busy machine fewer kills may land inside a save;
    // enough must, or the rounds above proved nothing.
    EXPECT_GT(whileSaving, 20) << "kills must land inside a save";
    ASSERT_TRUE(SimulationFileWriter().write(target, b));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"herd.vsks"});
    EXPECT_TRUE(readBytes(target) == bytesB);
}

// Temporary files of this file's pattern whose process is gone are removed at the next save;
// a live process's, another file's and a foreign name are left alone.
TEST(SimulationFileSave, NextSaveRemovesTemporaryFilesOfKilledSaves) {
    ScratchFolder folder;
    Simulation sim;
    generateSimulation(sim, 3, 1, 2);
    const std::string dead = std::to_string(deadProcessId());
    const std::string live = std::to_string(::getppid());
    const std::vector<std::string> stale = {".herd.vsks." + dead + ".0.tmp",
                                            ".herd.vsks." + dead + ".17.tmp"};
    const std::vector<std::string> kept = {
        ".herd.vsks." + live + ".3.tmp",   // a save still running in another process
        ".other.vsks." + dead + ".0.tmp",  // another file's
        ".herd.vsks.notes.tmp",            // not our pattern
        ".herd.vsks." + dead + ".0.tmp~",  // not our pattern either
        "herd.vsks.bak",
    };
    for (const auto& n : stale) writeBytes(folder / n, "partial");
    for (const auto& n : kept) writeBytes(folder / n, "keep");
    ASSERT_TRUE(SimulationFileWriter().write(folder / "herd.vsks", sim));
    std::vector<std::string> expected = kept;
    expected.push_back("herd.vsks");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
}

// A count past what the readers take back (32767) fails the save with a message; the old file stays.
TEST(SimulationFileSave, CountsAFileCannotHoldFailTheSave) {
    ScratchFolder folder;
    const fs::path target = folder / "herd.vsks";
    Simulation small;
    generateSimulation(small, 2, 0, 1);
    ASSERT_TRUE(SimulationFileWriter().write(target, small));
    const std::string before = readBytes(target);

    // 32,767 feeds and a mix component not among them: 32,768 feeds after a load.
    Simulation big;
    generateSimulation(big, 32767, 0, 1);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Mix";
    auto part = std::make_shared<FeedClass>(*big.FeedsCollection.item(1));
    part->FeedName = "Component";
    mix->MixFeeds.add(part, part->FeedName);
    big.MixesCollection.add(mix, mix->MixName);
    big.FeedsCollection.add(part, part->FeedName);
    ASSERT_EQ(big.FeedsCollection.count(), 32768);

    SimulationFileWriter writer;
    EXPECT_FALSE(writer.write(target, big));
    EXPECT_EQ(writer.errorNumber(), basic::vberr::kOverflow);
    EXPECT_NE(writer.errorString().find("32768 feeds"), std::string::npos) << writer.errorString();
    EXPECT_TRUE(readBytes(target) == before);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"herd.vsks"});
}
