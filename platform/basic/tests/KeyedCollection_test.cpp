#include "basic/KeyedCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ErrorNumber.h"

using vesk::basic::errorNumberOf;
using vesk::basic::KeyedCollection;
using vesk::basic::VbError;

namespace {

std::vector<std::string> keysOf(const KeyedCollection<int>& c) {
    std::vector<std::string> keys;
    for (int i = 1; i <= c.count(); ++i) keys.push_back(c.keyAt(i));
    return keys;
}

KeyedCollection<int> abc() {
    KeyedCollection<int> c;
    c.add(1, "Alfalfa");
    c.add(2, "Barley");
    c.add(3, "Corn");
    return c;
}

}  // namespace

TEST(KeyedCollection, KeepsOrderAndIsOneBased) {
    auto c = abc();
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1), 1);
    EXPECT_EQ(c.item(3), 3);
    EXPECT_EQ(c[2], 2);
    std::vector<int> seen(c.begin(), c.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(KeyedCollection, KeysMatchWithoutRegardToCase) {
    auto c = abc();
    EXPECT_EQ(c.item("barley"), 2);
    EXPECT_EQ(c["CORN"], 3);
    EXPECT_EQ(c.indexOf("aLFALFA"), 1);
    EXPECT_EQ(c.indexOf("Oats"), 0);
    EXPECT_TRUE(c.contains("corn"));
    EXPECT_EQ(c.find("Oats"), nullptr);
    // The key keeps the spelling it was added with.
    EXPECT_EQ(c.keyAt(2), "Barley");
}

TEST(KeyedCollection, AccentedLettersFoldToo) {
    KeyedCollection<int> c;
    c.add(1, "Pâturage ÉTÉ");
    EXPECT_EQ(c.item("PÂTURAGE été"), 1);
    EXPECT_EQ(errorNumberOf([&] { c.add(2, "pÂturage Été"); }), 457);
}

TEST(KeyedCollection, DuplicateKeyIsRefusedAndChangesNothing) {
    auto c = abc();
    try {
        c.add(9, "BARLEY");
        FAIL() << "duplicate accepted";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 457);
        EXPECT_EQ(e.description(), "This key is already associated with an element of this collection");
    }
    EXPECT_EQ(errorNumberOf([&] { c.addBefore(9, "corn", 1); }), 457);
    EXPECT_EQ(keysOf(c), (std::vector<std::string>{"Alfalfa", "Barley", "Corn"}));
}

TEST(KeyedCollection, MissingMembersRaiseTheClassicErrors) {
    auto c = abc();
    struct Case {
        const char* what;
        std::function<void()> action;
        int number;
    };
    const std::vector<Case> cases = {
        {"item 0", [&] { c.item(0); }, 9},
        {"item past end", [&] { c.item(4); }, 9},
        {"unknown key", [&] { c.item("Oats"); }, 5},
        {"remove unknown key", [&] { c.remove("Oats"); }, 5},
        {"remove past end", [&] { c.remove(4); }, 9},
        {"before bad index", [&] { c.addBefore(4, "Oats", 4); }, 9},
        {"after unknown key", [&] { c.addAfter(4, "Oats", "Rye"); }, 5},
    };
    for (const auto& tc : cases) EXPECT_EQ(errorNumberOf(tc.action), tc.number) << tc.what;
    EXPECT_EQ(c.count(), 3);
}

TEST(KeyedCollection, InsertsBeforeAndAfterByIndexOrKey) {
    auto c = abc();
    c.addBefore(10, "Oats", 1);
    c.addAfter(11, "Rye", "barley");
    c.addBefore(12, "Soy", "CORN");
    c.addAfter(13, "Wheat", c.count());
    EXPECT_EQ(keysOf(c),
              (std::vector<std::string>{"Oats", "Alfalfa", "Barley", "Rye", "Soy", "Corn", "Wheat"}));
    // Lookups still find every member at its new position.
    for (int i = 1; i <= c.count(); ++i) EXPECT_EQ(c.indexOf(c.keyAt(i)), i) << c.keyAt(i);
    EXPECT_EQ(c.item("corn"), 3);
}

TEST(KeyedCollection, RemoveShiftsLaterMembersAndFreesTheKey) {
    auto c = abc();
    c.remove("alfalfa");
    EXPECT_EQ(c.item(1), 2);
    EXPECT_EQ(c.indexOf("Corn"), 2);
    c.add(7, "ALFALFA");
    EXPECT_EQ(c.indexOf("alfalfa"), 3);
    c.remove(1);
    EXPECT_EQ(keysOf(c), (std::vector<std::string>{"Corn", "ALFALFA"}));
    c.clear();
    EXPECT_TRUE(c.empty());
    EXPECT_FALSE(c.contains("corn"));
}

TEST(KeyedCollection, SharedRecordsAreTheSameObjectInEveryCollection) {
    struct Feed {
        float dm = 0;
    };
    KeyedCollection<std::shared_ptr<Feed>> feeds, mix;
    auto hay = std::make_shared<Feed>();
    feeds.add(hay, "Hay");
    mix.add(hay, "Hay");
    mix.item("hay")->dm = 88.5f;
    EXPECT_EQ(feeds.item("HAY")->dm, 88.5f);
}

TEST(KeyedCollection, PlainValuesAreCopiedWithTheCollection) {
    KeyedCollection<float> ration;
    ration.add(2.5f, "Hay");
    KeyedCollection<float> copy = ration;
    copy.item("Hay") = 4.0f;
    EXPECT_EQ(ration.item("Hay"), 2.5f);
    EXPECT_EQ(copy.item("hay"), 4.0f);
}

TEST(KeyedCollection, IteratorExposesTheKey) {
    auto c = abc();
    std::string joined;
    for (auto it = c.begin(); it != c.end(); ++it) joined += it.key() + "=" + std::to_string(*it) + ";";
    EXPECT_EQ(joined, "Alfalfa=1;Barley=2;Corn=3;");
}
