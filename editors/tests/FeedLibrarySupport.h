#pragma once
// Shared fixtures of the feed-library and feeds-screen tests.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../feeddb/tests/ForgetLocks.h"
#include "editors/FeedScreensHost.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/FeedLibrary.h"
#include "simulation/Simulation.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::editors::testing {

class RecordingHost : public FeedScreensHost {
public:
    void AddFeedToTree(const std::string& name) override { calls.push_back("AddFeedToTree(" + name + ")"); }
    void RenameFeedInTree(const std::string& o, const std::string& n) override {
        calls.push_back("RenameFeedInTree(" + o + "," + n + ")");
    }
    void SetUpTree() override { calls.push_back("SetUpTree()"); }
    void SelectCurrentTreeNode() override { calls.push_back("SelectCurrentTreeNode()"); }
    bool MixEditorOpen() const override { return mixEditorOpen; }
    bool endEntriesBeforeAdding() override {
        calls.push_back("endEntriesBeforeAdding()");
        return !entryRefused;
    }
    void SetUpFeeds(const std::string& name) override { calls.push_back("SetUpFeeds(" + name + ")"); }
    void SetUpMixFeedsList(const std::string& mix) override { calls.push_back("SetUpMixFeedsList(" + mix + ")"); }
    void OpenMixEditor() override {
        calls.push_back("OpenMixEditor()");
        mixEditorOpen = true;
    }
    std::vector<std::string> calls;
    bool mixEditorOpen = false;
    bool entryRefused = false;
};

inline std::shared_ptr<FeedClass> makeFeed(const std::string& name, float cost = 100) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->Category = "Grass Forage";
    f->IntRefNum = "1-01-001";
    f->Cost = cost;
    f->DM = 90;
    f->CP = 12.3456f;
    f->P = 0.0123f;
    f->VitA = 5;
    f->CaBio = f->PBio = 1;
    return f;
}

// Two groups; feeds A, B; mix "Mix 1" with components "C (M)" and "D (M)". Group 1 feeds
// 1, 2, 3, 4 kg of them, group 2 10, 20, 30, 40.
inline void buildSimulation(Simulation& sim) {
    sim.MetricUnits = true;
    for (const char* g : {"Group 1", "Group 2"}) {
        auto group = std::make_shared<AnimalGroupClass>();
        group->Name = g;
        sim.AnimalGroupsCollection.add(group, g);
    }
    for (const char* n : {"A", "B"}) sim.addFeed(makeFeed(n));
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Mix 1";
    for (const char* n : {"C (M)", "D (M)"}) {
        auto f = makeFeed(n);
        f->MixFeed = true;
        f->MixName = "Mix 1";
        sim.addFeed(f);
        mix->MixFeeds.add(f, n);
    }
    mix->NumMixFds = 2;
    sim.MixesCollection.add(mix, "Mix 1");
    float k = 1;
    for (auto& q : sim.AnimalGroupsCollection.item(1)->QtyFed) q = k++;
    k = 10;
    for (auto& q : sim.AnimalGroupsCollection.item(2)->QtyFed) q = k, k += 10;
    sim.CurrentFeedName = "A";
}

// The keys of a ration, in order.
inline std::vector<std::string> rationKeys(const AnimalGroupClass& g) {
    std::vector<std::string> out;
    for (int i = 1; i <= g.QtyFed.count(); ++i) out.push_back(g.QtyFed.keyAt(i));
    return out;
}
inline std::vector<std::string> feedKeys(const Simulation& sim) {
    std::vector<std::string> out;
    for (const auto& f : sim.FeedsCollection) out.push_back(f->FeedName);
    return out;
}

class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("vesk_editors_" + std::to_string(std::random_device{}()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        feeddb::testing::forgetLocksBelow(path_);
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// A library file holding the feeds given (category, name pairs built with makeFeed).
inline void writeLibrary(const std::filesystem::path& file, const std::vector<FeedClass>& feeds) {
    feeddb::FeedLibrary lib;
    ASSERT_TRUE(lib.create(file)) << lib.error().description;
    ASSERT_TRUE(lib.insertFeeds(feeds)) << lib.error().description;
}

// Runs work in a child process of an ordinary account, as a user runs the program: "nobody" when
// the tests run as the superuser (who writes anywhere), else this account. Gives back the text
// work returned.
inline std::string runAsOrdinaryAccount(const std::function<std::string()>& work) {
    const bool superuser = geteuid() == 0;
    int said[2];
    EXPECT_EQ(pipe(said), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(said[0]);
        if (superuser && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
        const std::string out = work();
        _exit(write(said[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 2);
    }
    close(said[1]);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(n));
    close(said[0]);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return all;
}

// Runs work as runAsOrdinaryAccount does, by an account that may not write in locked: this
// account finds locked made read-only for the while.
inline std::string runUnableToWrite(const std::filesystem::path& locked, const std::function<std::string()>& work) {
    namespace fs = std::filesystem;
    const bool superuser = geteuid() == 0;
    if (!superuser) fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string all = runAsOrdinaryAccount(work);
    if (!superuser) fs::permissions(locked, fs::perms::owner_all);
    return all;
}

}  // namespace vesk::editors::testing
