// Sends over loopback: one large send that the network takes a piece at a time (a reader that
// reads in small pieces, a small send buffer), so most of it waits in the socket's send queue;
// and the common case, small sends that the network takes whole.
#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "lumet/socket.h"
#include "support/loopback_server.h"

namespace {

// Counts what a loopback reader has taken, reading `piece` bytes at a time until the sender closes.
class CountingReader {
public:
    explicit CountingReader(std::size_t piece)
        : server_([this, piece](int fd) {
              std::string buffer(piece, '\0');
              ssize_t n;
              while ((n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0) {
                  {
                      std::lock_guard lock(mutex_);
                      received_ += static_cast<uint64_t>(n);
                  }
                  changed_.notify_all();
              }
          }) {}

    uint16_t port() const { return server_.port(); }
    // Waits until `total` bytes have been read; false after a minute (a hang guard only).
    bool waitFor(uint64_t total) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return received_ >= total; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t received_ = 0;
    testsupport::LoopbackServer server_;  // last: its thread stops before the rest goes
};

// Counts completions and pieces only, so the handlers cost next to nothing.
struct Completions : lumet::SocketEvents {
    bool connected = false;
    int completed = 0;
    int64_t pieces = 0;
    void Connected() override { connected = true; }
    void SendProgress(int32_t, int32_t) override { ++pieces; }
    void SendCompleted() override { ++completed; }
};

// A socket connected over loopback to a reader taking `piece` bytes at a time.
struct Line {
    explicit Line(std::size_t piece) : reader(piece), sock(pump, &events) {
        sock.Connect("127.0.0.1", reader.port());
        connected = testsupport::pumpUntil(pump, [&] { return events.connected; });
    }
    CountingReader reader;  // first: it ends once the socket has closed
    lumet::EventPump pump;
    Completions events;
    lumet::Socket sock;
    bool connected = false;
};

// One send of range(0) bytes per iteration to a reader taking 4 KiB at a time, through a 64 KiB
// send buffer: the queue goes out in pieces of about 128 KiB, eight per MiB. (A smaller buffer
// holds one loopback segment only, and each piece then waits for the peer's delayed ACK.)
void BM_LargeSendThroughASlowReader(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    Line line(4096);
    if (!line.connected) {
        state.SkipWithError("no connection");
        return;
    }
    const int sendBuffer = 64 << 10;
    ::setsockopt(line.sock.SocketHandle(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
    const lumet::Value value = std::move(data);  // the send's own copy is what is timed
    uint64_t total = 0;
    for (auto _ : state) {
        const int before = line.events.completed;
        line.sock.SendData(value);
        total += size;
        if (!testsupport::pumpUntil(line.pump, [&] { return line.events.completed > before; }) ||
            !line.reader.waitFor(total)) {
            state.SkipWithError("send did not complete");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(total));
    state.counters["pieces"] =
        benchmark::Counter(static_cast<double>(line.events.pieces), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LargeSendThroughASlowReader)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Batches of 64 sends of 100 bytes to a reader that keeps up, each batch pumped to its completion.
void BM_SmallSends(benchmark::State& state) {
    constexpr int kBatch = 64;
    constexpr std::size_t kSize = 100;
    const lumet::Value message = std::string(kSize, 'm');
    Line line(64 << 10);
    if (!line.connected) {
        state.SkipWithError("no connection");
        return;
    }
    uint64_t total = 0;
    for (auto _ : state) {
        const int before = line.events.completed;
        for (int i = 0; i < kBatch; ++i) line.sock.SendData(message);
        total += kBatch * kSize;
        if (!testsupport::pumpUntil(line.pump, [&] { return line.events.completed > before; })) {
            state.SkipWithError("send did not complete");
            break;
        }
    }
    state.counters["sends"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch), benchmark::Counter::kIsRate);
    if (!line.reader.waitFor(total)) state.SkipWithError("reader did not get everything");
}
BENCHMARK(BM_SmallSends)->UseRealTime();

}  // namespace
