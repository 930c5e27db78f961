#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "simulation/DataFiles.h"
#include "ui/Prompts.h"

namespace vesk {

namespace basic {
class VbError;
}

// "Error Number :  <n>" and "Error Description :  <text>", the two lines by which every error
// message names a run-time error.
std::string errorLines(int number, const std::string& description);

// A value for a log line, in double quotes: a backslash and a double quote get a backslash
// before them, CR, LF and tab are shown as \r, \n and \t, every other control character and
// DEL as \xNN, so the value can never split its line or end its quotes early.
std::string logQuoted(std::string_view value);

// The last line of defence: an error nothing else can handle is shown to the user, logged, and
// the program ends at once without saving.
class ErrorTrap {
public:
    // Ends the program; the default leaves at once with a failure status, running nothing more.
    using ExitFunction = std::function<void(int status)>;
    // The local time of a log line; the default is the system clock.
    using Clock = std::function<std::tm()>;

    ErrorTrap(ui::Prompts& prompts, std::filesystem::path logFile, ProgramVersion version = kProgramVersion,
              ExitFunction exitProgram = {}, Clock clock = {});

    // Logs "Un-Recoverable Error in <object>.<procedure>", shows the critical message and ends the
    // program. It returns only when an injected exit function returns (in tests).
    void UnrecoverableError(int16_t errorNumber, const std::string& description,
                            const std::string& objectName, const std::string& procedureName);
    void UnrecoverableError(const basic::VbError& error, const std::string& objectName,
                            const std::string& procedureName);

    // Appends one time-stamped line to the log, creating the log with its header line, or
    // starting this run with a "NEW SESSION" line. Control characters in text are shown as
    // logQuoted shows them, so one event is one line. False when the log could not be written (the
    // reason is also written to standard error, since the program is usually ending).
    bool LogEvent(const std::string& text);

    // The message UnrecoverableError shows.
    static std::string messageText(int errorNumber, const std::string& description,
                                   const std::string& objectName, const std::string& procedureName);

    const std::filesystem::path& logFile() const { return logFile_; }
    bool logRunStarted() const { return LogRunStarted; }

private:
    ui::Prompts& prompts_;
    std::filesystem::path logFile_;
    ProgramVersion version_;
    ExitFunction exit_;
    Clock clock_;
    bool LogRunStarted = false;
};

}  // namespace vesk
