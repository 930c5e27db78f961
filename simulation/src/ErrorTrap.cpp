#include "simulation/ErrorTrap.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "basic/Encoding.h"
#include "basic/LineFile.h"
#include "basic/NumberText.h"
#include "basic/VbError.h"

namespace vesk {

namespace {

// "[mm/dd/yy] " or "[hh:mm:ss] ".
std::string stamp(int a, int b, int c, char separator) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "[%02d%c%02d%c%02d] ", a % 100, separator, b % 100, separator, c % 100);
    return buf;
}

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Control characters and DEL as escapes; everything else as it stands.
void appendEscaped(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
        case '\r': out += "\\r"; return;
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (u < 0x20 || u == 0x7f) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", u);
        out += buf;
        return;
    }
    out += c;
}

}  // namespace

std::string logQuoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        appendEscaped(out, c);
    }
    return out + "\"";
}

std::string errorLines(int number, const std::string& description) {
    return "Error Number :  " + basic::Str(int32_t{number}) + "\r\nError Description :  " + description;
}

ErrorTrap::ErrorTrap(ui::Prompts& prompts, std::filesystem::path logFile, ProgramVersion version,
                     ExitFunction exitProgram, Clock clock)
    : prompts_(prompts),
      logFile_(std::move(logFile)),
      version_(version),
      exit_(exitProgram ? std::move(exitProgram) : ExitFunction([](int status) { std::_Exit(status); })),
      clock_(clock ? std::move(clock) : Clock(localNow)) {}

std::string ErrorTrap::messageText(int errorNumber, const std::string& description,
                                   const std::string& objectName, const std::string& procedureName) {
    return "An un-recoverable error has occured in " + objectName + "." + procedureName + "\r\n\r\n" +
           errorLines(errorNumber, description) + "\r\n\r\n" +
           "This error has been logged in the 'Vesk.log' file in the 'Vesk' directory.";
}

void ErrorTrap::UnrecoverableError(int16_t errorNumber, const std::string& description,
                                   const std::string& objectName, const std::string& procedureName) {
    // Logged before the message that says so, so the line is there however the program ends.
    LogEvent("Un-Recoverable Error in " + objectName + "." + procedureName);
    prompts_.messageBox(messageText(errorNumber, description, objectName, procedureName),
                        "Un-Recoverable Error", ui::Buttons::OK, ui::Icon::Critical);
    exit_(EXIT_FAILURE);
}

void ErrorTrap::UnrecoverableError(const basic::VbError& error, const std::string& objectName,
                                   const std::string& procedureName) {
    UnrecoverableError(error.number16(), error.description(), objectName, procedureName);
}

bool ErrorTrap::LogEvent(const std::string& text) {
    const std::tm now = clock_();
    const std::string date = stamp(now.tm_mon + 1, now.tm_mday, now.tm_year, '/');
    const std::string time = stamp(now.tm_hour, now.tm_min, now.tm_sec, ':');
    std::string lines;
    std::error_code ec;
    if (!std::filesystem::exists(logFile_, ec)) {
        lines = date + "Vesk - VERSION:" + basic::Str(int32_t{version_.major}) +
                basic::Str(int32_t{version_.minor}) + basic::Str(int32_t{version_.revision}) + "\r\n";
    } else if (!LogRunStarted) {
        lines = "\r\n" + date + "NEW SESSION\r\n";
    }
    lines += time;
    for (char c : text) appendEscaped(lines, c);
    lines += "\r\n";
    try {
        makePrivateFolders(logFile_.parent_path(), ec);
        basic::appendToFile(logFile_, basic::utf8ToWindows1252(lines));
    } catch (const basic::VbError& e) {
        std::fprintf(stderr, "Vesk: cannot write the log %s: %s\n", logFile_.c_str(),
                     e.description().c_str());
        return false;
    }
    LogRunStarted = true;
    return true;
}

}  // namespace vesk
