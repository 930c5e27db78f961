#pragma once

// Reading and writing the value lines shared by every data file.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "basic/LineFile.h"
#include "basic/NumberText.h"
#include "basic/VbError.h"
#include "simulation/DataFiles.h"
#include "simulation/FieldTable.h"

namespace vesk::datalines {

// How a value is spelled on its line.
enum class Enc { Text, Flag, Number, Print };

template <class Record>
struct Line {
    FieldPointer<Record> member;
    Enc enc;
};

// A text that must stay on one line: a line break inside it would shift every following line.
inline std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

inline void putText(basic::LineWriter& w, std::string_view text) {
    w.writeLine(oneLine(text));
}
inline void putFlag(basic::LineWriter& w, bool v) {
    w.writeLine(basic::flagText(v));
}

template <class T>
void putNumber(basic::LineWriter& w, T v, Enc enc) {
    w.writeLine(enc == Enc::Print ? basic::printForm(v) : basic::textForm(v));
}

// A count of records, written in full. The readers take a count back as an Integer, so a larger
// one cannot be held by the file: the save fails with a message and the old file stays.
inline void putCount(basic::LineWriter& w, int count, const char* what, Enc enc) {
    constexpr int kMostInAFile = 32767;
    if (count > kMostInAFile)
        throw basic::VbError(basic::vberr::kOverflow, "Save",
                             "The file cannot hold " + std::to_string(count) + " " + what + ": at most " +
                                 std::to_string(kMostInAFile) + " can be saved.");
    putNumber(w, int32_t{count}, enc);
}

template <class Record>
void writeLine(basic::LineWriter& w, const Record& r, const Line<Record>& line) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, std::string>) {
                putText(w, r.*m);
            } else if constexpr (std::is_same_v<T, bool>) {
                putFlag(w, r.*m);
            } else {
                putNumber(w, r.*m, line.enc);
            }
        },
        line.member);
}

// Reads one line into its field; a value that does not convert raises VbError 13 or 6.
template <class Record>
void readLine(basic::LineReader& in, Record& r, const Line<Record>& line) {
    std::string text = in.readLine();
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (std::is_same_v<T, std::string>) {
                r.*m = std::move(text);
            } else if constexpr (std::is_same_v<T, bool>) {
                r.*m = basic::toBoolean(text);
            } else if constexpr (std::is_same_v<T, float>) {
                r.*m = basic::toSingle(text);
            } else if constexpr (std::is_same_v<T, int16_t>) {
                r.*m = basic::toInteger(text);
            } else {
                r.*m = basic::toLong(text);
            }
        },
        line.member);
}

// The first line of a section; an empty file has none, so it is no file of the kind either.
inline std::string headerLine(basic::LineReader& in) {
    std::string line;
    return in.tryReadLine(line) ? line : std::string();
}

// Whether a header or end line is spelled as this program or the one before it writes it.
inline bool isEither(std::string_view line, std::string_view current, std::string_view older) {
    return line == current || line == older;
}

// "1.0.23": the version as the first line of a file records it after its fixed start.
inline std::string versionText(ProgramVersion version) {
    return basic::textForm(int32_t{version.major}) + "." + basic::textForm(int32_t{version.minor}) + "." +
           basic::textForm(int32_t{version.revision});
}

// The three whole numbers that follow the line's first prefixLength characters; anything else
// raises VbError.
inline void checkVersionLine(const std::string& line, size_t prefixLength) {
    const std::string text = line.size() > prefixLength ? line.substr(prefixLength) : std::string();
    const size_t p1 = text.find('.');
    const size_t p2 = p1 == std::string::npos ? p1 : text.find('.', p1 + 1);
    if (p2 == std::string::npos) throw basic::VbError(basic::vberr::kInvalidProcedureCall, "Version");
    basic::toInteger(text.substr(0, p1));
    basic::toInteger(text.substr(p1 + 1, p2 - p1 - 1));
    basic::toInteger(text.substr(p2 + 1));
}

// Writes the lines compose puts out to path in one piece. False with the reason in error when
// they could not be written; the previous file then stays as it was.
template <class Compose>
bool commitLines(const std::filesystem::path& path, std::string& error, Compose compose) {
    try {
        basic::LineWriter out;
        compose(out);
        out.commit(path);
        return true;
    } catch (const basic::VbError& e) {
        error = e.description();
        return false;
    }
}

// The status of a run-time error met while reading a section.
inline ReadError readErrorOf(const basic::VbError& e) {
    return ReadError{e.number() == basic::vberr::kTypeMismatch ? ReadStatus::BadValue : ReadStatus::Damaged,
                     e.number(), e.description()};
}

inline ReadError readError(ReadStatus status, int number = 0) {
    return ReadError{status, number, number ? basic::vbErrorDescription(number) : std::string()};
}

// How a section of records is spelled: its header and end line (and the older program's), how its
// count is written and what it counts (for the message when there are too many), and the fewest
// records it may hold.
struct SectionFormat {
    std::string_view header, olderHeader, end, olderEnd;
    const char* counted;
    Enc countEnc;
    int fewest;
};

// A section: the header, the count, each record through writeRecord, the end line.
template <class Collection, class WriteRecord>
void writeSection(basic::LineWriter& out, const SectionFormat& format, const Collection& records,
                  WriteRecord writeRecord) {
    out.writeLine(format.header);
    putCount(out, records.count(), format.counted, format.countEnc);
    for (const auto& record : records) writeRecord(out, *record);
    out.writeLine(format.end);
}

// Reads a section, each record through readRecord (a shared pointer to it) and keyed by keyOf.
// records take the section only when all of it reads; otherwise they stay as they were.
template <class Collection, class ReadRecord, class KeyOf>
ReadError readSection(basic::LineReader& in, const SectionFormat& format, Collection& records, ReadRecord readRecord,
                      KeyOf keyOf) {
    Collection read;
    try {
        if (!isEither(headerLine(in), format.header, format.olderHeader)) return readError(ReadStatus::WrongHeader);
        const int count = basic::toInteger(in.readLine());
        if (count < format.fewest) return readError(ReadStatus::Damaged, basic::vberr::kInvalidProcedureCall);
        for (int k = 0; k < count; ++k) {
            auto record = readRecord(in);
            const std::string key = keyOf(*record);
            read.add(std::move(record), key);
        }
        if (!isEither(in.readLine(), format.end, format.olderEnd)) return readError(ReadStatus::WrongEndLine);
    } catch (const basic::VbError& e) {
        return readErrorOf(e);
    }
    records = std::move(read);
    return {};
}

}  // namespace vesk::datalines
