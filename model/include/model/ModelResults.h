#pragma once

#include <cstdint>
#include <cstring>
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

// The results of one model run, held by position: one slot per catalogue key at the key's id,
// array elements in one pool, all of it kept from run to run, so a run adds its results without
// looking up a name, allocating or making text (a text result is copied into storage the slot
// keeps). Keys are matched without regard to letter case where a caller names one. Each key is
// added once per run; adding it again is an engine fault (error 457). The order of adding is kept.
class ModelResults {
public:
    ModelResults();

    // Empties the collection for a new run (the storage stays).
    void clear();
    int count() const { return count_; }

    // Adding, by key id (see catalogue) or by key text.
    [[gnu::always_inline]] void addSingle(int keyId, float value) {
        Slot& e = newSlot(keyId, ResultKind::Single);
        e.single = value;
        if (!finiteBits(value)) [[unlikely]]
            noteNonFinite();
    }
    [[gnu::always_inline]] void addArray(int keyId, const basic::BoundedArray<float>& value) {
        Slot& e = newSlot(keyId, ResultKind::PerFeed);
        const size_t n = value.values().size();
        e.offset = static_cast<uint32_t>(poolUsed_);
        e.count = static_cast<int32_t>(n);
        e.lower = n == 0 ? 0 : value.lbound();
        if (poolUsed_ + n > pool_.size()) [[unlikely]]
            growPool(n);
        float* to = pool_.data() + poolUsed_;
        const float* from = value.values().data();
        poolUsed_ += n;
        // Copied as bits. A value is not finite when its exponent bits are all set; adding one to
        // the exponent then carries into the sign bit.
        uint32_t carries = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, from + i, sizeof bits);
            std::memcpy(to + i, &bits, sizeof bits);
            carries |= (bits & 0x7f800000u) + 0x00800000u;
        }
        if (carries & 0x80000000u) [[unlikely]]
            noteNonFinite();
    }
    void addLong(int keyId, int32_t value) { newSlot(keyId, ResultKind::Long).integer = value; }
    void addBoolean(int keyId, bool value) { newSlot(keyId, ResultKind::Boolean).integer = value ? -1 : 0; }
    void addText(int keyId, std::string_view value);
    void addSingle(std::string_view key, float value) { addSingle(idOf(key), value); }
    void addArray(std::string_view key, const basic::BoundedArray<float>& value) {
        addArray(idOf(key), value);
    }
    void addLong(std::string_view key, int32_t value) { addLong(idOf(key), value); }
    void addBoolean(std::string_view key, bool value) { addBoolean(idOf(key), value); }
    void addText(std::string_view key, std::string_view value) { addText(idOf(key), value); }

    bool contains(std::string_view key) const;
    bool containsId(int keyId) const {
        return keyId >= 0 && keyId < catalogue::kKeys && slots_[static_cast<size_t>(keyId)].run == run_;
    }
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

    float singleById(int keyId) const { return slotOf(keyId, ResultKind::Single).single; }
    ResultArrayView arrayById(int keyId) const {
        const Slot& e = slotOf(keyId, ResultKind::PerFeed);
        return {e.lower, e.lower + e.count - 1, pool_.data() + e.offset};
    }
    int32_t longById(int keyId) const { return slotOf(keyId, ResultKind::Long).integer; }
    bool booleanById(int keyId) const { return slotOf(keyId, ResultKind::Boolean).integer != 0; }
    const std::string& textById(int keyId) const { return texts_[slotOf(keyId, ResultKind::Text).offset]; }

    // True when every Single and every array element added is finite.
    bool allFinite() const { return firstNonFinite_ < 0; }
    // The first key, in the order added, holding a value that is not finite, or empty.
    std::string_view firstNonFiniteKey() const;

private:
    // One key's place. run tells whether the key was added in the present run.
    struct Slot {
        uint32_t run = 0;
        ResultKind kind = ResultKind::Single;  // the catalogue's
        float single = 0;
        int32_t integer = 0;  // Long, Boolean
        int32_t lower = 0;    // arrays: bounds
        int32_t count = 0;
        uint32_t offset = 0;  // arrays: first element in pool_; texts: the text's place in texts_
    };

    static bool isArrayKind(ResultKind k) {
        return k == ResultKind::PerFeed || k == ResultKind::CondScore || k == ResultKind::AminoAcid ||
               k == ResultKind::Function;
    }
    static bool kindFits(ResultKind stored, ResultKind asked) {
        return isArrayKind(asked) ? isArrayKind(stored) : stored == asked;
    }
    static bool finiteBits(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return (bits & 0x7f800000u) != 0x7f800000u;
    }
    static int idOf(std::string_view key);
    int requireId(std::string_view key) const;

    [[gnu::always_inline]] Slot& newSlot(int keyId, ResultKind kind) {
        if (keyId < 0 || keyId >= catalogue::kKeys) [[unlikely]]
            unknownKey();
        Slot& e = slots_[static_cast<size_t>(keyId)];
        if (e.run == run_ || !kindFits(e.kind, kind)) [[unlikely]]
            refuseAdding(keyId);
        e.run = run_;
        // Each key is added at most once a run, so the order always has room.
        order_[static_cast<size_t>(count_++)] = keyId;
        return e;
    }
    const Slot& slotOf(int keyId, ResultKind kind) const {
        if (!containsId(keyId)) [[unlikely]]
            notAdded(keyId);
        const Slot& e = slots_[static_cast<size_t>(keyId)];
        if (!kindFits(e.kind, kind)) [[unlikely]]
            wrongKind();
        return e;
    }
    void growPool(size_t n);
    void noteNonFinite() {
        if (firstNonFinite_ < 0) firstNonFinite_ = count() - 1;
    }
    [[noreturn]] static void unknownKey();
    [[noreturn]] void refuseAdding(int keyId) const;
    [[noreturn]] static void notAdded(int keyId);
    [[noreturn]] static void wrongKind();

    std::vector<Slot> slots_;  // by key id
    std::vector<float> pool_;  // array elements; the run's arrays from 0 to poolUsed_
    size_t poolUsed_ = 0;
    std::vector<std::string> texts_;  // one per text key
    std::vector<int> order_;          // key ids in the order added, the first count_ of them
    int count_ = 0;
    uint32_t run_ = 1;
    int firstNonFinite_ = -1;  // position in order_, or -1
};

}  // namespace vesk
