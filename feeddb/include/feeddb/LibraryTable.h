#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "simulation/FeedClass.h"

namespace vesk::feeddb {

// One stored value: empty (null), a text or a number (a flag is a number, 0 for false).
using LibraryValue = std::variant<std::monostate, std::string, double>;

// A whole library read into memory: the columns the file's table has, in its order, and the
// records in stored order. Every reader and writer of libraries meets at this one form, so a
// legacy file and an SQLite file are read alike.
struct LibraryTable {
    std::vector<std::string> columns;
    std::vector<std::vector<LibraryValue>> rows;

    // The position of the column of that exact name, or -1.
    int columnIndex(std::string_view name) const;
    bool hasColumn(std::string_view name) const { return columnIndex(name) >= 0; }
    // The value of a column in a record; nullptr when the table has no such column.
    const LibraryValue* value(size_t row, std::string_view column) const;
    // The first record in stored order whose "Feed Name" equals name exactly (letter case
    // counts; a record without a name never matches); -1 when there is none.
    int findRecord(std::string_view name) const;
    // The first required column the table lacks, in checking order; empty when it has them all.
    std::string firstMissingRequiredColumn() const;
};

// The value as text: a text as it stands, a number in its shortest round-trip form; empty
// for null.
std::string valueText(const LibraryValue& v);
bool isNull(const LibraryValue& v);

// A library record that counts as read-only: "Read Only" holds anything but false, empty
// included.
bool recordIsReadOnly(const LibraryTable& table, size_t row);

// Copies a record into a new feed by the copy rules: texts as text ("IFN" "None" when empty
// or missing), the flag and numbers as stored (0/false when empty or missing), each
// bioavailability of exactly 0 replaced by 1.
FeedClass feedFromRecord(const LibraryTable& table, size_t row);

// The values of a feed in the column order of the table (for writing); "Read Only" from the feed.
std::vector<LibraryValue> recordFromFeed(const FeedClass& feed);

}  // namespace vesk::feeddb
