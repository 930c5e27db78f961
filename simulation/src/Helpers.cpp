#include "simulation/Helpers.h"

#include <fnmatch.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "basic/Format.h"

namespace vesk::General {

namespace {

std::string numberText(double value, int significantDigits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significantDigits, value);
    return buf;
}

// A number text with the decimal comma (option on): its first "," becomes ".".
std::string withDecimalPoint(std::string_view text, const ProgramSettings& settings) {
    std::string out(text);
    if (settings.europe()) {
        const size_t comma = out.find(',');
        if (comma != std::string::npos) out[comma] = '.';
    }
    return out;
}

std::string formatNumberText(const std::string& text, std::string_view pattern,
                             const ProgramSettings& settings) {
    std::string out = basic::formatText(withDecimalPoint(text, settings), pattern);
    return settings.europe() ? SwapDecimalSeparators(out) : out;
}

bool hidden(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    return !name.empty() && name.front() == '.';
}

}  // namespace

std::string FormatValue(double value, std::string_view pattern, const ProgramSettings& settings) {
    if (!std::isfinite(value)) return basic::format(value, pattern);
    return formatNumberText(numberText(value, 15), pattern, settings);
}

std::string FormatValue(float value, std::string_view pattern, const ProgramSettings& settings) {
    if (!std::isfinite(value)) return basic::format(value, pattern);
    return formatNumberText(numberText(value, 7), pattern, settings);
}

std::string FormatValue(int value, std::string_view pattern, const ProgramSettings& settings) {
    return formatNumberText(std::to_string(value), pattern, settings);
}

std::string FormatValue(int64_t value, std::string_view pattern, const ProgramSettings& settings) {
    return formatNumberText(std::to_string(value), pattern, settings);
}

std::string FormatValue(std::string_view text, std::string_view pattern, const ProgramSettings& settings) {
    return formatNumberText(std::string(text), pattern, settings);
}

std::string SwapDecimalSeparators(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c == '.' ? ',' : c == ',' ? '.' : c;
    return out;
}

float FahrenheitToCelsius(float f) {
    return static_cast<float>((static_cast<long double>(f) - 32.0L) * (5.0L / 9.0L));
}

float CelsiusToFahrenheit(float c) {
    return static_cast<float>((9.0L / 5.0L) * static_cast<long double>(c) + 32.0L);
}

std::string FileNameOfPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(slash + 1));
}

std::string FolderOfPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path) + "/";
    return std::string(path.substr(0, slash + 1));
}

bool FileExists(std::string_view pathText, std::string& errorText) {
    namespace fs = std::filesystem;
    if (pathText.empty()) return false;
    const fs::path path{std::string(pathText)};
    std::error_code ec;
    const std::string name = path.filename().string();
    if (name.find_first_of("*?") == std::string::npos) {
        const auto st = fs::status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            errorText = ec.message();
            return false;
        }
        return fs::is_regular_file(st) && !hidden(path);
    }
    // A wildcard in the file name: search the folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        if (ec && ec != std::errc::no_such_file_or_directory) errorText = ec.message();
        return false;
    }
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        errorText = ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            errorText = ec.message();
            return false;
        }
        const std::string entry = it->path().filename().string();
        std::error_code typeError;
        if (!hidden(it->path()) && fnmatch(name.c_str(), entry.c_str(), FNM_PERIOD) == 0 &&
            it->is_regular_file(typeError))
            return true;
    }
    return false;
}

}  // namespace vesk::General
