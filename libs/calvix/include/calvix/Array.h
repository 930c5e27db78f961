#pragma once
// Arrays with explicit bounds, as the members of Orvel receive them: any lower bound, an
// "unallocated" state, checked indexing (an index outside the bounds raises the subscript fault).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "calvix/Error.h"

namespace calvix {

template <class T>
class Array {
public:
    Array() = default;  // unallocated
    Array(int32_t lower, int32_t upper) { redim(lower, upper); }
    // Elements from lower upwards, in order.
    Array(int32_t lower, std::initializer_list<T> values) : lo_(lower), data_(values), allocated_(true) {}
    static Array fromVector(int32_t lower, std::vector<T> values) {
        Array a;
        a.lo_ = lower;
        a.data_ = std::move(values);
        a.allocated_ = true;
        return a;
    }

    bool allocated() const noexcept { return allocated_; }
    // Bounds of an unallocated array raise the subscript fault, as asking for them would.
    int32_t lbound() const {
        check();
        return lo_;
    }
    int32_t ubound() const {
        check();
        return lo_ + static_cast<int32_t>(data_.size()) - 1;
    }
    std::size_t size() const noexcept { return data_.size(); }
    bool contains(int64_t i) const noexcept {
        return allocated_ && i >= lo_ && i < static_cast<int64_t>(lo_) + static_cast<int64_t>(data_.size());
    }

    // Discards the contents; every element becomes T{}. upper < lower gives an empty allocated array.
    void redim(int32_t lower, int32_t upper) {
        lo_ = lower;
        data_.assign(upper >= lower ? static_cast<std::size_t>(int64_t(upper) - lower + 1) : 0, T{});
        allocated_ = true;
    }
    // Keeps the elements whose indices survive.
    void redimPreserve(int32_t upper) {
        check();
        data_.resize(upper >= lo_ ? static_cast<std::size_t>(int64_t(upper) - lo_ + 1) : 0, T{});
    }
    void erase() noexcept {
        data_.clear();
        lo_ = 0;
        allocated_ = false;
    }

    T& operator()(int64_t i) { return data_[offset(i)]; }
    const T& operator()(int64_t i) const { return data_[offset(i)]; }
    T& operator[](int64_t i) { return data_[offset(i)]; }
    const T& operator[](int64_t i) const { return data_[offset(i)]; }

    const std::vector<T>& values() const noexcept { return data_; }
    friend bool operator==(const Array& a, const Array& b) {
        return a.allocated_ == b.allocated_ && a.lo_ == b.lo_ && a.data_ == b.data_;
    }

private:
    void check() const {
        if (!allocated_) throw OrvelError::runtime(fault::Subscript);
    }
    std::size_t offset(int64_t i) const {
        if (!contains(i)) throw OrvelError::runtime(fault::Subscript);
        return static_cast<std::size_t>(i - lo_);
    }

    int32_t lo_ = 0;
    std::vector<T> data_;
    bool allocated_ = false;
};

// Two-dimensional array addressed (row, column), bounds per dimension.
template <class T>
class Array2 {
public:
    Array2() = default;  // unallocated
    Array2(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) { redim(lo1, hi1, lo2, hi2); }
    // Rows given in order from (lo1, lo2); every row must have the same length.
    Array2(int32_t lo1, int32_t lo2, std::initializer_list<std::initializer_list<T>> rows) {
        std::size_t cols = rows.size() ? rows.begin()->size() : 0;
        redim(lo1, lo1 + static_cast<int32_t>(rows.size()) - 1, lo2, lo2 + static_cast<int32_t>(cols) - 1);
        int32_t i = lo1;
        for (const auto& row : rows) {
            int32_t j = lo2;
            for (const auto& v : row) (*this)(i, j++) = v;
            ++i;
        }
    }

    bool allocated() const noexcept { return allocated_; }
    int32_t lbound(int dim = 1) const {
        check(dim);
        return dim == 1 ? lo1_ : lo2_;
    }
    int32_t ubound(int dim = 1) const {
        check(dim);
        return dim == 1 ? lo1_ + n1_ - 1 : lo2_ + n2_ - 1;
    }
    bool contains(int64_t i, int64_t j) const noexcept {
        return allocated_ && i >= lo1_ && i < int64_t(lo1_) + n1_ && j >= lo2_ && j < int64_t(lo2_) + n2_;
    }

    void redim(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
        lo1_ = lo1;
        lo2_ = lo2;
        n1_ = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
        n2_ = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
        data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
        allocated_ = true;
    }
    void erase() noexcept {
        data_.clear();
        lo1_ = lo2_ = n1_ = n2_ = 0;
        allocated_ = false;
    }

    T& operator()(int64_t i, int64_t j) { return data_[offset(i, j)]; }
    const T& operator()(int64_t i, int64_t j) const { return data_[offset(i, j)]; }

    friend bool operator==(const Array2& a, const Array2& b) {
        return a.allocated_ == b.allocated_ && a.lo1_ == b.lo1_ && a.lo2_ == b.lo2_ && a.n1_ == b.n1_ &&
               a.n2_ == b.n2_ && a.data_ == b.data_;
    }

private:
    void check(int dim) const {
        if (!allocated_ || (dim != 1 && dim != 2)) throw OrvelError::runtime(fault::Subscript);
    }
    std::size_t offset(int64_t i, int64_t j) const {
        if (!contains(i, j)) throw OrvelError::runtime(fault::Subscript);
        return static_cast<std::size_t>(i - lo1_) * static_cast<std::size_t>(n2_) +
               static_cast<std::size_t>(j - lo2_);
    }

    int32_t lo1_ = 0, lo2_ = 0, n1_ = 0, n2_ = 0;
    std::vector<T> data_;
    bool allocated_ = false;
};

}  // namespace calvix
