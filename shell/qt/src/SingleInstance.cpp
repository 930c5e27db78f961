#include "shell/qt/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include "ShellText.h"

namespace vesk::shell {

namespace {
constexpr char kActivate[] = "activate\n";
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), lockPath_(folder + "/vesk.lock"), socketPath_(folder + "/vesk.socket") {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("activate")) emit activationRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance() { server_.close(); }

QString SingleInstance::defaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

bool SingleInstance::acquire() {
    QDir().mkpath(QFileInfo(lockPath_).absolutePath());
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Only a lock whose process is gone counts as stale, never one merely old: the first
    // instance may run for days.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // We hold the lock, so any socket file left behind is stale.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath_);
    return true;
}

bool SingleInstance::activateRunning(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

InstanceDecision checkInstance(SingleInstance& instance, ui::Prompts& prompts) {
    if (instance.acquire()) return InstanceDecision::First;
    const ui::Answer answer = prompts.messageBox(kInstanceText, kInstanceTitle, ui::Buttons::YesNo,
                                                 ui::Icon::Question, ui::DefaultButton::Second);
    if (answer == ui::Answer::Yes) return InstanceDecision::SecondAdmitted;
    // Passed over if the running instance cannot be reached.
    instance.activateRunning();
    return InstanceDecision::Refused;
}

}  // namespace vesk::shell
