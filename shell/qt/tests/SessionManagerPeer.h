#pragma once
// A desktop's session manager for one test: it listens where a program started with its address
// in SESSION_MANAGER connects (the X session management protocol over ICE, which Qt speaks for
// the program), registers the program, and asks it to save and end as a desktop's log-off does.
// It works in the test's Qt event loop: a test waits for its answers with QTest::qWaitFor.

#include <memory>
#include <string>

namespace testsupport {

class SessionManagerPeer {
public:
    // How the program answered the last log-off.
    enum class Answer {
        None,       // no log-off asked
        Pending,    // asked, not answered yet
        Cancelled,  // the program cancelled the log-off: it goes on, the session too
        Agreed,     // saved and did not cancel: it was told to end
    };

    SessionManagerPeer();
    ~SessionManagerPeer();
    SessionManagerPeer(const SessionManagerPeer&) = delete;
    SessionManagerPeer& operator=(const SessionManagerPeer&) = delete;

    // The value of SESSION_MANAGER for the program; empty where the peer could not listen.
    const std::string& address() const;
    const std::string& error() const;
    // The program registered and answered the first save every new client is asked for.
    bool ready() const;
    // Log-off: save everything, shut down, not fast; with interaction of any kind allowed (the
    // program's requests to interact are granted at once), or with none (a log-off nobody may hold
    // up).
    void askLogOff(bool interaction = true);
    Answer answer() const;
    // How many times the program was let interact with the user in the last log-off.
    int interactions() const;
    // The program closed its connection (it ended).
    bool clientGone() const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace testsupport
