#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "basic/VbError.h"

namespace vesk::basic {

// A one-dimensional array with any lower bound. It is empty until it is dimensioned; redim()
// gives every element its default value, redimPreserve() keeps the elements both shapes share.
// Any access outside the bounds, and asking an empty array for its bounds, raises error 9.
template <class T>
class BoundedArray {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references; use int16_t flags");

public:
    BoundedArray() = default;
    BoundedArray(int lower, int upper) { redim(lower, upper); }

    void redim(int lower, int upper) {
        if (upper < lower) raiseVbError(vberr::kSubscriptOutOfRange, "ReDim");
        lower_ = lower;
        data_.assign(static_cast<size_t>(upper - lower + 1), T{});
        dimensioned_ = true;
    }
    void redimPreserve(int lower, int upper) {
        if (upper < lower) raiseVbError(vberr::kSubscriptOutOfRange, "ReDim");
        std::vector<T> next(static_cast<size_t>(upper - lower + 1), T{});
        if (dimensioned_) {
            const int from = std::max(lower, lower_);
            const int to = std::min(upper, this->upper());
            for (int i = from; i <= to; ++i) next[i - lower] = std::move(data_[i - lower_]);
        }
        lower_ = lower;
        data_ = std::move(next);
        dimensioned_ = true;
    }
    // Back to the empty, undimensioned state.
    void erase() noexcept {
        data_.clear();
        lower_ = 0;
        dimensioned_ = false;
    }

    bool dimensioned() const noexcept { return dimensioned_; }
    bool empty() const noexcept { return !dimensioned_; }
    int size() const noexcept { return static_cast<int>(data_.size()); }
    int lbound() const {
        requireDimensioned();
        return lower_;
    }
    int ubound() const {
        requireDimensioned();
        return upper();
    }
    // An undimensioned array holds no elements, so one unsigned comparison covers every case.
    bool inBounds(int index) const noexcept {
        return static_cast<uint64_t>(static_cast<int64_t>(index) - lower_) < data_.size();
    }

    T& operator[](int index) { return data_[offset(index)]; }
    const T& operator[](int index) const { return data_[offset(index)]; }
    T& at(int index) { return data_[offset(index)]; }
    const T& at(int index) const { return data_[offset(index)]; }

    void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }

    // The elements from the lower to the upper bound.
    const std::vector<T>& values() const noexcept { return data_; }
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    bool operator==(const BoundedArray& o) const = default;

private:
    int upper() const noexcept { return lower_ + static_cast<int>(data_.size()) - 1; }
    void requireDimensioned() const {
        if (!dimensioned_) raiseVbError(vberr::kSubscriptOutOfRange);
    }
    // The raise stays out of line so that element access inlines where it is used.
    [[noreturn, gnu::cold, gnu::noinline]] static void outOfBounds() {
        raiseVbError(vberr::kSubscriptOutOfRange);
    }
    size_t offset(int index) const {
        if (!inBounds(index)) [[unlikely]]
            outOfBounds();
        return static_cast<size_t>(index - lower_);
    }

    std::vector<T> data_;
    int lower_ = 0;
    bool dimensioned_ = false;
};

// A two-dimensional array with any lower bounds, row-major; same rules as BoundedArray.
template <class T>
class BoundedArray2D {
public:
    BoundedArray2D() = default;
    BoundedArray2D(int lower1, int upper1, int lower2, int upper2) { redim(lower1, upper1, lower2, upper2); }

    void redim(int lower1, int upper1, int lower2, int upper2) {
        if (upper1 < lower1 || upper2 < lower2) raiseVbError(vberr::kSubscriptOutOfRange, "ReDim");
        lower1_ = lower1;
        lower2_ = lower2;
        n1_ = upper1 - lower1 + 1;
        n2_ = upper2 - lower2 + 1;
        data_.assign(static_cast<size_t>(n1_) * static_cast<size_t>(n2_), T{});
        dimensioned_ = true;
    }
    void erase() noexcept {
        data_.clear();
        lower1_ = lower2_ = n1_ = n2_ = 0;
        dimensioned_ = false;
    }

    bool dimensioned() const noexcept { return dimensioned_; }
    bool empty() const noexcept { return !dimensioned_; }
    // dimension is 1 or 2.
    int lbound(int dimension) const {
        checkDimension(dimension);
        return dimension == 1 ? lower1_ : lower2_;
    }
    int ubound(int dimension) const {
        checkDimension(dimension);
        return dimension == 1 ? lower1_ + n1_ - 1 : lower2_ + n2_ - 1;
    }

    T& operator()(int i, int j) { return data_[offset(i, j)]; }
    const T& operator()(int i, int j) const { return data_[offset(i, j)]; }

    bool operator==(const BoundedArray2D& o) const = default;

private:
    void checkDimension(int dimension) const {
        if (!dimensioned_ || (dimension != 1 && dimension != 2)) raiseVbError(vberr::kSubscriptOutOfRange);
    }
    size_t offset(int i, int j) const {
        if (!dimensioned_ || i < lower1_ || i >= lower1_ + n1_ || j < lower2_ || j >= lower2_ + n2_)
            raiseVbError(vberr::kSubscriptOutOfRange);
        return static_cast<size_t>(i - lower1_) * static_cast<size_t>(n2_) + static_cast<size_t>(j - lower2_);
    }

    std::vector<T> data_;
    int lower1_ = 0, lower2_ = 0, n1_ = 0, n2_ = 0;
    bool dimensioned_ = false;
};

}  // namespace vesk::basic
