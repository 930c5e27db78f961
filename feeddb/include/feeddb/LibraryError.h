#pragma once

#include <string>
#include <utility>

namespace vesk::feeddb {

// The error numbers the feed-library commands tell apart; the library messages show them, so
// they stay fixed: a number a user reports always means the same fault.
namespace liberr {
inline constexpr int kNoCurrentRecord = 3021;    // the table holds no record
inline constexpr int kDuplicateName = 3022;      // a new record's name is taken meanwhile
inline constexpr int kFileNotFound = 3024;       // no file where the library row says
inline constexpr int kDiskError = 3043;          // the file cannot be read or written (I/O, room, rights)
inline constexpr int kInUse = 3045;              // another program holds the file
inline constexpr int kCannotOpen = 3051;         // something in the way of the file or its journal
inline constexpr int kTableNotFound = 3078;      // no table "Feed Library"
inline constexpr int kReadOnlyDatabase = 3027;   // writing to a library opened for reading
inline constexpr int kColumnNotFound = 3265;     // the table lacks a column
inline constexpr int kUnrecognizedFormat = 3343; // not a database of a format we read

// A short name of the fault an error number stands for, as the title of its message.
inline const char* title(int number) {
    switch (number) {
        case kNoCurrentRecord: return "No Current Record";
        case kDuplicateName: return "Feed Name Already Taken";
        case kFileNotFound: return "Cannot Find Feed Library";
        case kDiskError: return "Disk or Network Error";
        case kInUse: return "Feed Library in Use";
        case kCannotOpen: return "Cannot Open Feed Library";
        case kTableNotFound: return "Not a Feed Library";
        case kReadOnlyDatabase: return "Cannot Write Feed Library";
        case kColumnNotFound: return "Feed Library Column Missing";
        case kUnrecognizedFormat: return "Unrecognized Database Format";
        default: return "Feed Library Error";
    }
}
}  // namespace liberr

// The outcome of a library operation: number 0 means success.
struct LibraryError {
    LibraryError() = default;
    LibraryError(int n, std::string text, std::string why = {}, std::string logged = {})
        : number(n), description(std::move(text)), cause(std::move(why)), detail(std::move(logged)) {}

    int number = 0;
    std::string description;  // for the user
    std::string cause;   // of a disk fault, in words ("there is no space left on the disk"); may be empty
    std::string detail;  // for the log: what SQLite said, and the statement

    explicit operator bool() const { return number != 0; }
    void clear() { *this = {}; }
};

}  // namespace vesk::feeddb
