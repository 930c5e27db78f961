#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        newSlot(keyId, ResultKind::Single) = std::bit_cast<uint32_t>(value);
        if (!finiteBits(value)) [[unlikely]]
            noteNonFinite();
    }
    [[gnu::always_inline]] void addArray(int keyId, const basic::BoundedArray<float>& value) {
        uint32_t& place = newSlot(keyId, ResultKind::PerFeed);
        const size_t n = value.values().size();
        place = static_cast<uint32_t>(poolUsed_);
        if (poolUsed_ + kArrayHeader + n > pool_.size()) [[unlikely]]
            growPool(kArrayHeader + n);
        float* to = pool_.data() + poolUsed_;
        // The bounds go in front of the elements, as bits.
        to[0] = std::bit_cast<float>(n == 0 ? 0 : value.lbound());
        to[1] = std::bit_cast<float>(static_cast<int32_t>(n));
        to += kArrayHeader;
        const float* from = value.values().data();
        poolUsed_ += kArrayHeader + n;
        // Copied as bits. A value is not finite when its exponent bits are all set; adding one to
        // the exponent then carries into the sign bit.
        uint32_t carries = 0;
        size_t i = 0;
#if defined(__SSE2__)
        // Four at a time where the processor has the instructions.
        const __m128i exponent = _mm_set1_epi32(0x7f800000), one = _mm_set1_epi32(0x00800000);
        __m128i c = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), bits);
            c = _mm_or_si128(c, _mm_add_epi32(_mm_and_si128(bits, exponent), one));
        }
        carries = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(c))) != 0 ? 0x80000000u : 0u;
#endif
        for (; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, from + i, sizeof bits);
            std::memcpy(to + i, &bits, sizeof bits);
            carries |= (bits & 0x7f800000u) + 0x00800000u;
        }
        if (carries & 0x80000000u) [[unlikely]]
            noteNonFinite();
    }
    void addLong(int keyId, int32_t value) { newSlot(keyId, ResultKind::Long) = static_cast<uint32_t>(value); }
    void addBoolean(int keyId, bool value) { newSlot(keyId, ResultKind::Boolean) = value ? 1 : 0; }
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
        return keyId >= 0 && keyId < catalogue::kKeys && runs_[static_cast<size_t>(keyId)] == run_;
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

    float singleById(int keyId) const { return std::bit_cast<float>(slotOf(keyId, ResultKind::Single)); }
    ResultArrayView arrayById(int keyId) const {
        const float* at = pool_.data() + slotOf(keyId, ResultKind::PerFeed);
        const auto lower = std::bit_cast<int32_t>(at[0]);
        return {lower, lower + std::bit_cast<int32_t>(at[1]) - 1, at + kArrayHeader};
    }
    int32_t longById(int keyId) const { return static_cast<int32_t>(slotOf(keyId, ResultKind::Long)); }
    bool booleanById(int keyId) const { return slotOf(keyId, ResultKind::Boolean) != 0; }
    const std::string& textById(int keyId) const { return texts_[slotOf(keyId, ResultKind::Text)]; }

    // True when every Single and every array element added is finite.
    bool allFinite() const { return firstNonFinite_ < 0; }
    // The first key, in the order added, holding a value that is not finite, or empty.
    std::string_view firstNonFiniteKey() const;

private:
    // Array elements follow their lower bound and count in pool_.
    static constexpr size_t kArrayHeader = 2;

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

    // A key's value, kept as bits: a Single, a Long, a Boolean (1 or 0), an array's place in
    // pool_, or a text's place in texts_.
    [[gnu::always_inline]] uint32_t& newSlot(int keyId, ResultKind kind) {
        if (keyId < 0 || keyId >= catalogue::kKeys) [[unlikely]]
            unknownKey();
        const auto id = static_cast<size_t>(keyId);
        if (runs_[id] == run_ || !kindFits(kinds_[id], kind)) [[unlikely]]
            refuseAdding(keyId);
        runs_[id] = run_;
        // Each key is added at most once a run, so the order always has room.
        order_[static_cast<size_t>(count_++)] = keyId;
        return values_[id];
    }
    uint32_t slotOf(int keyId, ResultKind kind) const {
        if (!containsId(keyId)) [[unlikely]]
            notAdded(keyId);
        const auto id = static_cast<size_t>(keyId);
        if (!kindFits(kinds_[id], kind)) [[unlikely]]
            wrongKind();
        return values_[id];
    }
    void growPool(size_t n);
    void noteNonFinite() {
        if (firstNonFinite_ < 0) firstNonFinite_ = count() - 1;
    }
    [[noreturn]] static void unknownKey();
    [[noreturn]] void refuseAdding(int keyId) const;
    [[noreturn]] static void notAdded(int keyId);
    [[noreturn]] static void wrongKind();

    // By key id, each in its own dense table so that a run touches little memory.
    std::vector<uint32_t> runs_;     // the run that added the key
    std::vector<uint32_t> values_;   // see newSlot
    std::vector<ResultKind> kinds_;  // the catalogue's
    std::vector<float> pool_;        // arrays; the run's from 0 to poolUsed_
    size_t poolUsed_ = 0;
    std::vector<std::string> texts_;  // one per text key
    std::vector<int> order_;          // key ids in the order added, the first count_ of them
    int count_ = 0;
    uint32_t run_ = 1;
    int firstNonFinite_ = -1;  // position in order_, or -1
};

}  // namespace vesk
