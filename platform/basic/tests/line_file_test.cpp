#include "basic/LineFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ErrorNumber.h"

using namespace vesk::basic;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> allLines(std::string_view bytes) {
    auto r = LineReader::fromBytes(bytes);
    std::vector<std::string> out;
    std::string line;
    while (r.tryReadLine(line)) out.push_back(line);
    return out;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vesk_linefile_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    size_t entries() {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

}  // namespace

TEST(LineReader, EveryKindOfLineEnding) {
    using V = std::vector<std::string>;
    const struct {
        const char* bytes;
        V lines;
    } cases[] = {
        {"a\r\nb\r\n", V{"a", "b"}},
        {"a\rb\r", V{"a", "b"}},
        {"a\nb\n", V{"a", "b"}},
        {"a\r\nb\rc\nd", V{"a", "b", "c", "d"}},
        {"a\r\n\r\nb", V{"a", "", "b"}},
        {"a\n\rb", V{"a", "", "b"}},
        {"\r\n", V{""}},
        {"", V{}},
        {" x \r\n", V{" x "}},
    };
    for (const auto& c : cases) EXPECT_EQ(allLines(c.bytes), c.lines) << '"' << c.bytes << '"';
}

TEST(LineReader, DecodesTheCodePageAndStopsAtTheEnd) {
    auto r = LineReader::fromBytes("Caf\xE9\r\n");
    EXPECT_EQ(r.readLine(), "Caf\xC3\xA9");
    EXPECT_EQ(r.lineNumber(), 1u);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(errorNumberOf([&] { r.readLine(); }), 62);
}

TEST(LineWriter, EndsLinesWithCrLfInTheCodePage) {
    LineWriter w;
    w.writeLine("Caf\xC3\xA9");
    w.writeLine("");
    w.writeLine(" 2 ");
    EXPECT_EQ(w.bytes(), "Caf\xE9\r\n\r\n 2 \r\n");
    EXPECT_EQ(w.lineCount(), 3u);
}

TEST_F(TempFolder, CommitReplacesTheFileAndLeavesNoTemporaryBehind) {
    const auto target = dir_ / "herd.vsks";
    put(target, "old\r\n");
    ::chmod(target.c_str(), 0640);
    LineWriter w;
    w.writeLine("new");
    w.commit(target);
    EXPECT_EQ(slurp(target), "new\r\n");
    EXPECT_EQ(entries(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replacement keeps the file's permissions";

    auto r = LineReader::open(target);
    EXPECT_EQ(r.readLine(), "new");
}

TEST_F(TempFolder, MissingFilesAndFolders) {
    EXPECT_EQ(errorNumberOf([&] { LineReader::open(dir_ / "none.vsks"); }), 53);
    EXPECT_EQ(errorNumberOf([&] { LineReader::open(dir_ / "nofolder" / "none.vsks"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { writeFileAtomically(dir_ / "nofolder" / "x.vsks", "x"); }), 76);
    EXPECT_EQ(errorNumberOf([&] { LineReader::open(dir_); }), 75) << "a folder is not a file";
}

TEST_F(TempFolder, AWriteThatFailsHalfWayLeavesThePreviousFile) {
    const auto target = dir_ / "herd.vsks";
    put(target, "previous content\r\n");
    const std::string big(200000, 'x');

    // Let the disk "fill up" after 4 KiB: the write fails in the middle of the temporary file.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int error = errorNumberOf([&] { writeFileAtomically(target, big); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, 61);
    EXPECT_EQ(slurp(target), "previous content\r\n");
    EXPECT_EQ(entries(), 1u) << "the partial temporary file is removed";
}

TEST_F(TempFolder, RenameOverAFolderFailsWithoutLosingIt) {
    const auto target = dir_ / "taken";
    fs::create_directory(target);
    put(target / "inside", "keep");
    EXPECT_NE(errorNumberOf([&] { writeFileAtomically(target, "x"); }), 0);
    EXPECT_EQ(slurp(target / "inside"), "keep");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TempFolder, AppendAddsToTheEnd) {
    const auto log = dir_ / "x.LOG";
    appendToFile(log, "one\r\n");
    appendToFile(log, "two\r\n");
    EXPECT_EQ(slurp(log), "one\r\ntwo\r\n");
    EXPECT_EQ(errorNumberOf([&] { appendToFile(dir_ / "no" / "x.LOG", "a"); }), 76);
}

TEST(FileErrors, SystemErrorsMapToTheClassicNumbers) {
    const struct {
        int err;
        bool reading;
        int number;
    } cases[] = {
        {ENOENT, true, vberr::kFileNotFound},    {ENOENT, false, vberr::kPathNotFound},
        {ENOTDIR, true, vberr::kPathNotFound},   {EACCES, true, vberr::kPermissionDenied},
        {ENOSPC, false, vberr::kDiskFull},       {EIO, true, vberr::kDeviceIOError},
        {ENOMEDIUM, true, vberr::kDiskNotReady}, {EBUSY, false, vberr::kPathFileAccessError},
    };
    for (const auto& c : cases) EXPECT_EQ(fileErrorNumber(c.err, c.reading), c.number) << c.err;
    EXPECT_EQ(vbErrorDescription(vberr::kDiskNotReady), "Disk not ready");
}
