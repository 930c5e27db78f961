#include <benchmark/benchmark.h>

#include <filesystem>

#include "editors/AddFeedsPresenter.h"
#include "editors/FeedScreensHost.h"
#include "editors/FeedTemplates.h"
#include "feeddb/FeedLibrary.h"
#include "ui/ScriptedPrompts.h"

using namespace vesk;
using namespace vesk::editors;

namespace {

class QuietHost : public FeedScreensHost {
public:
    void AddFeedToTree(const std::string&) override {}
    void RenameFeedInTree(const std::string&, const std::string&) override {}
    void SetUpTree() override {}
    void SelectCurrentTreeNode() override {}
    bool MixEditorOpen() const override { return false; }
    bool endEntriesBeforeAdding() override { return true; }
    void SetUpFeeds(const std::string&) override {}
    void SetUpMixFeedsList(const std::string&) override {}
    void OpenMixEditor() override {}
};

// Opens a library of 2,000 feeds and fills the eight category lists, as the Add Feeds dialog does.
void BM_OpenLibraryAndFillCategoryLists(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "vesk_feedlib_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ProgramSettings settings;
    applyStandardSettings(settings, folder.string());
    settings.FeedLibraries[0].LibraryFilePath = folder.string();
    {
        std::vector<FeedClass> feeds;
        for (int k = 0; k < 2000; ++k) {
            FeedClass f = CreateFeedTemplate(kTemplateCategories[static_cast<size_t>(k) % kTemplateCategories.size()]);
            f.FeedName = "Feed " + std::to_string(2000 - k);
            feeds.push_back(f);
        }
        feeddb::FeedLibrary lib;
        lib.create(folder / settings.FeedLibraries[0].LibraryFileName);
        lib.insertFeeds(feeds);
    }
    Simulation sim;
    ui::ScriptedPrompts prompts;
    QuietHost host;
    for (auto _ : state) {
        AddFeedsPresenter dialog(sim, settings, prompts, host);
        dialog.load();
        benchmark::DoNotOptimize(dialog.categoryList(0).size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenLibraryAndFillCategoryLists)->Unit(benchmark::kMillisecond);

}  // namespace
