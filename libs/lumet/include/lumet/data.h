#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumet {

// A 64-bit count of ten-thousandths.
struct Currency {
    int64_t tenThousandths = 0;
    bool operator==(const Currency&) const = default;
};

// A day number.
struct Date {
    double days = 0;
    bool operator==(const Date&) const = default;
};

using Bytes = std::vector<uint8_t>;

// A value sent or received by a socket. Text travels as its bytes, unchanged.
using Value = std::variant<std::monostate, uint8_t, int16_t, bool, int32_t, float, double, Currency, Date,
                           std::string, Bytes>;

// Type codes that GetData and PeekData accept.
namespace DataType {
inline constexpr int Integer = 2;
inline constexpr int Long = 3;
inline constexpr int Single = 4;
inline constexpr int Double = 5;
inline constexpr int Currency = 6;
inline constexpr int Date = 7;
inline constexpr int String = 8;
inline constexpr int Boolean = 11;
inline constexpr int Byte = 17;
inline constexpr int ByteArray = 8209;
}  // namespace DataType

// The bytes a value is sent as (little-endian numbers; Boolean as the 16-bit -1 or 0).
std::string toWire(const Value& value);

// Builds a value of the given type code from bytes; a missing code gives text. Bytes short of the
// type's width are taken as zeros. Returns false for a code it does not know.
bool fromWire(const std::string& bytes, std::optional<int> dataType, Value& out);

}  // namespace lumet
