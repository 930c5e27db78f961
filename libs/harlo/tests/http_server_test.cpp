// The downloader against Python's http.server speaking HTTP/1.0.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "harlo/download.h"
#include "support/download_recorder.h"
#include "support/python_http.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DownloadRecorder;
using testsupport::pumpUntil;
using testsupport::TempDir;
using Events = std::vector<std::string>;

// One server for the whole suite: starting Python takes a moment.
class HttpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        served_ = new TempDir;
        std::mt19937 gen(1234);
        std::string bytes(256 * 1024 + 17, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i < 256 ? i : gen());
        std::filesystem::create_directory(served_->file("download"));
        testsupport::writeFile(served_->file("download/vesk_setup.zip"), bytes);
        testsupport::writeFile(served_->file("download/update.txt"), "1.0.1\r\nnew version\r\n");
        server_ = new testsupport::PythonHttpServer(served_->path());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete served_;
    }

    void SetUp() override {
        dl_ = std::make_unique<harlo::Download>(pump_, &rec_);
        dl_->setRemoteHost("127.0.0.1");
        dl_->setRemotePort(server_->port());
        dl_->setLocalPath(local_.path());
    }

    bool run(bool head) {
        if (head) {
            dl_->GetFileInformation();
            return pumpUntil(pump_, [&] { return rec_.has("Disconnected"); });
        }
        dl_->StartDownload();
        return pumpUntil(pump_, [&] { return dl_->Finished(); });
    }

    static TempDir* served_;
    static testsupport::PythonHttpServer* server_;
    lumet::EventPump pump_;
    DownloadRecorder rec_;
    TempDir local_;
    std::unique_ptr<harlo::Download> dl_;
};

TempDir* HttpServerTest::served_ = nullptr;
testsupport::PythonHttpServer* HttpServerTest::server_ = nullptr;

TEST_F(HttpServerTest, BinaryFileArrivesByteForByte) {
    dl_->setRemoteFile("download/vesk_setup.zip");
    ASSERT_TRUE(run(false));
    EXPECT_EQ(rec_.folded(),
              (Events{"ContactingServer", "Connected", "SendingServerRequest", "SendingServerRequest",
                      "SendProgress", "SendCompleted", "FileInfoRetrieved", "DownloadStarted",
                      "DownloadProgress", "DownloadCompleted", "Disconnected"}));
    const std::string expected = testsupport::readFile(served_->file("download/vesk_setup.zip"));
    EXPECT_EQ(dl_->FileLength(), static_cast<int64_t>(expected.size()));
    EXPECT_TRUE(testsupport::readFile(local_.file("vesk_setup.zip")) == expected);
    EXPECT_EQ(local_.names(), (std::vector<std::string>{"vesk_setup.zip"}));
    for (const auto& [received, remaining] : rec_.progress) {
        EXPECT_EQ(received + remaining, static_cast<int64_t>(expected.size()));
    }
}

TEST_F(HttpServerTest, HeadGivesTheFileLength) {
    dl_->setRemoteFile("/download/update.txt");
    ASSERT_TRUE(run(true));
    EXPECT_EQ(rec_.log,
              (Events{"ContactingServer", "Connected", "SendingServerRequest", "SendingServerRequest",
                      "SendProgress", "SendCompleted", "FileInfoRetrieved", "Disconnected"}));
    EXPECT_EQ(dl_->FileLength(), 20);
    EXPECT_TRUE(local_.names().empty());
}

TEST_F(HttpServerTest, MissingFileOnHeadIsNotFound) {
    dl_->setRemoteFile("/download/none.txt");
    ASSERT_TRUE(run(true));
    EXPECT_EQ(Events(rec_.log.end() - 2, rec_.log.end()), (Events{"Error", "Disconnected"}));
    EXPECT_FALSE(rec_.has("FileInfoRetrieved"));
    EXPECT_EQ(rec_.errNumber, 1);
    EXPECT_EQ(rec_.errSource, "2");
    EXPECT_EQ(rec_.errDescription, "Not Found");
}

TEST_F(HttpServerTest, MissingFileOnGetDoesNotStartTheDownload) {
    dl_->setRemoteFile("/download/none.txt");
    ASSERT_TRUE(run(false));
    EXPECT_EQ(Events(rec_.log.end() - 2, rec_.log.end()), (Events{"Error", "Disconnected"}));
    EXPECT_FALSE(rec_.has("DownloadStarted"));
    EXPECT_EQ(rec_.errNumber, harlo::kErrDownload);
    EXPECT_EQ(rec_.errDescription, "Error starting download.");
    EXPECT_TRUE(local_.names().empty());
}

TEST_F(HttpServerTest, OneDownloadObjectServesSeveralTransfers) {
    dl_->setRemoteFile("/download/update.txt");
    ASSERT_TRUE(run(true));
    EXPECT_EQ(dl_->FileLength(), 20);
    rec_.log.clear();
    ASSERT_TRUE(run(false));
    EXPECT_EQ(testsupport::readFile(local_.file("update.txt")), "1.0.1\r\nnew version\r\n");
    rec_.log.clear();
    dl_->setRemoteFile("/download/vesk_setup.zip");
    ASSERT_TRUE(run(false));
    EXPECT_TRUE(rec_.has("DownloadCompleted"));
    EXPECT_EQ(local_.names().size(), 2u);
}

}  // namespace
