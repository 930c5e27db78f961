#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "feeddb/BaseLibraries.h"
#include "feeddb/LibraryError.h"
#include "simulation/FeedClass.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// The eight feed categories, in the order every list offers them.
inline constexpr std::array<const char*, 8> kFeedCategories = {
    "Grass Forage",        "Legume Forage",   "Grain Type Forage", "Energy Concentrate",
    "Protein Concentrate", "By-Product Feed", "Mineral",           "Commercial Feed"};

// The six categories a new feed can be made from, in the dialog's order.
inline constexpr std::array<const char*, 6> kTemplateCategories = {
    "Grass Forage", "Legume Forage", "Grain Type Forage", "Energy Concentrate", "Protein Concentrate", "Mineral"};

// The template composition of a category ("Default <category>"); an unknown category gives the
// Grass Forage template.
FeedClass CreateFeedTemplate(std::string_view category);

// The first of candidate, "<original> #2", "<original> #3", ... that no feed bears; names
// compare without regard to letter case, as the feeds collection does.
std::string CreateUniqueFeedName(const FeedCollection& feeds, const std::string& original);

// Adds a new feed of a category's template behind the last ordinary feed, with 0 in every
// ration, and makes it current. Returns its name.
std::string CreateFeed(Simulation& sim, std::string_view category);

// The feeds the standard library holds: the default feed and the six templates.
std::vector<FeedClass> standardLibraryFeeds();

// At start-up: makes the base library files that are missing or spoiled in
// <documents>/Kelmor/Vesk Files/Feed Libraries, the standard one holding standardLibraryFeeds();
// a spoiled one is set aside with a line for the log. What the user must hear of (a library set
// aside, a library path that is a folder, a library that could not be made) is said in one
// message. While another program holds the folder of libraries that must be mended, a notice says
// so and lets the user stop waiting. False when a library could not be made, or the folder could
// not be locked to mend them. lockHome: where the folder's lock is kept (empty: below the user's
// own home; tests give another).
bool EnsureBaseFeedLibraries(const std::string& documentsFolder, ui::Prompts& prompts,
                             const feeddb::LibraryLog& log = {}, const std::filesystem::path& lockHome = {});

}  // namespace vesk::editors
