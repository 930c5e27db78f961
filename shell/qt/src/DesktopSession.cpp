#include "shell/qt/DesktopSession.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <pwd.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

// Last: ICE's and SM's macros (Bool, Status, True) would clash with Qt's names.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace vesk::shell {

namespace {

// A write to a session manager that has gone raises SIGPIPE, which would end the program with
// whatever the user holds: for the length of a call into the protocol the signal is held back on
// this thread, and one raised meanwhile is taken and dropped (the call sees the broken connection).
class PipeHeld {
public:
    PipeHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &before_);
    }
    ~PipeHeld() {
        sigset_t pipe, pending;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigpending(&pending);
        if (!sigismember(&before_, SIGPIPE) && sigismember(&pending, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    PipeHeld(const PipeHeld&) = delete;
    PipeHeld& operator=(const PipeHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace

struct DesktopSession::State {
    DesktopSession* owner = nullptr;
    SmcConn connection = nullptr;
    QSocketNotifier* notifier = nullptr;
    // A save request not yet answered, and whether the user may be asked under it.
    bool saveOwed = false;
    bool interacting = false;

    void emitLater(void (DesktopSession::*signal)()) {
        // Never from inside the protocol's own reading: what the signal starts may wait for the user.
        QMetaObject::invokeMethod(owner, [o = owner, signal] { (o->*signal)(); }, Qt::QueuedConnection);
    }
    void saveDone(bool success) {
        if (connection == nullptr || !saveOwed) return;
        saveOwed = false;
        PipeHeld held;
        SmcSaveYourselfDone(connection, success ? True : False);
        IceFlush(SmcGetIceConnection(connection));
    }
};

namespace {

using State = DesktopSession::State;

// ICE's own handler ends the process when the session manager's connection breaks: the program goes
// on, with whatever the user holds.
void keepGoingOnBrokenConnection(IceConn) {}

void announce(SmcConn c, const char* name, const char* type, std::vector<std::string> values) {
    std::vector<SmPropValue> v;
    for (std::string& s : values) v.push_back({static_cast<int>(s.size()), s.data()});
    SmProp prop{const_cast<char*>(name), const_cast<char*>(type), static_cast<int>(v.size()), v.data()};
    SmProp* props[] = {&prop};
    SmcSetProperties(c, 1, props);
}

void interact(SmcConn, SmPointer data) {
    auto* s = static_cast<State*>(data);
    s->interacting = true;
    s->emitLater(&DesktopSession::endAsked);
}

void saveYourself(SmcConn c, SmPointer data, int /*saveType*/, Bool shutdown, int interactStyle, Bool /*fast*/) {
    auto* s = static_cast<State*>(data);
    s->saveOwed = true;
    s->interacting = false;
    // A save with no end coming: every file holds what was last saved, and the next start opens the
    // copy the exit writes; nothing to do now.
    if (!shutdown) return s->saveDone(true);
    if (interactStyle == SmInteractStyleAny && SmcInteractRequest(c, SmDialogNormal, interact, s)) return;
    s->emitLater(&DesktopSession::keepAsked);
}

void die(SmcConn, SmPointer data) { static_cast<State*>(data)->emitLater(&DesktopSession::dieAsked); }

void saveComplete(SmcConn, SmPointer) {}

void shutdownCancelled(SmcConn, SmPointer data) {
    auto* s = static_cast<State*>(data);
    s->interacting = false;
    s->saveDone(true);
    s->emitLater(&DesktopSession::endCancelled);
}

std::string userName() {
    const passwd* p = getpwuid(geteuid());
    return p != nullptr && p->pw_name != nullptr ? p->pw_name : "";
}

}  // namespace

std::string DesktopSession::takeAddress() {
    const char* value = std::getenv("SESSION_MANAGER");
    std::string address = value != nullptr ? value : "";
    unsetenv("SESSION_MANAGER");
    return address;
}

void DesktopSession::putBack(const std::string& address) {
    if (!address.empty()) setenv("SESSION_MANAGER", address.c_str(), 1);
}

DesktopSession::DesktopSession(const std::string& address, QObject* parent)
    : QObject(parent), s_(std::make_unique<State>()) {
    s_->owner = this;
    if (address.empty()) return;
    IceSetIOErrorHandler(keepGoingOnBrokenConnection);
    SmcCallbacks callbacks{};
    callbacks.save_yourself = {saveYourself, s_.get()};
    callbacks.die = {die, s_.get()};
    callbacks.save_complete = {saveComplete, s_.get()};
    callbacks.shutdown_cancelled = {shutdownCancelled, s_.get()};
    std::string where = address;
    PipeHeld held;
    char* clientId = nullptr;
    char error[256] = {};
    s_->connection = SmcOpenConnection(where.data(), nullptr, SmProtoMajor, SmProtoMinor,
                                       SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                                           SmcShutdownCancelledProcMask,
                                       &callbacks, nullptr, &clientId, sizeof error, error);
    std::free(clientId);
    if (s_->connection == nullptr) return;
    // Started again with the desktop, the program opens the simulation it last had, as any start does.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    announce(s_->connection, SmProgram, SmARRAY8, {program});
    announce(s_->connection, SmUserID, SmARRAY8, {userName()});
    announce(s_->connection, SmRestartCommand, SmLISTofARRAY8, {program});
    announce(s_->connection, SmCloneCommand, SmLISTofARRAY8, {program});
    std::string hint(1, static_cast<char>(SmRestartIfRunning));
    announce(s_->connection, SmRestartStyleHint, SmCARD8, {hint});
    IceConn ice = SmcGetIceConnection(s_->connection);
    s_->notifier = new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, this);
    connect(s_->notifier, &QSocketNotifier::activated, this, [this, ice] {
        PipeHeld held;
        if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesIOError) return;
        // The session manager went away: the program goes on outside the session.
        s_->notifier->setEnabled(false);
        SmcCloseConnection(s_->connection, 0, nullptr);
        s_->connection = nullptr;
        s_->saveOwed = s_->interacting = false;
    });
}

DesktopSession::~DesktopSession() {
    if (s_->connection == nullptr) return;
    PipeHeld held;
    SmcCloseConnection(s_->connection, 0, nullptr);
}

bool DesktopSession::joined() const { return s_->connection != nullptr; }

void DesktopSession::answerEnd(bool ends) {
    if (s_->connection == nullptr || !s_->saveOwed) return;
    if (s_->interacting) {
        s_->interacting = false;
        PipeHeld held;
        SmcInteractDone(s_->connection, ends ? False : True);
    }
    s_->saveDone(ends);
}

void DesktopSession::kept() { s_->saveDone(true); }

}  // namespace vesk::shell
