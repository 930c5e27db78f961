#pragma once

#include <memory>
#include <string>

#include <QObject>

namespace vesk::shell {

// The program as a client of the desktop's session manager (the X session management protocol,
// over ICE): told when the user logs off or shuts down, it answers only once it knows the answer,
// so a question the program is asking then is answered by the user first. Qt's own client answers
// at once and is kept out: the address is taken from the environment before the application starts.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    // SESSION_MANAGER's value, removed from the environment so that Qt does not join the session
    // itself (and put back for programs started later); empty where there is none.
    static std::string takeAddress();
    // Puts it back once the application has started, for the programs it starts.
    static void putBack(const std::string& address);

    // Joins the session at `address`; without one, or where it cannot be reached, it is not there
    // and nothing is ever asked.
    explicit DesktopSession(const std::string& address, QObject* parent = nullptr);
    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool joined() const;

    // The answers to the requests below.
    // After endAsked: whether the program ends (false cancels the log-off).
    void answerEnd(bool ends);
    // After keepAsked: everything is kept.
    void kept();

    struct State;

signals:
    // The session ends and the program may ask the user: answer with answerEnd.
    void endAsked();
    // The session ends and nobody may be asked: keep everything without a word, then kept().
    void keepAsked();
    // The program is to end now.
    void dieAsked();
    // The session no longer ends (another program cancelled it).
    void endCancelled();

private:
    std::unique_ptr<State> s_;
};

}  // namespace vesk::shell
