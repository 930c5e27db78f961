#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "basic/TextCase.h"
#include "basic/VbError.h"

namespace vesk::basic {

// An ordered, 1-based collection of values, each under a text key that is unique without regard
// to letter case. A duplicate key is refused with error 457, a missing key with error 5 and a
// position outside 1..count() with error 9.
//
// Records that several collections share (a mix's components are the feeds of the simulation)
// are kept as KeyedCollection<std::shared_ptr<Record>>: copying such a collection copies the
// references, so every holder sees one record and its edits. Plain values (a ration's quantities) are
// copied with the collection.
template <class T>
class KeyedCollection {
    struct Entry {
        std::string key;
        T value;
    };

    template <class EntryIt, class V>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;

        Iter() = default;
        explicit Iter(EntryIt it) : it_(it) {}
        reference operator*() const { return it_->value; }
        pointer operator->() const { return &it_->value; }
        Iter& operator++() {
            ++it_;
            return *this;
        }
        Iter operator++(int) {
            Iter t = *this;
            ++it_;
            return t;
        }
        Iter& operator--() {
            --it_;
            return *this;
        }
        Iter operator--(int) {
            Iter t = *this;
            --it_;
            return t;
        }
        Iter& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        Iter& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        Iter operator+(difference_type n) const { return Iter(it_ + n); }
        friend Iter operator+(difference_type n, const Iter& i) { return Iter(i.it_ + n); }
        Iter operator-(difference_type n) const { return Iter(it_ - n); }
        difference_type operator-(const Iter& o) const { return it_ - o.it_; }
        reference operator[](difference_type n) const { return it_[n].value; }
        bool operator==(const Iter& o) const { return it_ == o.it_; }
        auto operator<=>(const Iter& o) const { return it_ <=> o.it_; }
        // The key of the element the iterator stands on.
        const std::string& key() const { return it_->key; }

    private:
        EntryIt it_{};
    };

public:
    using value_type = T;
    using iterator = Iter<typename std::vector<Entry>::iterator, T>;
    using const_iterator = Iter<typename std::vector<Entry>::const_iterator, const T>;

    int count() const noexcept { return static_cast<int>(entries_.size()); }
    bool empty() const noexcept { return entries_.empty(); }

    // Adds at the end.
    void add(T value, std::string_view key) { insertAt(count(), std::move(value), key); }
    // Adds before the member at a 1-based position or under a key.
    void addBefore(T value, std::string_view key, int beforeIndex) {
        checkIndex(beforeIndex);
        insertAt(beforeIndex - 1, std::move(value), key);
    }
    void addBefore(T value, std::string_view key, std::string_view beforeKey) {
        const int pos = positionOf(beforeKey);
        insertAt(pos - 1, std::move(value), key);
    }
    // Adds after the member at a 1-based position or under a key.
    void addAfter(T value, std::string_view key, int afterIndex) {
        checkIndex(afterIndex);
        insertAt(afterIndex, std::move(value), key);
    }
    void addAfter(T value, std::string_view key, std::string_view afterKey) {
        const int pos = positionOf(afterKey);
        insertAt(pos, std::move(value), key);
    }

    T& item(int index) {
        checkIndex(index);
        return entries_[index - 1].value;
    }
    const T& item(int index) const {
        checkIndex(index);
        return entries_[index - 1].value;
    }
    T& item(std::string_view key) { return entries_[positionOf(key) - 1].value; }
    const T& item(std::string_view key) const { return entries_[positionOf(key) - 1].value; }
    T& item(const char* key) { return item(std::string_view(key)); }
    const T& item(const char* key) const { return item(std::string_view(key)); }
    T& item(const std::string& key) { return item(std::string_view(key)); }
    const T& item(const std::string& key) const { return item(std::string_view(key)); }

    T& operator[](int index) { return item(index); }
    const T& operator[](int index) const { return item(index); }
    T& operator[](std::string_view key) { return item(key); }
    const T& operator[](std::string_view key) const { return item(key); }
    T& operator[](const char* key) { return item(std::string_view(key)); }
    const T& operator[](const char* key) const { return item(std::string_view(key)); }
    T& operator[](const std::string& key) { return item(std::string_view(key)); }
    const T& operator[](const std::string& key) const { return item(std::string_view(key)); }

    bool contains(std::string_view key) const { return index_.count(foldCase(key)) != 0; }
    // The member under a key, or nullptr.
    T* find(std::string_view key) {
        const int pos = indexOf(key);
        return pos == 0 ? nullptr : &entries_[pos - 1].value;
    }
    const T* find(std::string_view key) const {
        const int pos = indexOf(key);
        return pos == 0 ? nullptr : &entries_[pos - 1].value;
    }
    // The 1-based position of a key, 0 when the collection does not hold it.
    int indexOf(std::string_view key) const {
        auto it = index_.find(foldCase(key));
        return it == index_.end() ? 0 : it->second + 1;
    }
    // The key as it was given when the member was added.
    const std::string& keyAt(int index) const {
        checkIndex(index);
        return entries_[index - 1].key;
    }

    void remove(int index) {
        checkIndex(index);
        eraseAt(index - 1);
    }
    void remove(std::string_view key) { eraseAt(positionOf(key) - 1); }
    void remove(const char* key) { remove(std::string_view(key)); }
    void remove(const std::string& key) { remove(std::string_view(key)); }

    void clear() noexcept {
        entries_.clear();
        index_.clear();
    }

    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    void checkIndex(int index) const {
        if (index < 1 || index > count()) raiseVbError(vberr::kSubscriptOutOfRange, "Collection");
    }
    int positionOf(std::string_view key) const {
        const int pos = indexOf(key);
        if (pos == 0) raiseVbError(vberr::kInvalidProcedureCall, "Collection");
        return pos;
    }
    void insertAt(int pos, T value, std::string_view key) {
        std::string folded = foldCase(key);
        if (index_.count(folded) != 0) raiseVbError(vberr::kDuplicateKey, "Collection");
        entries_.insert(entries_.begin() + pos, Entry{std::string(key), std::move(value)});
        // Only an insertion before the end moves the members after it.
        if (pos + 1 != count())
            for (auto& [k, p] : index_)
                if (p >= pos) ++p;
        index_.emplace(std::move(folded), pos);
    }
    void eraseAt(int pos) {
        index_.erase(foldCase(entries_[pos].key));
        entries_.erase(entries_.begin() + pos);
        for (auto& [k, p] : index_)
            if (p > pos) --p;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> index_;  // folded key -> 0-based position
};

}  // namespace vesk::basic
