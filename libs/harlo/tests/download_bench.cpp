// Downloads a 64 MiB file over loopback: from a plain C++ server (the client's own cost shows) and
// from Python's http.server (the same server a hand-run curl can be timed against).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "harlo/download.h"
#include "support/python_http.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kFileSize = 64u << 20;

const std::string& fileBytes() {
    static const std::string bytes = [] {
        std::string b(kFileSize, '\0');
        uint32_t x = 2463534242u;
        for (auto& c : b) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        return b;
    }();
    return bytes;
}

void downloadLoop(benchmark::State& state, uint16_t port) {
    testsupport::TempDir local;
    lumet::EventPump pump;
    harlo::Download dl(pump);
    dl.setRemoteHost("127.0.0.1");
    dl.setRemotePort(port);
    dl.setRemoteFile("/big.bin");
    dl.setLocalPath(local.path());
    for (auto _ : state) {
        dl.StartDownload();
        while (!dl.Finished()) pump.processEvents(100);
        if (dl.BytesReceived() != static_cast<int64_t>(kFileSize) ||
            std::filesystem::file_size(local.file("big.bin")) != kFileSize) {
            state.SkipWithError("incomplete download");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// The server runs in a child process: a server thread inside the client's process shares its
// scheduling and turned out several times slower than either end alone.
void BM_Download64MiB_PlainServer(benchmark::State& state) {
    const std::string& bytes = fileBytes();
    int ports[2];
    int quit[2];
    if (::pipe(ports) != 0 || ::pipe(quit) != 0) {
        state.SkipWithError("pipe");
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ports[0]);
        ::close(quit[1]);
        const std::string header =
            "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kFileSize) + "\r\n\r\n";
        testsupport::LoopbackServer server([&](int fd) {
            testsupport::readHeader(fd);
            testsupport::sendAll(fd, header);
            // In pieces, as a file server sends.
            const std::string_view all = bytes;
            for (std::size_t at = 0; at < all.size(); at += 64 * 1024) {
                if (!testsupport::sendAll(fd, all.substr(at, 64 * 1024))) break;
            }
        });
        const uint16_t port = server.port();
        [[maybe_unused]] ssize_t w = ::write(ports[1], &port, sizeof port);
        char c;
        [[maybe_unused]] ssize_t r = ::read(quit[0], &c, 1);  // until the parent closes its end
        ::_exit(0);
    }
    ::close(ports[1]);
    ::close(quit[0]);
    uint16_t port = 0;
    if (::read(ports[0], &port, sizeof port) == sizeof port) {
        downloadLoop(state, port);
    } else {
        state.SkipWithError("server did not start");
    }
    ::close(ports[0]);
    ::close(quit[1]);
    ::waitpid(child, nullptr, 0);
}
BENCHMARK(BM_Download64MiB_PlainServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Download64MiB_PythonHttpServer(benchmark::State& state) {
    testsupport::TempDir served;
    testsupport::writeFile(served.file("big.bin"), fileBytes());
    testsupport::PythonHttpServer server(served.path());
    downloadLoop(state, server.port());
}
BENCHMARK(BM_Download64MiB_PythonHttpServer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
