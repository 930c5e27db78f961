// The Create Feed dialog's choice: the category made is the last one chosen, and only Create
// Feed makes one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editors/CreateFeedChoice.h"

namespace vesk::editors {
namespace {

TEST(CreateFeedChoice, TheLastOptionChosenIsMadeOnlyByCreateFeed) {
    struct Case {
        const char* what;
        std::vector<int> chosen;
        bool created;
        std::optional<std::string> category;
    };
    const Case cases[] = {
        {"opened and created", {}, true, "Grass Forage"},
        {"one chosen", {4}, true, "Protein Concentrate"},
        {"moved on by the arrows", {0, 1, 2, 5}, true, "Mineral"},
        {"an option that is none of the six", {3, 6, -1}, true, "Energy Concentrate"},
        {"cancelled", {2}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateFeedChoice choice;
        EXPECT_EQ(choice.selected(), 0);
        for (int k : c.chosen) choice.choose(k);
        EXPECT_EQ(choice.category(), std::nullopt) << "nothing before the dialog ends";
        if (c.created) choice.create();
        EXPECT_EQ(choice.category(), c.category);
    }
}

}  // namespace
}  // namespace vesk::editors
