#include "model/ResultCatalogue.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "basic/TextCase.h"

namespace vesk::catalogue {
namespace {

struct Row {
    std::string_view key;
    ResultKind kind;
    ResultLevel level;
    ResultPublisher publisher;
    bool again;
    bool mineralBlock;
};

constexpr Row kRows[] = {
#define VESK_RESULT(key, name, field, kind, level, publisher) \
    {key, ResultKind::kind, ResultLevel::level, ResultPublisher::publisher, false, false},
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher) \
    {key, ResultKind::kind, ResultLevel::level, ResultPublisher::publisher, true, false},
#define VESK_RESULT_MINERALS(publisher) \
    {{}, ResultKind::Single, ResultLevel::Both, ResultPublisher::publisher, false, true},
#include "simulation/GroupResultFields.def"
};

constexpr std::string_view kNutrientNames[] = {
#define VESK_MINERAL_NUTRIENT(index, name) name,
#include "simulation/GroupResultFields.def"
};

constexpr std::string_view kItemNames[] = {
#define VESK_MINERAL_ITEM(index, item, member, field, kind) item,
#include "simulation/GroupResultFields.def"
};

constexpr ResultKind kItemKinds[] = {
#define VESK_MINERAL_ITEM(index, item, member, field, kind) ResultKind::kind,
#include "simulation/GroupResultFields.def"
};

static_assert(std::size(kNutrientNames) == static_cast<size_t>(catalogue::kNutrients));
static_assert(std::size(kItemNames) == kMineralItems);

// Built once on first use and never changed afterwards.
struct Tables {
    std::vector<std::string> mineralKeys;  // "Ca.Units" ...
    std::vector<KeyInfo> keys;             // by id
    std::vector<Publication> publications;
    std::unordered_map<std::string, int> byFoldedKey;
    std::unordered_map<std::string_view, int> byExactKey;  // the common case, without folding
    std::vector<std::span<const Publication>> byPublisher;
    std::vector<int> levelKeys[2];  // [0] Level 2, [1] Level 1

    Tables() {
        mineralKeys.reserve(kMineralKeys);
        for (auto n : kNutrientNames)
            for (auto item : kItemNames) mineralKeys.push_back(std::string(n) + std::string(item));
        keys.reserve(kKeys);
        for (const Row& r : kRows) {
            if (r.mineralBlock) {
                for (int m = 0; m < kMineralKeys; ++m)
                    publications.push_back({kNamedKeys + m, ResultLevel::Both, r.publisher});
                continue;
            }
            int id;
            auto folded = basic::foldCase(r.key);
            if (r.again) {
                id = byFoldedKey.at(folded);
            } else {
                id = static_cast<int>(keys.size());
                keys.push_back({r.key, r.kind});
                byFoldedKey.emplace(std::move(folded), id);
            }
            publications.push_back({id, r.level, r.publisher});
        }
        for (int m = 0; m < kMineralKeys; ++m) {
            keys.push_back({mineralKeys[static_cast<size_t>(m)], kItemKinds[m % kMineralItems]});
            byFoldedKey.emplace(basic::foldCase(mineralKeys[static_cast<size_t>(m)]), kNamedKeys + m);
        }
        for (const auto& p : publications)
            for (int one = 0; one < 2; ++one)
                if (publishedAt(p.level, one == 1)) levelKeys[one].push_back(p.keyId);
        for (size_t id = 0; id < keys.size(); ++id) byExactKey.emplace(keys[id].key, static_cast<int>(id));
        size_t begin = 0;
        for (size_t n = 0; n <= publications.size(); ++n) {
            if (n == publications.size() || publications[n].publisher != publications[begin].publisher) {
                const auto p = static_cast<size_t>(publications[begin].publisher);
                if (byPublisher.size() <= p) byPublisher.resize(p + 1);
                // Each procedure publishes in one block.
                if (!byPublisher[p].empty()) throw std::logic_error("result catalogue: publisher split");
                byPublisher[p] = std::span<const Publication>(publications).subspan(begin, n - begin);
                begin = n;
            }
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

const KeyInfo& keyInfo(int id) {
    return tables().keys.at(static_cast<size_t>(id));
}

std::span<const KeyInfo> keyInfos() {
    return tables().keys;
}

int findKey(std::string_view key) {
    const Tables& t = tables();
    if (auto exact = t.byExactKey.find(key); exact != t.byExactKey.end()) return exact->second;
    const auto& map = t.byFoldedKey;
    auto it = map.find(basic::foldCase(key));
    return it == map.end() ? -1 : it->second;
}

std::span<const Publication> publications() {
    return tables().publications;
}

std::span<const int> keysAtLevel(bool levelOne) {
    return tables().levelKeys[levelOne ? 1 : 0];
}

std::span<const Publication> publicationsOf(ResultPublisher publisher) {
    return tables().byPublisher.at(static_cast<size_t>(publisher));
}

}  // namespace vesk::catalogue
