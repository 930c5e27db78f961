#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "simulation/FeedClass.h"

namespace vesk::feeddb {

// The one table every feed library holds.
inline constexpr std::string_view kFeedLibraryTable = "Feed Library";

// One column of the table: its name as every library spells it, the feed field it holds and
// whether a library must have it to be accepted.
struct LibraryColumn {
    std::string_view name;
    std::variant<std::string FeedClass::*, bool FeedClass::*, float FeedClass::*> field;
    bool required;

    bool isText() const { return field.index() == 0; }
    bool isFlag() const { return field.index() == 1; }
    bool isNumber() const { return field.index() == 2; }
};

// The 88 columns in the order a record is written (names, capitals and blanks exact: the
// "Proprionic" spelling is what the libraries hold).
std::span<const LibraryColumn> libraryColumns();

// The column of that exact name, or nullptr.
const LibraryColumn* findLibraryColumn(std::string_view name);

// A name as an SQL identifier: in double quotes, inner quotes doubled. Only ever applied to the
// constant column and table names above.
std::string quotedIdentifier(std::string_view name);

// The column a library must hold to be of the current format; a table without it is of the
// older format.
inline constexpr std::string_view kFormatProbeColumn = "Sugar";

}  // namespace vesk::feeddb
