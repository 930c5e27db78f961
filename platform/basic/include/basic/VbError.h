#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vesk::basic {

// Run-time error numbers the program raises and traps, with the classic meanings.
namespace vberr {
inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIOError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kObjectVariableNotSet = 91;
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kDuplicateKey = 457;
}  // namespace vberr

// The standard description of a run-time error number ("Application-defined or object-defined
// error" for numbers without one).
std::string vbErrorDescription(int number);

// A run-time error as the program's error handlers see it: number, source and description.
// Every folder raises and catches this one type so the error trap can report any failure.
class VbError : public std::runtime_error {
public:
    // The standard description of the number.
    explicit VbError(int number, std::string source = {});
    VbError(int number, std::string source, std::string description);

    int number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

    // The number as the error trap carries it, a 16-bit Integer: numbers outside that range
    // (component errors) keep their low 16 bits.
    int16_t number16() const noexcept { return static_cast<int16_t>(number_ & 0xFFFF); }

private:
    int number_;
    std::string source_;
    std::string description_;
};

// Raises the number with its standard description.
[[noreturn]] void raiseVbError(int number, const std::string& source = {});

}  // namespace vesk::basic
