#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../../../lumet/tests/support/event_log.h"
#include "harlo/download.h"

namespace testsupport {

// Writes every Download event into a log; `after` runs once each event is logged.
struct DownloadRecorder : harlo::DownloadEvents, EventLog {
    int32_t errNumber = 0;
    std::string errSource;
    std::string errDescription;
    std::vector<std::pair<int64_t, int64_t>> progress;

    // The log with runs of DownloadProgress folded into one, since data arrives in varying pieces.
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        for (const auto& e : log) {
            if (e == "DownloadProgress" && !out.empty() && out.back() == e) continue;
            out.push_back(e);
        }
        return out;
    }

    void ContactingServer() override { note("ContactingServer"); }
    void Connected() override { note("Connected"); }
    void Disconnected() override { note("Disconnected"); }
    void SendingServerRequest() override { note("SendingServerRequest"); }
    void SendProgress(int32_t, int32_t remaining) override {
        note(remaining == 0 ? "SendProgress" : "SendProgress(partial)");
    }
    void SendCompleted() override { note("SendCompleted"); }
    void DownloadStarted() override { note("DownloadStarted"); }
    void DownloadProgress(int64_t received, int64_t remaining) override {
        progress.emplace_back(received, remaining);
        note("DownloadProgress");
    }
    void DownloadCompleted() override { note("DownloadCompleted"); }
    void FileInfoRetrieved() override { note("FileInfoRetrieved"); }
    void Error(int32_t number, const std::string& source, const std::string& description) override {
        errNumber = number;
        errSource = source;
        errDescription = description;
        note("Error");
    }
};

}  // namespace testsupport
