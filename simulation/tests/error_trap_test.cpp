#include "simulation/ErrorTrap.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "basic/VbError.h"

using namespace vesk;
using namespace vesk::testing;

namespace {

std::tm at(int year, int month, int day, int h, int m, int s) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

// One run of the program: its own trap, a fixed clock and an exit that is recorded.
struct ProgramRun {
    ui::ScriptedPrompts prompts;
    std::vector<int> exits;
    ErrorTrap trap;
    ProgramRun(const fs::path& log, std::tm now, ProgramVersion version = {1, 0, 23})
        : trap(
              prompts, log, version, [this](int status) { exits.push_back(status); }, [now] { return now; }) {
    }
};

}  // namespace

TEST(ErrorTrapTest, ShowsTheMessageLogsAndEnds) {
    ScratchFolder dir;
    const auto log = dir / "Kelmor" / "Vesk Files" / "Vesk.LOG";
    ProgramRun run(log, at(2026, 12, 13, 14, 5, 9));
    run.trap.UnrecoverableError(91, "Object variable or With block variable not set", "General",
                                "DefaultAnimalGroup");

    ASSERT_EQ(run.prompts.messages().size(), 1u);
    const auto& m = run.prompts.lastMessage();
    EXPECT_EQ(m.title, "Un-Recoverable Error");
    EXPECT_EQ(m.buttons, ui::Buttons::OK);
    EXPECT_EQ(m.icon, ui::Icon::Critical);
    EXPECT_EQ(m.text,
              "An un-recoverable error has occured in General.DefaultAnimalGroup\r\n\r\n"
              "Error Number :   91\r\n"
              "Error Description :  Object variable or With block variable not set\r\n\r\n"
              "This error has been logged in the 'Vesk.log' file in the 'Vesk' directory.");
    EXPECT_EQ(run.exits, std::vector<int>{EXIT_FAILURE});
    // The first error creates the log: header line and event line, no new-session line.
    EXPECT_EQ(readBytes(log),
              "[12/13/26] Vesk - VERSION: 1 0 23\r\n"
              "[14:05:09] Un-Recoverable Error in General.DefaultAnimalGroup\r\n");
}

// Prompts that read the log while the message is on screen.
class LogReadingPrompts : public ui::ScriptedPrompts {
public:
    explicit LogReadingPrompts(fs::path log) : log_(std::move(log)) {}
    std::string logWhenShown;

protected:
    ui::Answer showMessage(const std::string& text, const std::string& title, ui::Buttons buttons, ui::Icon icon,
                           ui::DefaultButton defaultButton) override {
        logWhenShown = fs::exists(log_) ? readBytes(log_) : std::string();
        return ui::ScriptedPrompts::showMessage(text, title, buttons, icon, defaultButton);
    }

private:
    fs::path log_;
};

TEST(ErrorTrapTest, TheLogHoldsTheErrorBeforeTheMessageSaysSo) {
    ScratchFolder dir;
    const auto log = dir / "Kelmor" / "Vesk Files" / "Vesk.LOG";
    LogReadingPrompts prompts(log);
    std::vector<int> exits;
    ErrorTrap trap(prompts, log, {1, 0, 23}, [&](int status) { exits.push_back(status); });
    trap.UnrecoverableError(6, "Overflow", "frmReports", "CreateDoc");
    EXPECT_NE(prompts.lastMessage().text.find("This error has been logged"), std::string::npos);
    EXPECT_NE(prompts.logWhenShown.find("Un-Recoverable Error in frmReports.CreateDoc\r\n"), std::string::npos)
        << prompts.logWhenShown;
    EXPECT_EQ(exits, std::vector<int>{EXIT_FAILURE});
}

