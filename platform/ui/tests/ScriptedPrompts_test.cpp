#include "ui/ScriptedPrompts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

using namespace vesk::ui;

TEST(DefaultAnswer, EnterPressesTheDefaultButtonOfEachSet) {
    const struct {
        Buttons buttons;
        DefaultButton def;
        Answer expected;
    } cases[] = {
        {Buttons::OK, DefaultButton::Second, Answer::OK},
        {Buttons::OKCancel, DefaultButton::First, Answer::OK},
        {Buttons::OKCancel, DefaultButton::Second, Answer::Cancel},
        {Buttons::YesNo, DefaultButton::Second, Answer::No},
        {Buttons::YesNoCancel, DefaultButton::Third, Answer::Cancel},
        {Buttons::YesNoCancel, DefaultButton::First, Answer::Yes},
        {Buttons::RetryCancel, DefaultButton::First, Answer::Retry},
        {Buttons::AbortRetryIgnore, DefaultButton::Third, Answer::Ignore},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultAnswer(c.buttons, c.def), c.expected)
            << static_cast<int>(c.buttons) << "/" << static_cast<int>(c.def);
}

TEST(ScriptedPrompts, AnswersFromTheQueueThenWithTheDefaultButton) {
    ScriptedPrompts p;
    p.queueAnswer(Answer::No);
    EXPECT_EQ(p.messageBox("Save first?", "Vesk", Buttons::YesNoCancel, Icon::Question), Answer::No);
    EXPECT_EQ(p.messageBox("Quit?", "Vesk", Buttons::YesNo, Icon::Question, DefaultButton::Second),
              Answer::No);
    EXPECT_EQ(p.messageBox("Done", "Vesk"), Answer::OK);
    ASSERT_EQ(p.messages().size(), 3u);
    EXPECT_EQ(p.messages()[0].text, "Save first?");
    EXPECT_EQ(p.messages()[0].icon, Icon::Question);
    EXPECT_EQ(p.messages()[1].defaultButton, DefaultButton::Second);
    EXPECT_EQ(p.lastMessage().title, "Vesk");
    EXPECT_EQ(p.pendingAnswers(), 0u);
}

TEST(ScriptedPrompts, InputAndFileDialogs) {
    ScriptedPrompts p;
    p.queueInput(std::nullopt);
    EXPECT_EQ(p.inputBox("Name?", "New Group", "Heifers"), std::nullopt);
    EXPECT_EQ(p.inputBox("Name?", "New Group", "Heifers"), "Heifers");
    p.queueInput("Cows");
    EXPECT_EQ(p.inputBox("Name?", "New Group"), "Cows");
    EXPECT_EQ(p.inputs().size(), 3u);

    FileDialogOptions o;
    o.filter = "Simulation Files (*.vsks)|*.vsks";
    o.initialFolder = "/tmp";
    p.queueFile("/tmp/a.vsks");
    EXPECT_EQ(p.openFileDialog(o), "/tmp/a.vsks");
    EXPECT_EQ(p.saveFileDialog(o), "");
    ASSERT_EQ(p.fileDialogs().size(), 2u);
    EXPECT_FALSE(p.fileDialogs()[0].save);
    EXPECT_TRUE(p.fileDialogs()[1].save);
    EXPECT_EQ(p.fileDialogs()[1].options.initialFolder, "/tmp");
}

TEST(ScriptedPrompts, StatusBusyAndPump) {
    ScriptedPrompts p;
    p.setStatusPanel(StatusPanel::Status, "Working...");
    p.setStatusPanel(StatusPanel::Location, "Feeds");
    EXPECT_EQ(p.statusPanel(StatusPanel::Status), "Working...");
    EXPECT_EQ(p.statusPanel(StatusPanel::Location), "Feeds");
    EXPECT_EQ(p.statusChanges().size(), 2u);
    {
        BusyCursor busy(p);
        EXPECT_TRUE(p.busy());
        p.pumpEvents();
    }
    EXPECT_FALSE(p.busy());
    EXPECT_EQ(p.busyCount(), 1);
    EXPECT_EQ(p.pumps(), 1);
    p.clearRecord();
    EXPECT_TRUE(p.messages().empty());
    EXPECT_EQ(p.statusPanel(StatusPanel::Status), "Working...");
}

TEST(ScriptedPrompts, AWaitNoticeStopsAsScriptedOrLastsUntilTheWaitIsOver) {
    int release[2];
    ASSERT_EQ(pipe2(release, O_NONBLOCK), 0);
    int asked = 0;
    const auto over = [&] {
        ++asked;
        char byte = 0;
        return read(release[0], &byte, 1) == 1;
    };
    ScriptedPrompts p;
    p.queueWait(ScriptedPrompts::WaitAnswer::Stop);
    EXPECT_FALSE(p.waitNotice("Held.", "Feed Libraries", release[0], over));
    EXPECT_EQ(asked, 0);
    // Unscripted, it sleeps on the descriptor until the release comes.
    std::thread other([&] { EXPECT_EQ(write(release[1], "r", 1), 1); });
    EXPECT_TRUE(p.waitNotice("Held again.", "Feed Libraries", release[0], over));
    other.join();
    ASSERT_EQ(p.waits().size(), 2u);
    EXPECT_EQ(p.waits()[0].text, "Held.");
    EXPECT_EQ(p.waits()[0].answer, ScriptedPrompts::WaitAnswer::Stop);
    EXPECT_EQ(p.waits()[1].title, "Feed Libraries");
    EXPECT_EQ(p.waits()[1].answer, ScriptedPrompts::WaitAnswer::UntilOver);
    close(release[0]);
    close(release[1]);
}
