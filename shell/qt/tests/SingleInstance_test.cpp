// One instance per user: the second asks, and on No activates the first.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include "ShellTestSupport.h"
#include "shell/qt/SingleInstance.h"

namespace vesk::shell {
namespace {

TEST(SingleInstance, SecondInstanceAnsweredNoActivatesTheFirstAndEnds) {
    testing::ensureApp();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ui::ScriptedPrompts firstPrompts;
    ASSERT_EQ(checkInstance(first, firstPrompts), InstanceDecision::First);
    EXPECT_TRUE(firstPrompts.messages().empty());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(folder.path());
    ui::ScriptedPrompts prompts;
    prompts.queueAnswer(ui::Answer::No);
    EXPECT_EQ(checkInstance(second, prompts), InstanceDecision::Refused);
    const auto question = prompts.lastMessage();
    EXPECT_EQ(question.text, "An instance of the Vesk program is already running. Do you want to open a new instance");
    EXPECT_EQ(question.title, "Vesk Instance");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(question.icon, ui::Icon::Question);
    EXPECT_EQ(question.defaultButton, ui::DefaultButton::Second);
    EXPECT_TRUE(activated.wait(2000));
}

TEST(SingleInstance, EnterAtTheQuestionIsNo) {
    testing::ensureApp();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    SingleInstance second(folder.path());
    ui::ScriptedPrompts prompts;  // no scripted answer: the default button
    EXPECT_EQ(checkInstance(second, prompts), InstanceDecision::Refused);
}

TEST(SingleInstance, YesOpensASecondInstanceAndTheFirstStaysAlone) {
    testing::ensureApp();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    SingleInstance second(folder.path());
    ui::ScriptedPrompts prompts;
    prompts.queueAnswer(ui::Answer::Yes);
    EXPECT_EQ(checkInstance(second, prompts), InstanceDecision::SecondAdmitted);
    EXPECT_FALSE(activated.wait(200));
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstEnds) {
    testing::ensureApp();
    QTemporaryDir folder;
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance later(folder.path());
    EXPECT_TRUE(later.acquire());
}

TEST(SingleInstance, ALockLeftByAProcessThatIsGoneIsTakenOver) {
    testing::ensureApp();
    QTemporaryDir folder;
    QFile stale(folder.path() + "/vesk.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Process 999999 does not run on this machine.
    stale.write("999999\nshell_test\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstance instance(folder.path());
    EXPECT_TRUE(instance.acquire());
}

TEST(SingleInstance, ALongRunningFirstInstanceKeepsItsLock) {
    testing::ensureApp();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    // The first instance has run for a day.
    QFile lock(folder.path() + "/vesk.lock");
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();
    SingleInstance second(folder.path());
    EXPECT_FALSE(second.acquire());
}

// The refused start writes nothing, and the running window comes to the front.
TEST(SingleInstance, RefusedStartWritesNothingAndTheRunningWindowIsActivated) {
    testing::ShellWorld world;
    MainWindow& w = world.start();
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.acquire());
    QObject::connect(&first, &SingleInstance::activationRequested, &w, [&w] {
        if (w.isMinimized()) w.showNormal();
        w.raise();
        w.activateWindow();
    });
    w.showMinimized();
    namespace fs = std::filesystem;
    fs::remove(world.home->settingsFile());

    SingleInstance second(folder.path());
    ui::ScriptedPrompts prompts;
    prompts.queueAnswer(ui::Answer::No);
    EXPECT_EQ(checkInstance(second, prompts), InstanceDecision::Refused);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(activated.wait(2000));
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(fs::exists(world.home->settingsFile()));
}

}  // namespace
}  // namespace vesk::shell
