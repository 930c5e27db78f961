#pragma once
// Reader of the reference files written by the scripts in tests/gen: sections start with a
// "[name] ..." line, every other non-comment line is one row of numbers. Also the small conversions
// the test programs share.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calvix/Array.h"
#include "calvix/Error.h"

namespace calvix::testdata {

using Rows = std::vector<std::vector<double>>;

inline std::map<std::string, Rows> load(const std::string& file) {
    std::ifstream in(std::string(CALVIX_TEST_DATA) + "/" + file);
    if (!in) throw std::runtime_error("missing reference file " + file);
    std::map<std::string, Rows> out;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            out[section];
            continue;
        }
        std::istringstream ss(line);
        std::vector<double> row;
        std::string tok;
        while (ss >> tok) row.push_back(std::stod(tok));
        out[section].push_back(row);
    }
    return out;
}

inline const Rows& section(const std::map<std::string, Rows>& all, const std::string& name) {
    auto it = all.find(name);
    if (it == all.end() || it->second.empty()) throw std::runtime_error("empty reference section " + name);
    return it->second;
}

// A reference file read once per test program, however many tests use it.
inline const std::map<std::string, Rows>& cached(const std::string& file) {
    static std::map<std::string, std::map<std::string, Rows>> files;
    auto it = files.find(file);
    if (it == files.end()) it = files.emplace(file, load(file)).first;
    return it->second;
}

// The statistics references of R and SciPy, which several test programs share.
inline const std::map<std::string, Rows>& r() {
    return cached("stats_r.txt");
}
inline const std::map<std::string, Rows>& scipy() {
    return cached("stats_scipy.txt");
}

// Values as a caller's array from index 1, and their count as the members take it.
inline Array<double> arr(const std::vector<double>& v) {
    return Array<double>::fromVector(1, v);
}
inline int32_t size(const std::vector<double>& v) {
    return static_cast<int32_t>(v.size());
}

// Number of the error a call raises, 0 when it returns normally.
template <class F>
int32_t faultOf(F&& f) {
    try {
        f();
    } catch (const OrvelError& e) {
        return e.number();
    }
    return 0;
}

// Identical down to the sign of a zero and the payload of a NaN: an output nothing wrote.
inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace calvix::testdata
