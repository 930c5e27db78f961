#pragma once
// Reader of the reference files written by the scripts in tests/gen: sections start with a
// "[name] ..." line, every other non-comment line is one row of numbers.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// The statistics references of R and SciPy, which several test programs share; each is read once.
inline const std::map<std::string, Rows>& r() {
    static const auto d = load("stats_r.txt");
    return d;
}
inline const std::map<std::string, Rows>& scipy() {
    static const auto d = load("stats_scipy.txt");
    return d;
}

}  // namespace calvix::testdata