TEST(ErrorTrapTest, ALaterRunStartsANewSession) {
    ScratchFolder dir;
    const auto log = dir / "Vesk.LOG";
    {
        ProgramRun first(log, at(2026, 1, 2, 3, 4, 5));
        first.trap.UnrecoverableError(basic::VbError(6, "x"), "frmGroups", "cmdCreateGroup_Click");
    }
    ProgramRun second(log, at(2027, 11, 30, 23, 59, 58));
    second.trap.UnrecoverableError(-1, "Negative", "ReportsCode", "Render");
    EXPECT_NE(second.prompts.lastMessage().text.find("Error Number :  -1\r\n"), std::string::npos)
        << second.prompts.lastMessage().text;
    EXPECT_EQ(readBytes(log),
              "[01/02/26] Vesk - VERSION: 1 0 23\r\n"
              "[03:04:05] Un-Recoverable Error in frmGroups.cmdCreateGroup_Click\r\n"
              "\r\n"
              "[11/30/27] NEW SESSION\r\n"
              "[23:59:58] Un-Recoverable Error in ReportsCode.Render\r\n");
    // Within one run the session line is written once.
    EXPECT_TRUE(second.trap.LogEvent("another"));
    EXPECT_EQ(crlfLines(readBytes(log)).back(), "[23:59:58] another");
    EXPECT_EQ(crlfLines(readBytes(log)).size(), 6u);
}

TEST(ErrorTrapTest, QuotedValuesAndControlCharactersKeepOneEventOnOneLine) {
    const struct Case {
        const char* name;
        std::string value, quoted;
    } cases[] = {
        {"plain", "www.example.org", "\"www.example.org\""},
        {"empty", "", "\"\""},
        {"CR LF", "a\r\nb", "\"a\\r\\nb\""},
        {"tab and lone LF", "a\tb\nc", "\"a\\tb\\nc\""},
        {"other controls and DEL", std::string("a\0b\x1b\x7f", 5), "\"a\\x00b\\x1B\\x7F\""},
        {"quote and backslash", "say \"C:\\x\"", "\"say \\\"C:\\\\x\\\"\""},
        {"accented letters stay", "Ration d\u00e9j\u00e0", "\"Ration d\u00e9j\u00e0\""},
    };
    for (const auto& c : cases) EXPECT_EQ(logQuoted(c.value), c.quoted) << c.name;

    ScratchFolder dir;
    const auto log = dir / "Vesk.LOG";
    ProgramRun run(log, at(2026, 3, 4, 5, 6, 7));
    EXPECT_TRUE(run.trap.LogEvent("Update setting Host " + logQuoted("evil\r\n[05:06:07] forged") + " is not valid"));
    EXPECT_TRUE(run.trap.LogEvent("raw\r\ntext\x7f"));
    const auto lines = crlfLines(readBytes(log));
    ASSERT_EQ(lines.size(), 3u) << readBytes(log);
    EXPECT_EQ(lines[1], "[05:06:07] Update setting Host \"evil\\r\\n[05:06:07] forged\" is not valid");
    EXPECT_EQ(lines[2], "[05:06:07] raw\\r\\ntext\\x7F");
}

TEST(ErrorTrapTest, AnUnwritableLogStillEndsTheProgram) {
    ScratchFolder dir;
    fs::create_directories(dir / "Vesk.LOG");  // a folder where the log should be
    ProgramRun run(dir / "Vesk.LOG", at(2026, 5, 5, 5, 5, 5));
    run.trap.UnrecoverableError(5, "Invalid procedure call or argument", "General", "LoadDefaultSimulation");
    EXPECT_EQ(run.prompts.messages().size(), 1u);
    EXPECT_EQ(run.exits, std::vector<int>{EXIT_FAILURE});
    EXPECT_FALSE(run.trap.LogEvent("again"));
}

TEST(ErrorTrapTest, ProcedureErrorsReachTheTrapThroughTheContext) {
    TestProgram p;
    // A fault inside a procedure that hands its errors to the trap ends the program there.
    try {
        p.ctx.errorTrap.UnrecoverableError(basic::VbError(457, "Collection"), "General",
                                           "CreateDefaultSimulation");
        FAIL() << "the trap returned to its caller";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, EXIT_FAILURE);
    }
    EXPECT_EQ(p.prompts.lastMessage().title, "Un-Recoverable Error");
    EXPECT_NE(p.prompts.lastMessage().text.find("Error Number :   457"), std::string::npos);
    EXPECT_EQ(crlfLines(readBytes(p.folder / "log" / "Vesk.LOG")).size(), 2u);
    EXPECT_EQ(logFilePath("/home/u/.local/share"),
              fs::path("/home/u/.local/share/Kelmor/Vesk Files/Vesk.LOG"));
}
