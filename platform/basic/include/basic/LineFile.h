#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vesk::basic {

// Reads a line-oriented data file: Windows-1252 on disk, UTF-8 lines in memory. CR LF, a lone CR
// and a lone LF each end a line; a last line without an ending still counts, and a file that ends
// with a line ending has no empty line after it.
class LineReader {
public:
    LineReader() = default;

    // Reads the whole file at once. Raises VbError 53 (File not found), 76 (Path not found),
    // 70 (Permission denied) or 75 (Path/File access error).
    static LineReader open(const std::filesystem::path& path);
    // The content of a file already in memory, as its bytes.
    static LineReader fromBytes(std::string_view bytes);

    bool atEnd() const { return pos_ >= text_.size(); }
    // Lines handed out so far.
    std::size_t lineNumber() const { return lines_; }

    // The next line; raises VbError 62 (Input past end of file) when there is none.
    std::string readLine();
    // The next line, or false at the end of the file.
    bool tryReadLine(std::string& line);

private:
    std::string text_;  // UTF-8
    std::size_t pos_ = 0;
    std::size_t lines_ = 0;
};

// Collects the lines of a data file and writes them in one piece: every line ends with CR LF,
// texts are stored in Windows-1252.
class LineWriter {
public:
    void writeLine(std::string_view text);
    // The file's bytes so far.
    const std::string& bytes() const { return bytes_; }
    std::size_t lineCount() const { return lines_; }

    // Writes the lines to path through writeFileAtomically.
    void commit(const std::filesystem::path& path) const;

private:
    std::string bytes_;
    std::size_t lines_ = 0;
};

// Writes bytes to a temporary file in the target's folder, flushes it to disk and renames it over
// the target. A write that fails on the way leaves the previous file as it was and no temporary
// file behind; so does a process killed while writing (the file has no name until just before
// the rename, and the next save of the target removes one a killed process left named).
// Raises VbError 76 (Path not found), 70 (Permission denied), 61 (Disk full), 57 (Device I/O
// error) or 75 (Path/File access error).
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Appends bytes to the end of a file, creating it when it is missing (for logs, where a line is
// added to what is there). Raises VbError as writeFileAtomically does.
void appendToFile(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file as its bytes; raises VbError as LineReader::open does.
std::string readFileBytes(const std::filesystem::path& path);

// The run-time error number of a system error code, for a file operation.
int fileErrorNumber(int errnoValue, bool reading);

}  // namespace vesk::basic
