// The real program in a desktop session whose session manager is the test's own, with Orca
// listening: the question a log-off brings up over Edit Inputs is read whole, its title and its
// text, as the same question is when the window's Escape brings it, also where the user was in
// another program when the log-off began. The user listens before each step, as with every Orca
// test: keys typed ahead of what Orca has said reach it after the question has come up, and Orca
// then takes the question's window for one already presented (the window's own Escape alike).
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include <string>
#include <vector>

#include "OrcaSpeech.h"

// Last: Xlib's macros (None, Bool, KeyPress...) would clash with Qt's names.
#include "ProgramRunFixture.h"

namespace vesk::shell {
namespace {

using testing::kHang;
using testing::ProgramInSession;
using ui::qt::testing::OrcaSpeech;

TEST_F(ProgramInSession, ALogOffsQuestionOverEditInputsIsHeardWhole) {
    ASSERT_NO_FATAL_FAILURE(ready());
    OrcaSpeech orca;
    ASSERT_TRUE(orca.start()) << orca.error().toStdString();
    int m = orca.mark();
    const Window inputs = typeIntoAllInputs({XK_3, XK_7});
    ASSERT_NE(inputs, 0u);
    // The user has heard the number taken before going on.
    ASSERT_GE(orca.waitFor(QRegularExpression("^37"), m), 0) << orca.said(m);
    enum class Way { Escape, LogOff, LogOffFromElsewhere };
    for (const Way way : {Way::Escape, Way::LogOff, Way::LogOffFromElsewhere}) {
        SCOPED_TRACE(way == Way::Escape ? "the window's Escape"
                     : way == Way::LogOff ? "a log-off"
                                          : "a log-off begun in another program");
        ASSERT_TRUE(x.caughtUp(inputs));
        const std::vector<Window> known = windows();
        if (way == Way::LogOffFromElsewhere) x.focus(x.root());
        m = orca.mark();
        if (way == Way::Escape) {
            x.focus(inputs);
            x.key(inputs, XK_Escape);
        } else {
            session().askLogOff();
        }
        const Window question = nextWindow(known);
        ASSERT_NE(question, 0u) << "nothing was asked";
        EXPECT_EQ(x.title(question), "Cancel Changes?");
        // Read whole as it comes: its title and its text.
        EXPECT_GE(orca.waitFor(QRegularExpression("Exit without saving changes"), m), 0) << orca.said(m);
        EXPECT_GE(orca.find(QRegularExpression("Cancel Changes"), m), 0) << orca.said(m);
        ASSERT_TRUE(x.caughtUp(question));
        m = orca.mark();
        x.focus(question);
        x.key(question, XK_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shows(question); }, kHang));
        // Back in the window, on the number.
        ASSERT_GE(orca.waitFor(QRegularExpression("^37"), m), 0) << orca.said(m);
        if (way != Way::Escape) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return session().answer() != testsupport::SessionManagerPeer::Answer::Pending; }, kHang));
            EXPECT_EQ(session().answer(), testsupport::SessionManagerPeer::Answer::Cancelled);
        }
        EXPECT_TRUE(shows(inputs));
        ASSERT_EQ(program.state(), QProcess::Running);
    }
}

}  // namespace
}  // namespace vesk::shell
