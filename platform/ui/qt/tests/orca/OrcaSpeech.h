#pragma once
// The screen reader Orca, started for a test on the test's own buses, with its speech logged
// instead of voiced: a test drives the program by keys and asserts what Orca says.
//
// Orca runs as a child process (orca-logged-speech beside this file, started with the system's
// python3) with a private HOME and XDG folders: speech on, written one utterance a line to a pipe
// this object reads; no braille, no sound, no key echo, no tutorial messages; nothing read from or
// written to the user's own settings. It neither checks for nor ends any other Orca: a user's
// screen reader goes on running, and that one cannot see or replace this one (see the script).
//
// Use (under scripts/a11y-exec, which makes the session and accessibility buses; the program's
// windows live in the test's own process, so every wait below runs the test's event loop and the
// program answers Orca meanwhile):
//
//     OrcaSpeech orca;
//     ASSERT_TRUE(orca.start()) << orca.error();   // spoken "Screen reader on.", listening
//     const int m = orca.mark();
//     QTest::keyClick(window, Qt::Key_Tab);
//     EXPECT_GE(orca.waitFor(QRegularExpression("^Age"), m), 0) << orca.spokenSince(m).join(" | ").toStdString();
//
// Waits end on the awaited line; their time limit is a guard against a hang, never part of a
// test's logic. To assert that something was not said, wait for a later line that must come (a
// next step's speech) and look at what was spoken between the two marks.
//
// VESK_ORCA_DEBUG=<file> in the environment makes Orca write its debug log there: every event it
// received and what it did with it. VESK_ORCA_ECHO=1 prints every utterance to standard error as
// it comes.

#include <QEvent>
#include <QObject>
#include <QProcess>
#include <Qt>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWindow;

namespace vesk::ui::qt::testing {

// A key pressed and let go as X delivers it, with its key symbol and key code: Qt's bridge hands
// those to Orca, which cannot take a key without them (it fails on it, and the bridge then holds
// the key until its call to the listeners times out). Shift, Ctrl and Alt go with it as X's state.
// False for a key it has no X code for (nothing is sent).
bool xKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Half of it: the press alone (QEvent::KeyPress) or the release alone (QEvent::KeyRelease).
bool xKey(QWindow* window, QEvent::Type half, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

class OrcaSpeech : public QObject {
    Q_OBJECT
public:
    // Guard limit of every wait: long enough for a slow machine, only there to end a hang.
    static constexpr int kGuardMs = 30000;

    OrcaSpeech();
    // Ends this object's Orca (closing its input; killed if it does not go) and nothing else.
    ~OrcaSpeech() override;
    OrcaSpeech(const OrcaSpeech&) = delete;
    OrcaSpeech& operator=(const OrcaSpeech&) = delete;

    // Starts Orca and waits until its main loop runs with its event listeners registered (it has
    // said "Screen reader on." by then). False, with error() saying why, if it could not.
    bool start(int guardMs = kGuardMs * 2);
    bool running() const;
    // Why Orca could not start or ended early, with the end of its own output; empty otherwise.
    QString error() const;
    // Orca's own output (standard error) so far, for a failure's message.
    QString output() const;

    // Everything spoken since start, one utterance an entry, in order (characters and key names
    // Orca speaks on their own are entries too).
    const QStringList& spoken() const { return spoken_; }
    // A mark: the number of utterances so far. spokenSince(m) is what came after it.
    int mark() const { return int(spoken_.size()); }
    QStringList spokenSince(int mark) const;
    // What came after `mark`, joined with " | ", for a failure's message.
    std::string said(int mark) const;

    // Waits until an utterance at or after `mark` matches; returns its index in spoken(), or -1
    // when the guard ran out or Orca ended first. Already spoken ones count at once.
    int waitFor(const std::function<bool(const QString&)>& match, int mark, int guardMs = kGuardMs);
    int waitFor(const QRegularExpression& pattern, int mark, int guardMs = kGuardMs);
    // The first utterance at or after `from` that matches, or -1; does not wait.
    int find(const QRegularExpression& pattern, int from) const;

signals:
    // One utterance, as it came.
    void uttered(const QString& text);

private:
    void onOutput();

    std::unique_ptr<QTemporaryDir> home_;
    QProcess process_;
    QByteArray pending_;
    QStringList spoken_;
    bool ready_ = false;
    bool echo_ = false;
    QString error_;
};

}  // namespace vesk::ui::qt::testing
