#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/BoundedArray.h"
#include "model/ResultCatalogue.h"

namespace vesk {

// A read-only view of a published array with its bounds.
struct ResultArrayView {
    int lbound = 0;
    int ubound = -1;
    const float* data = nullptr;

    int size() const { return ubound - lbound + 1; }
    float operator[](int index) const;  // error 9 outside the bounds
};

// The results of one model run: an ordered collection of typed values under the catalogue's keys,
// matched without regard to letter case. Each key is added once per run; adding it again is an
// engine fault (error 457). Each entry keeps its own copy of the value.
class ModelResults {
public:
    ModelResults();

    void clear();
    int count() const { return static_cast<int>(order_.size()); }

    // Adding, by key id (see catalogue) or by key text.
    void addSingle(int keyId, float value);
    void addArray(int keyId, const basic::BoundedArray<float>& value);
    void addLong(int keyId, int32_t value);
    void addBoolean(int keyId, bool value);
    void addText(int keyId, std::string value);
    void addSingle(std::string_view key, float value) { addSingle(idOf(key), value); }
    void addArray(std::string_view key, const basic::BoundedArray<float>& value) {
        addArray(idOf(key), value);
    }
    void addLong(std::string_view key, int32_t value) { addLong(idOf(key), value); }
    void addBoolean(std::string_view key, bool value) { addBoolean(idOf(key), value); }
    void addText(std::string_view key, std::string value) { addText(idOf(key), std::move(value)); }

    bool contains(std::string_view key) const;
    bool containsId(int keyId) const { return keyId >= 0 && keyId < catalogue::kKeys && slot_[keyId] >= 0; }
    // The key of the entry at a 1-based position, as it was added.
    std::string_view keyAt(int index) const;
    int keyIdAt(int index) const;
    ResultKind kindAt(int index) const;

    // Reading; a key the run did not add is error 5, a value of another kind error 13.
    float single(std::string_view key) const { return singleById(requireId(key)); }
    ResultArrayView array(std::string_view key) const { return arrayById(requireId(key)); }
    int32_t longValue(std::string_view key) const { return longById(requireId(key)); }
    bool boolean(std::string_view key) const { return booleanById(requireId(key)); }
    const std::string& text(std::string_view key) const { return textById(requireId(key)); }

    float singleById(int keyId) const;
    ResultArrayView arrayById(int keyId) const;
    int32_t longById(int keyId) const;
    bool booleanById(int keyId) const;
    const std::string& textById(int keyId) const;

    // True when every Single and every array element is finite.
    bool allFinite() const;
    // The first key holding a value that is not finite, or empty.
    std::string_view firstNonFiniteKey() const;

private:
    struct Entry {
        ResultKind kind;
        float single;     // Single
        int32_t integer;  // Long, Boolean; Text: index into texts_
        int lower;        // arrays: bounds and place in pool_
        int count;
        uint32_t offset;
    };

    static int idOf(std::string_view key);
    int requireId(std::string_view key) const;
    Entry& newEntry(int keyId, ResultKind kind);
    const Entry& entryOf(int keyId, ResultKind kind) const;

    std::vector<int> order_;  // key ids in the order added
    std::vector<int> slot_;   // key id -> index into entries_, -1 when absent
    std::vector<Entry> entries_;
    std::vector<float> pool_;         // array elements of all entries
    std::vector<std::string> texts_;  // texts of the entries; kept between runs to reuse storage
    size_t textCount_ = 0;
    const catalogue::KeyInfo* keys_;  // the catalogue, by key id
};

}  // namespace vesk
