// Mixes made from and taken back into the ration, and the group's Min/Vit feed.

#include "basic/NumberText.h"
#include "editors/FeedsGrid.h"
#include "editors/GroupRules.h"
#include "editors/GroupsScreen.h"
#include "grid/EntryRefusals.h"
#include "model/GroupOutput.h"
#include "simulation/Defaults.h"
#include "simulation/Helpers.h"

namespace vesk::editors {

namespace {

// A mix component takes over the feed's identity, price and composition; the fermentation
// values and the fields feed files do not keep start at 0.
void copyComposition(const FeedClass& from, FeedClass& to) {
    const std::string name = to.FeedName;
    to = from;
    to.FeedName = name;
    to.MixFeed = false;
    to.MixName.clear();
    to.MixPercent = to.MixAFPercent = 0;
    for (float FeedClass::*f : {&FeedClass::Starch_DM, &FeedClass::Sugar, &FeedClass::Lactic, &FeedClass::Acetic,
                                &FeedClass::Propionic, &FeedClass::Butyric, &FeedClass::IsoButyric, &FeedClass::TDN,
                                &FeedClass::NEm, &FeedClass::NEg, &FeedClass::MEng, &FeedClass::DIP, &FeedClass::CHO_C,
                                &FeedClass::Protein_C, &FeedClass::ID_CHO_C, &FeedClass::ID_Protein_C})
        to.*f = 0;
}

bool readsAsNumber(const std::string& text, const ProgramSettings& settings) {
    double v = 0;
    return grid::readTypedNumber(text, settings.europe(), v) == grid::TypedNumber::Number;
}

// The seventeen minerals and vitamins of a feed, in the order of the model's mineral results.
std::array<float FeedClass::*, 17> kMineralFields = {&FeedClass::Ca, &FeedClass::P,  &FeedClass::Mg, &FeedClass::K,
                                                     &FeedClass::Na, &FeedClass::Cl, &FeedClass::s,  &FeedClass::Co,
                                                     &FeedClass::Cu, &FeedClass::i,  &FeedClass::Fe, &FeedClass::Mn,
                                                     &FeedClass::Se, &FeedClass::Zn, &FeedClass::VitA,
                                                     &FeedClass::VitD, &FeedClass::VitE};
std::array<float FeedClass::*, 17> kBioFields = {
    &FeedClass::CaBio, &FeedClass::PBio,  &FeedClass::MgBio, &FeedClass::KBio,    &FeedClass::NaBio, &FeedClass::ClBio,
    &FeedClass::SBio,  &FeedClass::CoBio, &FeedClass::CuBio, &FeedClass::IBio,    &FeedClass::FeBio, &FeedClass::MnBio,
    &FeedClass::SeBio, &FeedClass::ZnBio, &FeedClass::VitABio, &FeedClass::VitDBio, &FeedClass::VitEBio};
constexpr std::array<float, 17> kDairyBio = {0.6f, 0.7f, 0.16f, 0.9f, 0.9f, 0.9f, 1, 1,  0.4f,
                                             0.85f, 1,   0.0075f, 1,  0.15f, 1,    1, 1};
constexpr std::array<const char*, 17> kNutrientNames = {
    "Calcium", "Phosphorus", "Magnesium", "Potassium", "Sodium", "Chlorine",  "Sulfur",    "Cobolt",   "Copper",
    "Iodine",  "Iron",       "Manganese", "Selenium",  "Zinc",   "Vitamin-A", "Vitamin-D", "Vitamin-E"};

}  // namespace

void GroupsScreen::alignAllRations() {
    for (const auto& g : ctx_.simulation.AnimalGroupsCollection) ctx_.simulation.alignRation(*g);
}

void GroupsScreen::endMixSelection(bool clearHighlights) {
    cmdCreateMixCaption = "Define Mix";
    cmdDecomposeMixVisible = true;
    DefiningMix = false;
    if (clearHighlights) {
        const int F = feedRows();
        for (int r = 1; r <= F && r < grid.rows(); ++r) grid.setHighlighted(r, false);
    }
}

void GroupsScreen::grdRation_MouseUp(int row, int col, bool leftButton) {
    if (!leftButton || col != 0) return;
    grdRation_SelectRow(row, true);
}

void GroupsScreen::grdRation_SelectRow(int row, bool toggle) {
    const int F = feedRows(), M = mixRows();
    if (row < 0 || row >= grid.rows()) return;
    auto hl = grid.highlighted(row);
    if (hl && !toggle) return;  // already chosen
    if (DefiningMix) {
        if (row >= 1 && row <= F) grid.setHighlighted(row, !hl);
    } else if (DecomposingMix) {
        if (row >= F + 1 && row <= F + M) {
            if (hl) {
                grid.setHighlighted(row, false);
                MixRowHighlighted = false;
            } else if (!MixRowHighlighted) {
                grid.setHighlighted(row, true);
                MixRowHighlighted = true;
            }
        }
    }
}

void GroupsScreen::cmdCreateMix_Click() {
    Simulation& sim = ctx_.simulation;
    auto& prompts = ctx_.prompts;
    if (!DefiningMix) {
        prompts.messageBox("Highlight the feeds you wish to comprise your mix, then click this button again.",
                           "Define New Mix", ui::Buttons::OK, ui::Icon::Information);
        DefiningMix = true;
        cmdCreateMixCaption = "Create Mix";
        cmdDecomposeMixVisible = false;
        return;
    }
    AnimalGroupClass* g = current();
    const int F = feedRows();
    std::vector<int> rows;
    for (int r = 1; r <= F && r < grid.rows(); ++r)
        if (grid.highlighted(r)) rows.push_back(r);
    if (rows.empty() || g == nullptr) {
        prompts.messageBox("No feeds were selected to comprise the mix.", "No Feeds Selected", ui::Buttons::OK,
                           ui::Icon::Information);
        endMixSelection(false);
        return;
    }
    RetrieveRation(*g);
    std::string name;
    for (;;) {
        const auto answer = prompts.inputBox("Enter the name of the mix you wish to create.", "Define New Mix");
        if (!answer || answer->empty()) {
            endMixSelection(true);
            return;
        }
        if (readsAsNumber(*answer, ctx_.settings)) {
            prompts.messageBox("A mix name must have at least one non-numeric character.", "Invalid Mix Name",
                               ui::Buttons::OK, ui::Icon::Information);
            continue;
        }
        name = *answer;
        break;
    }
    name = General::CreateUniqueMixName(sim, name, name);

    for (int r : rows) {
        const std::string& feedName = grid.text(r, 0);
        for (const auto& mix : sim.MixesCollection) {
            for (const auto& c : mix->MixFeeds) {
                const std::string base = withoutMixSuffix(c->FeedName);
                if (base == feedName) {
                    prompts.messageBox("'" + feedName + "' is already in '" + mix->MixName + "'",
                                       "Create Mix Canceled", ui::Buttons::OK, ui::Icon::Critical);
                    endMixSelection(true);
                    return;
                }
            }
        }
    }

    const float unit = sim.MetricUnits ? 1.0f : static_cast<float>(kKgPerLb);
    struct Part {
        std::shared_ptr<FeedClass> feed;
        float d, a;
    };
    std::vector<Part> parts;
    float D = 0, A = 0;
    for (int r : rows) {
        auto* slot = sim.FeedsCollection.find(grid.text(r, 0));
        if (slot == nullptr) continue;
        const auto& feed = *slot;
        const float q = cellNumber(r, 1).value_or(0) * unit;
        float d, a;
        // A feed without dry matter counts 0 and is never divided by.
        if (sim.DryMatterBasis) {
            d = q;
            a = feed->DM > 0 ? static_cast<float>(d / (feed->DM / 100.0)) : 0.0f;
        } else {
            a = feed->DM > 0 ? q : 0.0f;
            d = static_cast<float>(a * feed->DM / 100.0);
        }
        parts.push_back({feed, d, a});
        D += d;
        A += a;
    }
    if (D == 0) {
        prompts.messageBox("The sum of the quantities fed of the mix feeds must be positive.", "Mix Feeds Total Zero",
                           ui::Buttons::OK, ui::Icon::Critical);
        endMixSelection(true);
        return;
    }
    auto mix = std::make_shared<MixClass>();
    mix->MixName = name;
    for (const Part& p : parts) {
        g->QtyFed.item(p.feed->FeedName) = 0;
        auto c = std::make_shared<FeedClass>();
        c->FeedName = name + " - " + p.feed->FeedName + " (M)";
        copyComposition(*p.feed, *c);
        c->MixName = name;
        c->MixFeed = true;
        c->MixPercent = p.d / D;
        c->MixAFPercent = A > 0 ? p.a / A : 0.0f;
        // Every group gets the component with 0, at its place among the feeds.
        sim.addFeed(c);
        g->QtyFed.item(c->FeedName) = p.d;
        mix->MixFeeds.add(c, c->FeedName);
        ++mix->NumMixFds;
    }
    mix->MixTotal = D;
    sim.MixesCollection.add(mix, name);
    sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
    alignAllRations();
    endMixSelection(true);
    FillRationInput(*g);
    if (ctx_.settings.TreeVisible) {
        ctx_.shell.SetUpTree();
        ctx_.shell.SelectCurrentTreeNode();
    }
}

void GroupsScreen::cmdDecomposeMix_Click() {
    Simulation& sim = ctx_.simulation;
    auto& prompts = ctx_.prompts;
    const int F = feedRows(), M = mixRows();
    if (M == 0) {
        prompts.messageBox("There are no mixes in this ration to decompose.", "No Mixes To Decompose",
                           ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    if (!DecomposingMix) {
        prompts.messageBox("Highlight the mix you wish to decompose, then click this button again.", "Decompose Mix",
                           ui::Buttons::OK, ui::Icon::Information);
        DecomposingMix = true;
        MixRowHighlighted = false;
        cmdCreateMixVisible = false;
        return;
    }
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    RetrieveRation(*g);
    std::shared_ptr<MixClass> mix;
    for (int r = F + 1; r <= F + M && r < grid.rows(); ++r) {
        if (!grid.highlighted(r)) continue;
        if (auto* slot = sim.MixesCollection.find(grid.text(r, 0))) mix = *slot;
        break;
    }
    if (!mix) {
        prompts.messageBox("No mix was selected.  Mix decomposition operation cancelled.", "No Mix Selected",
                           ui::Buttons::OK, ui::Icon::Information);
        cmdCreateMixVisible = true;
        DecomposingMix = false;
        return;
    }
    // The restored feeds follow the last ordinary feed; with none they go to the front.
    std::string P = F >= 1 ? sim.FeedsCollection.item(F)->FeedName : "";
    const std::string prefix = mix->MixName + " - ";
    for (const auto& c : mix->MixFeeds) {
        const std::string cname = c->FeedName;
        std::string B = withoutMixSuffix(cname);
        if (B.find(prefix) != std::string::npos) B = B.substr(prefix.size());
        FeedClass* existing = sim.findFeed(B);
        if (existing != nullptr && !existing->MixFeed) {
            // Merge into the ordinary feed of that name (letter case as the collection compares).
            for (const auto& grp : sim.AnimalGroupsCollection) {
                const float moved = grp->QtyFed.contains(cname) ? grp->QtyFed.item(cname) : 0.0f;
                if (grp->QtyFed.contains(cname)) grp->QtyFed.remove(cname);
                if (float* q = grp->QtyFed.find(existing->FeedName)) *q += moved;
            }
            sim.FeedsCollection.remove(cname);
            sim.CurrentFeedName = sim.FeedsCollection.empty() ? "" : sim.FeedsCollection.item(1)->FeedName;
        } else {
            for (const auto& grp : sim.AnimalGroupsCollection) {
                const float moved = grp->QtyFed.contains(cname) ? grp->QtyFed.item(cname) : 0.0f;
                if (grp->QtyFed.contains(cname)) grp->QtyFed.remove(cname);
                grp->QtyFed.add(moved, B);
            }
            sim.FeedsCollection.remove(cname);
            c->FeedName = B;
            c->MixFeed = false;
            if (P.empty())
                sim.FeedsCollection.empty() ? sim.FeedsCollection.add(c, B) : sim.FeedsCollection.addBefore(c, B, 1);
            else
                sim.FeedsCollection.addAfter(c, B, P);
            P = B;
            sim.CurrentFeedName = B;
        }
    }
    sim.MixesCollection.remove(mix->MixName);
    sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
    // Every ration back in the feeds' order.
    alignAllRations();
    DecomposingMix = false;
    cmdCreateMixVisible = true;
    for (int r = F + 1; r <= F + M && r < grid.rows(); ++r) grid.setHighlighted(r, false);
    FillInputs(*g);
    if (ctx_.settings.TreeVisible) {
        ctx_.shell.SetUpTree();
        ctx_.shell.SelectCurrentTreeNode();
    }
}

// ---- Min/Vit feed ----

std::shared_ptr<FeedClass> GroupsScreen::makeMinVitFeed(const std::string& name, const std::array<float, 17>& conc,
                                                        const AnimalGroupClass& group, bool trial) const {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->Category = "Mineral";
    f->IntRefNum = "None";
    f->Conc = 100;
    f->DM = 100;
    f->Ash = 100;
    f->ID_CHO_A = 100;
    f->ID_Protein_A = 100;
    f->ID_Protein_B1 = 100;
    f->ID_Protein_B2 = 100;
    f->ID_CHO_B1 = 75;
    f->ID_CHO_B2 = 20;
    f->ID_Protein_B3 = 80;
    f->ID_Fat = 95;
    f->ID_Ash = 50;
    const bool dairy = trial && group.BreedType.find("Dairy") != std::string::npos;
    for (size_t i = 0; i < 17; ++i) {
        (*f).*kMineralFields[i] = conc[i];
        (*f).*kBioFields[i] = dairy ? kDairyBio[i] : 1.0f;
    }
    return f;
}

void GroupsScreen::removeFeedEverywhere(const std::string& name) {
    if (ctx_.simulation.FeedsCollection.contains(name)) ctx_.simulation.removeFeed(name);
}

void GroupsScreen::placeOrdinaryFeed(std::shared_ptr<FeedClass> feed, float amount) {
    const std::string name = feed->FeedName;
    ctx_.simulation.addFeed(std::move(feed));
    if (AnimalGroupClass* g = current()) g->QtyFed.item(name) = amount;
}

void GroupsScreen::cmdMinVit_Click() {
    Simulation& sim = ctx_.simulation;
    auto& prompts = ctx_.prompts;
    AnimalGroupClass* g = current();
    if (g == nullptr) return;
    const std::string name = sim.CurrentGroupName + " Min/Vit";

    // The grid is read while it still matches the feeds.
    GetTotals();
    RetrieveRation(*g);
    if (!ctx_.settings.RunCompOnChange && g->TotalDMFed != 0) runCurrent("frmGroups.RetrieveRation");

    // Cancel puts everything back as it was.
    const FeedCollection savedFeeds = sim.FeedsCollection;
    const std::string savedFeedName = sim.CurrentFeedName;
    const AnimalGroupClass savedGroup = *g;
    std::vector<std::pair<std::shared_ptr<AnimalGroupClass>, basic::KeyedCollection<float>>> savedRations;
    for (const auto& grp : sim.AnimalGroupsCollection) savedRations.emplace_back(grp, grp->QtyFed);
    const bool hadOld = sim.FeedsCollection.contains(name);

    if (hadOld) {
        removeFeedEverywhere(name);
        ctx_.shell.RemoveTreeNode(name);
    }
    const std::string unitWord = sim.MetricUnits ? "kg" : "lb";
    std::array<float, 17> conc{};
    float amount = 0;
    for (;;) {
        const auto answer = prompts.inputBox(
            "This will create a Min/Vit feed which will be used to balance the minerals and vitamins of the " +
                sim.CurrentGroupName + " ration.\r\n\r\nHow many " + unitWord +
                " of this feed do you intend to include in the ration?",
            "Create Min/Vit Feed");
        if (!answer || answer->empty()) {
            sim.FeedsCollection = savedFeeds;
            sim.CurrentFeedName = savedFeedName;
            for (auto& [grp, ration] : savedRations) grp->QtyFed = ration;
            *g = savedGroup;
            FillRationInput(*g);
            if (hadOld && ctx_.settings.TreeVisible) ctx_.shell.SetUpTree();
            return;
        }
        float number = 0;
        const grid::TypedNumber read = grid::readTypedSingle(*answer, ctx_.settings.europe(), number);
        if (read != grid::TypedNumber::Number) {
            const std::string why = read == grid::TypedNumber::TooLarge  ? "This value is too large.  Please try again."
                                    : grid::separatorFault(read) ? grid::separatorText(*answer, read)
                                                                 : "You entered a non-numeric value.  Please try again.";
            prompts.messageBox(why, "Invalid Entry", ui::Buttons::OK, ui::Icon::Critical);
            continue;
        }
        amount = number;
        if (!sim.MetricUnits) amount = static_cast<float>(amount * 0.45359290943563974);
        if (!(amount > 0)) {
            prompts.messageBox("This value must be greater than zero.  Please try again.", "Invalid Entry",
                               ui::Buttons::OK, ui::Icon::Critical);
            continue;
        }
        removeFeedEverywhere(name);
        placeOrdinaryFeed(makeMinVitFeed(name, {}, *g, true), amount);
        sim.CurrentFeedName = name;
        FillRationInput(*g);
        GetTotals();
        RetrieveRation(*g);
        if (!ctx_.settings.RunCompOnChange && g->TotalDMFed != 0) runCurrent("frmGroups.RetrieveRation");

        bool possible = true;
        for (size_t i = 0; i < 17; ++i) {
            const auto& excess = g->MinExcess_x;
            const float e = excess.inBounds(static_cast<int>(i)) ? excess[static_cast<int>(i)] : 0.0f;
            float c = 0;
            if (e < 0) {
                c = i <= 6 ? static_cast<float>((-e * 100.0) / (amount * 1000.0)) : static_cast<float>(-e / amount);
                if ((i <= 6 && c > 100) || (i > 6 && c > 1000000)) {
                    prompts.messageBox(std::string("It is impossible to balance for ") + kNutrientNames[i] +
                                           " with this amount.\r\n\r\nPlease increase this amount and try again.",
                                       "Invalid Feed Amount", ui::Buttons::OK, ui::Icon::Critical);
                    possible = false;
                    break;
                }
            }
            conc[i] = c;
        }
        if (possible) break;
    }
    removeFeedEverywhere(name);
    placeOrdinaryFeed(makeMinVitFeed(name, conc, *g, false), amount);
    sim.CurrentFeedName = name;
    ctx_.shell.AddFeedToTree(name);
    FillRationInput(*g);
    if (ctx_.settings.TreeVisible) {
        ctx_.shell.SetUpTree();
        ctx_.shell.SelectCurrentTreeNode();
    }
}

}  // namespace vesk::editors
