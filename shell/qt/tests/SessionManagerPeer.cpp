#include "SessionManagerPeer.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <map>
#include <vector>

// Last: ICE's macros (Bool, Status, True) would clash with Qt's names.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

namespace testsupport {

struct SessionManagerPeer::State {
    std::string address, error;
    int listenCount = 0;
    IceListenObj* listenObjs = nullptr;
    std::vector<QSocketNotifier*> listening;
    std::map<IceConn, QSocketNotifier*> connections;
    SmsConn client = nullptr;
    bool registered = false;
    bool firstSaveDone = false;
    bool loggingOff = false;
    bool cancelled = false;
    bool gone = false;
    int interactions = 0;
    Answer answer = Answer::None;
    QObject owner;  // parent of the notifiers

    void accept(IceListenObj listen);
    void process(IceConn connection);
};

namespace {

// Local connections from the test's own program only: no cookie is asked.
Bool anyHost(char*) { return True; }
// libICE's own handlers end the process on a peer's broken connection.
void quietIoError(IceConn) {}
void quietIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void quietSmsError(SmsConn, Bool, int, unsigned long, int, int, SmPointer) {}

using State = SessionManagerPeer::State;

Status registerClient(SmsConn conn, SmPointer data, char* /*previousId*/) {
    auto* s = static_cast<State*>(data);
    char* id = SmsGenerateClientID(conn);
    static char fallback[] = "1vesk-session-test";
    SmsRegisterClientReply(conn, id != nullptr ? id : fallback);
    std::free(id);
    s->registered = true;
    // A new client is asked for a save of its own at once.
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void interactRequest(SmsConn conn, SmPointer data, int /*dialogType*/) {
    auto* s = static_cast<State*>(data);
    ++s->interactions;
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer data, Bool cancelShutdown) {
    auto* s = static_cast<State*>(data);
    if (cancelShutdown) s->cancelled = true;
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

void saveYourselfDone(SmsConn conn, SmPointer data, Bool /*success*/) {
    auto* s = static_cast<State*>(data);
    if (!s->loggingOff) {
        s->firstSaveDone = true;
        SmsSaveComplete(conn);
        return;
    }
    s->loggingOff = false;
    if (s->cancelled) {
        s->answer = SessionManagerPeer::Answer::Cancelled;
        SmsShutdownCancelled(conn);
    } else {
        s->answer = SessionManagerPeer::Answer::Agreed;
        SmsDie(conn);
    }
}

void closeConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    auto* s = static_cast<State*>(data);
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    if (s->client == conn) s->client = nullptr;
    s->gone = true;
}

void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status newClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char** /*failure*/) {
    auto* s = static_cast<State*>(data);
    s->client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    return 1;
}

}  // namespace

void SessionManagerPeer::State::accept(IceListenObj listen) {
    IceAcceptStatus status;
    IceConn connection = IceAcceptConnection(listen, &status);
    if (connection == nullptr || status != IceAcceptSuccess) return;
    auto* notifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, &owner);
    connections[connection] = notifier;
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [this, connection] { process(connection); });
}

void SessionManagerPeer::State::process(IceConn connection) {
    const auto it = connections.find(connection);
    if (it == connections.end()) return;
    const IceProcessMessagesStatus status = IceProcessMessages(connection, nullptr, nullptr);
    if (status == IceProcessMessagesSuccess) return;
    // A program that ended without closing its session first leaves its client record behind.
    if (client != nullptr && SmsGetIceConnection(client) == connection) SmsCleanUp(client);
    if (status == IceProcessMessagesIOError) {
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    // The connection is gone either way (closed above, or by its close request's handling).
    it->second->setEnabled(false);
    it->second->deleteLater();
    connections.erase(it);
    client = nullptr;
    gone = true;
}

SessionManagerPeer::SessionManagerPeer() : s_(std::make_unique<State>()) {
    // A program that ends as it answers leaves a write to a closed connection, which must only fail.
    std::signal(SIGPIPE, SIG_IGN);
    IceSetIOErrorHandler(quietIoError);
    IceSetErrorHandler(quietIceError);
    SmsSetErrorHandler(quietSmsError);
    char error[256] = {};
    if (!SmsInitialize("Vesk tests", "1.0", newClient, s_.get(), anyHost, sizeof error, error)) {
        s_->error = std::string("SmsInitialize: ") + error;
        return;
    }
    if (!IceListenForConnections(&s_->listenCount, &s_->listenObjs, sizeof error, error)) {
        s_->error = std::string("IceListenForConnections: ") + error;
        return;
    }
    for (int i = 0; i < s_->listenCount; ++i) {
        IceListenObj listen = s_->listenObjs[i];
        IceSetHostBasedAuthProc(listen, anyHost);
        auto* notifier = new QSocketNotifier(IceGetListenConnectionNumber(listen), QSocketNotifier::Read, &s_->owner);
        QObject::connect(notifier, &QSocketNotifier::activated, &s_->owner, [this, listen] { s_->accept(listen); });
        s_->listening.push_back(notifier);
    }
    char* ids = IceComposeNetworkIdList(s_->listenCount, s_->listenObjs);
    if (ids != nullptr) s_->address = ids;
    std::free(ids);
}

SessionManagerPeer::~SessionManagerPeer() {
    if (s_->client != nullptr) SmsCleanUp(s_->client);
    s_->client = nullptr;
    for (const auto& [connection, notifier] : s_->connections) {
        notifier->setEnabled(false);
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    s_->connections.clear();
    for (QSocketNotifier* n : s_->listening) n->setEnabled(false);
    if (s_->listenObjs != nullptr) IceFreeListenObjs(s_->listenCount, s_->listenObjs);
}

const std::string& SessionManagerPeer::address() const { return s_->address; }
const std::string& SessionManagerPeer::error() const { return s_->error; }
bool SessionManagerPeer::ready() const { return s_->registered && s_->firstSaveDone && s_->client != nullptr; }

void SessionManagerPeer::askLogOff(bool interaction) {
    if (s_->client == nullptr) return;
    s_->loggingOff = true;
    s_->cancelled = false;
    s_->interactions = 0;
    s_->answer = Answer::Pending;
    SmsSaveYourself(s_->client, SmSaveBoth, True, interaction ? SmInteractStyleAny : SmInteractStyleNone, False);
}

SessionManagerPeer::Answer SessionManagerPeer::answer() const { return s_->answer; }
int SessionManagerPeer::interactions() const { return s_->interactions; }
bool SessionManagerPeer::clientGone() const { return s_->gone; }

}  // namespace testsupport
