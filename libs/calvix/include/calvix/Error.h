#pragma once
// The one error type that leaves a member of Orvel: a numbered error with its source and description,
// so a caller can log it or show it the way it shows every other run-time error of the program.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace calvix {

// Run-time fault numbers used by the library (the usual numbers of the platform's run-time).
namespace fault {
constexpr int32_t InvalidCall = 5;      // "Invalid procedure call or argument" (sqrt/log domain)
constexpr int32_t Overflow = 6;         // "Overflow" (also 0 / 0 and non-finite results)
constexpr int32_t OutOfMemory = 7;      // "Out of memory"
constexpr int32_t Subscript = 9;        // "Subscript out of range"
constexpr int32_t DivisionByZero = 11;  // "Division by zero"
constexpr int32_t TypeMismatch = 13;    // "Type mismatch"
}  // namespace fault

// Source text given to run-time faults that are not raised by a member on purpose.
inline constexpr const char* kRuntimeSource = "Calvix";

class OrvelError : public std::runtime_error {
public:
    OrvelError(int32_t number, std::string source, std::string description)
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}

    int32_t number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

    // A run-time fault with the platform's standard description for its number.
    static OrvelError runtime(int32_t number);

private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

}  // namespace calvix
