#include "editors/FeedTemplates.h"

#include "feeddb/BaseLibraries.h"
#include "simulation/Defaults.h"
#include "simulation/ProgramSettings.h"

namespace vesk::editors {

namespace {

// One category's composition, DM to VitD in the template's order.
struct Template {
    const char* category;
    float DM, NDF, Lignin, CP, SolP, NPN, NDFIP, ADFIP, Starch, Fat, Ash, eNDF, CHO_A, CHO_B1, CHO_B2, Protein_B1,
        Protein_B2, Protein_B3, Met, Lys, Arg, Thr, Leu, Ile, Valine, His, Phe, Trp, Ca, P, Mg, Cl, K, Na, S, Co,
        Cu, I, Fe, Mn, Se, Zn, VitA, VitD;
};

constexpr Template kTemplates[] = {
    {"Grass Forage", 88, 65, 11.11f, 10.5f, 25, 96, 31, 6.5f, 44, 2.3f, 9, 98, 250, 30, 8, 135, 11, 0.09f, 0.67f,
     2.83f, 2.83f, 2.83f, 5.49f, 2.83f, 3.83f, 1, 3.5f, 4.5f, 0.26f, 0.22f, 0.12f, 0, 1.85f, 0.01f, 0, 0, 10.4f, 0,
     80, 73, 0, 24, 15, 1},
    {"Legume Forage", 91, 36, 14.72f, 23.4f, 30, 28, 15, 10, 64, 3.2f, 10, 92, 250, 30, 5.5f, 150, 9, 1.25f, 0.73f,
     6.02f, 6.39f, 5, 9.26f, 6.01f, 7.14f, 2.62f, 6.32f, 1.84f, 1.5f, 0.33f, 0.21f, 0.34f, 2.51f, 0.12f, 0.54f,
     0.285f, 11.4f, 0, 240, 47.1f, 0.55f, 37.4f, 80, 0},
    {"Grain Type Forage", 33, 45, 8, 9.2f, 53, 100, 16, 7, 100, 3.1f, 4, 81, 275, 35, 6, 300, 15, 0.25f, 0.8f, 2.13f,
     1.87f, 2.13f, 6.4f, 2.4f, 3.2f, 1.07f, 2.94f, 0.11f, 0.31f, 0.27f, 0.22f, 0.18f, 1.22f, 0.03f, 0.12f, 0.097f,
     9.2f, 0, 180, 41.1f, 0, 21.2f, 58.1f, 0},
    {"Energy Concentrate", 88, 9, 2.22f, 9.8f, 11, 73, 15, 5, 98.5f, 4.3f, 1.6f, 5, 200, 25, 5, 135, 7, 0.1f, 1.12f,
     1.65f, 1.82f, 2.8f, 10.73f, 2.69f, 3.75f, 2.06f, 3.65f, 0.37f, 0.03f, 0.31f, 0.11f, 0.06f, 0.33f, 0.01f, 0.14f,
     0.429f, 4.8f, 0, 30, 6.4f, 0, 0, 0, 0},
    {"Protein Concentrate", 90, 7.79f, 2.5f, 54, 20, 55, 5, 2, 90, 1.1f, 6.7f, 23, 300, 25, 6, 230, 11, 0.2f, 0.83f,
     6.08f, 7.69f, 3.03f, 6.13f, 4.25f, 3.79f, 2.27f, 3.88f, 1.64f, 0.29f, 0.71f, 0.33f, 0.08f, 2.36f, 0.01f, 0.48f,
     0.12f, 22.5f, 0.12f, 145, 41, 0.22f, 63, 0, 0},
    {"Mineral", 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

bool isForageCategory(std::string_view c) {
    return c == "Grass Forage" || c == "Legume Forage" || c == "Grain Type Forage";
}

}  // namespace

FeedClass CreateFeedTemplate(std::string_view category) {
    const Template* t = &kTemplates[0];
    for (const auto& candidate : kTemplates)
        if (category == candidate.category) t = &candidate;
    FeedClass f;
    f.ReadOnly = false;
    f.FeedName = std::string("Default ") + t->category;
    f.Category = t->category;
    f.IntRefNum = "None";
    f.Cost = 0;
    f.Conc = isForageCategory(t->category) ? 0 : 100;
    f.Forage = isForageCategory(t->category) ? 100 : 0;
    f.DM = t->DM, f.NDF = t->NDF, f.Lignin = t->Lignin, f.CP = t->CP, f.SolP = t->SolP, f.NPN = t->NPN;
    f.NDFIP = t->NDFIP, f.ADFIP = t->ADFIP, f.Starch = t->Starch, f.Fat = t->Fat, f.Ash = t->Ash, f.eNDF = t->eNDF;
    f.CHO_A = t->CHO_A, f.CHO_B1 = t->CHO_B1, f.CHO_B2 = t->CHO_B2;
    f.Protein_B1 = t->Protein_B1, f.Protein_B2 = t->Protein_B2, f.Protein_B3 = t->Protein_B3;
    f.Met = t->Met, f.Lys = t->Lys, f.Arg = t->Arg, f.Thr = t->Thr, f.Leu = t->Leu, f.Ile = t->Ile;
    f.Valine = t->Valine, f.His = t->His, f.Phe = t->Phe, f.Trp = t->Trp;
    f.Ca = t->Ca, f.P = t->P, f.Mg = t->Mg, f.Cl = t->Cl, f.K = t->K, f.Na = t->Na, f.s = t->S;
    f.Co = t->Co, f.Cu = t->Cu, f.i = t->I, f.Fe = t->Fe, f.Mn = t->Mn, f.Se = t->Se, f.Zn = t->Zn;
    f.VitA = t->VitA, f.VitD = t->VitD;
    f.Protein_A = 100000;
    f.ID_CHO_A = 100, f.ID_CHO_B1 = 75, f.ID_CHO_B2 = 20;
    f.ID_Protein_A = 100, f.ID_Protein_B1 = 100, f.ID_Protein_B2 = 100, f.ID_Protein_B3 = 80;
    f.ID_Fat = 95, f.ID_Ash = 50;
    f.VitE = 0;
    f.CaBio = f.PBio = f.MgBio = f.ClBio = f.KBio = f.NaBio = f.SBio = f.CoBio = f.CuBio = f.IBio = f.FeBio =
        f.MnBio = f.SeBio = f.ZnBio = f.VitABio = f.VitDBio = f.VitEBio = 1;
    return f;
}

std::string CreateUniqueFeedName(const FeedCollection& feeds, const std::string& original) {
    std::string name = original;
    for (int n = 2; feeds.contains(name); ++n) name = original + " #" + std::to_string(n);
    return name;
}

std::string CreateFeed(Simulation& sim, std::string_view category) {
    auto feed = std::make_shared<FeedClass>(CreateFeedTemplate(category));
    feed->FeedName = CreateUniqueFeedName(sim.FeedsCollection, feed->FeedName);
    // addFeed puts an ordinary feed behind the last ordinary one and gives every ration a 0.
    sim.addFeed(feed);
    sim.CurrentFeedName = feed->FeedName;
    return feed->FeedName;
}

std::vector<FeedClass> standardLibraryFeeds() {
    Simulation scratch;
    General::DefaultFeed(scratch);
    std::vector<FeedClass> feeds{*scratch.CurrentFeed};
    for (const char* category : kTemplateCategories) feeds.push_back(CreateFeedTemplate(category));
    return feeds;
}

bool EnsureBaseFeedLibraries(const std::string& documentsFolder, ui::Prompts& prompts,
                             const feeddb::LibraryLog& log, const std::filesystem::path& lockHome) {
    const auto rows = standardFeedLibraries(documentsFolder);
    std::string told;
    const auto tell = [&](const std::string& text) { told += (told.empty() ? "" : "\r\n\r\n") + text; };
    const auto wait = [&prompts](const feeddb::FolderWait& w) {
        return prompts.waitNotice(w.text, "Feed Libraries", w.descriptor, w.over);
    };
    feeddb::LibraryError error;
    const bool made = feeddb::ensureBaseLibraries(rows.front().LibraryFilePath, standardLibraryFeeds(), error,
                                                  log, tell, wait, lockHome);
    if (!made) tell(error.description);
    if (!told.empty()) prompts.messageBox(told, "Feed Libraries", ui::Buttons::OK, ui::Icon::Exclamation);
    return made;
}

}  // namespace vesk::editors
