#pragma once

#include <functional>
#include <string>
#include <vector>

#include "event_log.h"
#include "lumet/socket.h"

namespace testsupport {

// Writes every Socket event into a log; `after` runs once each event is logged.
struct Recorder : lumet::SocketEvents, EventLog {
    bool cancelRequests = false;
    int32_t errNumber = 0;
    std::string errSource;
    std::string errDescription;
    int32_t bytesSent = 0;

    // The log with runs of the same event folded into one, since data arrives in varying pieces.
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        for (const auto& e : log) {
            if (out.empty() || out.back() != e) out.push_back(e);
        }
        return out;
    }

    void Listening() override { note("Listening"); }
    void ConnectionRequest(int32_t, bool& cancel) override {
        cancel = cancelRequests;
        note("ConnectionRequest");
    }
    void Connected() override { note("Connected"); }
    void Disconnected() override { note("Disconnected"); }
    void DataArrival(int32_t) override { note("DataArrival"); }
    void SendingData() override { note("SendingData"); }
    void SendCompleted() override { note("SendCompleted"); }
    void SendProgress(int32_t sent, int32_t remaining) override {
        bytesSent += sent;
        note(remaining == 0 ? "SendProgress(done)" : "SendProgress(partial)");
    }
    void Error(int32_t number, const std::string& source, const std::string& description) override {
        errNumber = number;
        errSource = source;
        errDescription = description;
        note("Error");
    }
};

}  // namespace testsupport
