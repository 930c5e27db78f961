#pragma once
// A minimal writer of Jet 3 (Access 97) database files, so the legacy reader can be tried on real
// files: tables of fixed (Boolean, Integer, Long, Single) and text columns, rows packed into data
// pages in order, no indexes, no memo or OLE values, no password. Laid out after the format
// notes the mdbtools project publishes (HACKING.md and its headers).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "simulation/FeedClass.h"

namespace vesk::feeddb::testing {

// Column types by their number in the file.
namespace jet {
inline constexpr uint8_t kBool = 0x01;
inline constexpr uint8_t kInt = 0x03;
inline constexpr uint8_t kLong = 0x04;
inline constexpr uint8_t kSingle = 0x06;
inline constexpr uint8_t kText = 0x0A;
inline constexpr uint8_t kOle = 0x0B;
}  // namespace jet

struct JetColumn {
    std::string name;
    uint8_t type;
    uint16_t length = 0;  // text: the most characters a value may have
};

// A value: null, a flag, a Single, an Integer or Long, or a UTF-8 text (stored in Windows-1252).
using JetValue = std::variant<std::monostate, bool, float, int32_t, std::string>;

struct JetTable {
    std::string name;
    std::vector<JetColumn> columns;
    std::vector<std::vector<JetValue>> rows;
};

// Writes a new Jet 3 file holding the tables (besides the catalogue the format needs). Throws
// std::runtime_error when a value or row does not fit the format.
void writeJet3File(const std::filesystem::path& file, const std::vector<JetTable>& tables);

// The table "Feed Library" a legacy library holds: the 88 columns in their order (texts,
// "Read Only" Boolean, every number a Single) with one row per feed.
JetTable feedLibraryTable(std::span<const FeedClass> feeds);

}  // namespace vesk::feeddb::testing
