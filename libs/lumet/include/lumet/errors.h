#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumet {

// Error numbers the socket classes raise besides the network ones.
inline constexpr int32_t kErrWrongState = 40006;  // send on a TCP socket without a connection
inline constexpr int32_t kErrOverflow = 6;        // port outside 0..65535
inline constexpr int32_t kErrAppDefined = static_cast<int32_t>(0x80040000u);  // library's own errors
inline constexpr int32_t kErrCancelled = 10004;
inline constexpr int32_t kErrAddrNotAvail = 10049;
inline constexpr int32_t kErrHostNotFound = 11001;

// An error raised to the caller: a number, the member that raised it and an English description.
class RaisedError : public std::runtime_error {
public:
    RaisedError(int32_t number, std::string source, std::string description);
    int32_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

// The English text of a network error number; "Unknown error." for numbers outside the table.
std::string GetErrorDescription(int32_t code);

// Maps a Linux errno value to the network error numbers the library reports (10107 when unmapped).
int32_t errorFromErrno(int err);

// Maps a getaddrinfo() result to a host lookup error number (0 for success).
int32_t errorFromLookup(int gaiResult, int err);

// A raised error for a failed system call: errno mapped, text from the table.
RaisedError errnoError(int err, const std::string& source);

}  // namespace lumet
