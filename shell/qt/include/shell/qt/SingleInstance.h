#pragma once

#include <memory>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include "ui/Prompts.h"

namespace vesk::shell {

// One running instance per user: the first holds a lock file and listens on a local socket in
// the same folder; a later one asks it to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: the user's runtime folder (lock file "vesk.lock", socket "vesk.socket").
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other instance runs: this one then holds the lock and listens.
    bool acquire();
    // Asks the running instance to activate its window; false when it cannot be reached.
    bool activateRunning(int timeoutMs = 2000) const;

    // The user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder).
    static QString defaultFolder();

signals:
    // Another instance asked this one to come to the front.
    void activationRequested();

private:
    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

enum class InstanceDecision {
    First,           // no other instance: start as usual
    SecondAdmitted,  // another runs and the user chose to open a new one: no splash
    Refused,         // another runs and the user declined: it was activated; end without writing
};

// The question to the user when another instance runs, and the activation of the running one.
InstanceDecision checkInstance(SingleInstance& instance, ui::Prompts& prompts);

}  // namespace vesk::shell
