// Opening a document: a missing file, no opener, and an opener that gives up are each reported
// with the file's full path; an opener that gives up after the caller is gone says nothing.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "lumet/event_pump.h"
#include "shell/DocumentOpener.h"
#include "ui/ScriptedPrompts.h"

namespace vesk::shell::screens {
namespace {

namespace fs = std::filesystem;

// The opener's thread hands its report to the message thread as in the program: through the event
// pump, which the test drives where the program's Qt loop would.
class PostQueue {
public:
    DocumentOpener::Post post() { return pump_.workPoster(); }
    // Waits on the pump for what is handed over next and runs it; false when nothing came within
    // the limit.
    bool runNext(std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (pump_.processEvents(static_cast<int>(left.count())) > 0) return true;
        }
    }

private:
    lumet::EventPump pump_;
};

struct DocumentOpenerTest : ::testing::Test {
    DocumentOpenerTest() {
        std::string pattern = (fs::temp_directory_path() / "vesk-opener-test-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        document = dir / "Vesk_help.pdf";
        std::ofstream(document) << "%PDF-";
    }
    ~DocumentOpenerTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // An opener that ends with the given status, as xdg-open does (3: no program for the file).
    void openerEndingWith(int status) {
        const fs::path opener = dir / ("opener-" + std::to_string(status));
        std::ofstream(opener) << "#!/bin/sh\nexit " << status << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        folders.setOpener(opener.string());
    }

    fs::path dir, document;
    brenix::SystemFolder folders;
    ui::ScriptedPrompts prompts;
    PostQueue queue;
};

TEST_F(DocumentOpenerTest, AMissingFileIsNamedWithItsFullPath) {
    openerEndingWith(0);
    DocumentOpener opener(folders, prompts, queue.post());
    opener.open((dir / "Pelto_manual.pdf").string());
    EXPECT_EQ(prompts.lastMessage().text, "The file \"" + (dir / "Pelto_manual.pdf").string() + "\" does not exist.");
    EXPECT_EQ(prompts.lastMessage().title, "Vesk");

    // A relative name is shown as the full path it stands for.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    opener.open("sub/../Comments 0000.TXT");
    fs::current_path(previous);
    EXPECT_EQ(prompts.lastMessage().text, "The file \"" + (dir / "Comments 0000.TXT").string() + "\" does not exist.");
}

TEST_F(DocumentOpenerTest, NothingToOpenTheFileIsSaid) {
    const std::string said = DocumentOpener::notOpenedText(document.string());
    EXPECT_NE(said.find("\"" + document.string() + "\""), std::string::npos);

    // No opener at all: said at once.
    folders.setOpener((dir / "no such opener").string());
    DocumentOpener opener(folders, prompts, queue.post());
    opener.open(document.string());
    EXPECT_EQ(prompts.lastMessage().text, said);

    // An opener that finds no program for the file: said when it ends, on the message thread.
    prompts.clearRecord();
    openerEndingWith(3);
    opener.open(document.string());
    EXPECT_TRUE(prompts.messages().empty());
    ASSERT_TRUE(queue.runNext());
    EXPECT_EQ(prompts.lastMessage().text, said);
    EXPECT_EQ(prompts.messages().size(), 1u);
}

// The program's web page (Help > Vesk website, About > Web): without a browser the message
// names the address, whether the opener cannot start or gives up later.
TEST_F(DocumentOpenerTest, AWebAddressNoBrowserOpensIsNamed) {
    const std::string address = "https://www.example.org/vesk";
    const std::string said = DocumentOpener::addressNotOpenedText(address);
    EXPECT_NE(said.find("\"" + address + "\""), std::string::npos);
    DocumentOpener opener(folders, prompts, queue.post());

    folders.setOpener((dir / "no such opener").string());
    opener.openAddress(address);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.lastMessage().text, said);
    EXPECT_EQ(prompts.lastMessage().title, "Vesk");

    prompts.clearRecord();
    openerEndingWith(3);
    opener.openAddress(address);
    EXPECT_TRUE(prompts.messages().empty());
    ASSERT_TRUE(queue.runNext());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.lastMessage().text, said);

    // A browser that opens it: nothing to say.
    prompts.clearRecord();
    openerEndingWith(0);
    opener.openAddress(address);
    EXPECT_FALSE(queue.runNext(std::chrono::seconds(2)));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(DocumentOpenerTest, AnOpenerThatGivesUpAfterTheCallerIsGoneSaysNothing) {
    openerEndingWith(4);
    {
        DocumentOpener opener(folders, prompts, queue.post());
        opener.open(document.string());
    }
    ASSERT_TRUE(queue.runNext());
    EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
}  // namespace vesk::shell::screens
