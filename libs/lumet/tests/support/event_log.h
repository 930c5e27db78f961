#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The names of the events a test saw, in order; `after` runs once each event is logged.
struct EventLog {
    std::vector<std::string> log;
    std::function<void(const std::string&)> after;

    void note(const std::string& event) {
        log.push_back(event);
        if (after) after(event);
    }
    bool has(const std::string& event) const {
        for (const auto& e : log) {
            if (e == event) return true;
        }
        return false;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : log) n += e == event;
        return n;
    }
};

}  // namespace testsupport
