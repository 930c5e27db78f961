#pragma once
// A listening assistive tool on the accessibility bus, as a screen reader is one: it asks the bus's
// registry for focus events (which also makes the program pass its keys through the registry, as
// it does whenever a screen reader runs) and keeps every focus event it hears, with the name and
// role the bus gives for its source, and what the bus last said of each object's focused state.
// It talks to the bus with QtDBus; every question to the program is asked without blocking, since
// the program answers from this same thread. Tests run under scripts/a11y-exec, which starts the
// buses.

#include <map>
#include <memory>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

namespace vesk::ui::qt::testing {

class AtspiFocusListener : public QObject {
    Q_OBJECT
public:
    struct Heard {
        QString service;
        QString path;
        QString name;
        QString role;
        bool answered = false;
    };

    AtspiFocusListener() {
        QDBusMessage ask =
            QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
        const QDBusMessage address = QDBusConnection::sessionBus().call(ask);
        if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
            error_ = "no accessibility bus: run under scripts/a11y-exec";
            return;
        }
        bus_ = QDBusConnection::connectToBus(address.arguments().front().toString(),
                                             "vesk-atspi-focus-listener");
        if (!bus_.isConnected()) {
            error_ = "cannot reach the accessibility bus: " + bus_.lastError().message();
            return;
        }
        bus_.connect({}, {}, "org.a11y.atspi.Event.Focus", "Focus", this, SLOT(onFocus(QDBusMessage)));
        bus_.connect({}, {}, "org.a11y.atspi.Event.Object", "StateChanged", this,
                     SLOT(onStateChanged(QDBusMessage)));
        for (const char* event : {"focus:", "object:state-changed:focused"}) {
            QDBusMessage reg =
                QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                               "org.a11y.atspi.Registry", "RegisterEvent");
            reg << QString(event);
            const QDBusMessage reply = bus_.call(reg);
            if (reply.type() == QDBusMessage::ErrorMessage) {
                error_ = "the registry refused the listener: " + reply.errorMessage();
                return;
            }
        }
    }
    ~AtspiFocusListener() override {
        if (bus_.isConnected()) {
            for (const char* event : {"focus:", "object:state-changed:focused"}) {
                QDBusMessage dereg =
                    QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                                   "org.a11y.atspi.Registry", "DeregisterEvent");
                dereg << QString(event);
                bus_.call(dereg);
            }
        }
        QDBusConnection::disconnectFromBus("vesk-atspi-focus-listener");
    }
    AtspiFocusListener(const AtspiFocusListener&) = delete;
    AtspiFocusListener& operator=(const AtspiFocusListener&) = delete;

    // Empty once the listener is on the bus and registered.
    const QString& error() const { return error_; }

    // Waits until the program sends focus events to the bus: it announces its focus again until one
    // is heard (the program learns of a new listener from the registry a little later).
    bool waitUntilHeard() {
        for (int attempt = 0; attempt < 30 && heard_.empty(); ++attempt) {
            if (QWidget* f = QApplication::focusWidget()) {
                QAccessibleEvent again(f, QAccessible::Focus);
                QAccessible::updateAccessibility(&again);
            }
            if (QTest::qWaitFor([this] { return !heard_.empty(); }, 1000)) break;
        }
        return !heard_.empty() && sync();
    }

    // Waits until every event the program sent so far has come in and every source's name and role
    // is known: the program answers a question only after what it sent before it.
    bool sync() {
        if (app_.isEmpty()) return false;
        bool replied = false;
        QDBusMessage ask = QDBusMessage::createMethodCall(app_, "/org/a11y/atspi/accessible/root",
                                                          "org.a11y.atspi.Accessible", "GetRoleName");
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [&replied, watcher] {
            replied = true;
            watcher->deleteLater();
        });
        const bool ok = QTest::qWaitFor([&] { return replied; }, 10000);
        if (!ok) disconnect(watcher, nullptr, this, nullptr);
        QCoreApplication::processEvents();
        return ok && QTest::qWaitFor([this] { return answered(); }, 10000);
    }

    // The name and role the bus gives now for an object of the program.
    Heard ask(const QString& path) {
        auto h = std::make_shared<Heard>(Heard{app_, path, {}, {}, false});
        if (app_.isEmpty()) return *h;
        auto pending = std::make_shared<int>(2);
        ask(app_, path, "org.a11y.atspi.Accessible", "GetRoleName", {}, [h, pending](const QVariant& v) {
            h->role = v.toString();
            --*pending;
        });
        ask(app_, path, "org.freedesktop.DBus.Properties", "Get",
            {QString("org.a11y.atspi.Accessible"), QString("Name")}, [h, pending](const QVariant& v) {
                h->name = v.value<QDBusVariant>().variant().toString();
                --*pending;
            });
        h->answered = QTest::qWaitFor([&] { return *pending == 0; }, 10000);
        return *h;
    }

    const std::vector<Heard>& heard() const { return heard_; }
    void clear() {
        heard_.clear();
        ++generation_;
    }
    const Heard* last() const { return heard_.empty() ? nullptr : &heard_.back(); }

    // The objects the bus last said are focused.
    std::vector<QString> focusedPaths() const {
        std::vector<QString> out;
        for (const auto& [path, focused] : focused_)
            if (focused) out.push_back(path);
        return out;
    }

    // The bus path of a widget's accessible object.
    static QString pathOf(QWidget* w) {
        QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return i ? kPrefix + QString::number(QAccessible::uniqueId(i)) : QString();
    }

    // The widget whose accessible object, or one of whose parts (a tree's item, a grid's cell),
    // a bus path names; nullptr for an object gone or not a widget's.
    static QWidget* widgetOf(const QString& path) {
        if (!path.startsWith(kPrefix)) return nullptr;
        bool ok = false;
        const QAccessible::Id id = path.mid(kPrefix.size()).toUInt(&ok);
        QAccessibleInterface* i = ok ? QAccessible::accessibleInterface(id) : nullptr;
        while (i != nullptr && !(i->object() != nullptr && i->object()->isWidgetType())) i = i->parent();
        return i ? static_cast<QWidget*>(i->object()) : nullptr;
    }

    // Whether a focus event names the control that has the keyboard: its own object, one of its
    // parts, or the box that holds the edit line with the focus.
    static bool names(const Heard& h, const QWidget* focus) {
        const QWidget* source = widgetOf(h.path);
        if (source == nullptr || focus == nullptr) return false;
        return source == focus || focus->isAncestorOf(source) || focus->focusProxy() == source ||
               source->focusProxy() == focus || focus->parentWidget() == source;
    }

    static QString describe(const Heard* h) {
        if (h == nullptr) return "nothing heard";
        return "\"" + h->name + "\" (" + h->role + ") at " + h->path;
    }

private slots:
    void onFocus(const QDBusMessage& message) {
        app_ = message.service();
        heard_.push_back({message.service(), message.path(), {}, {}, false});
        const size_t index = heard_.size() - 1;
        const int generation = generation_;
        auto pending = std::make_shared<int>(2);
        auto settle = [this, index, generation, pending](auto fill) {
            if (generation != generation_ || index >= heard_.size()) return;
            fill(heard_[index]);
            if (--*pending == 0) heard_[index].answered = true;
        };
        ask(message.service(), message.path(), "org.a11y.atspi.Accessible", "GetRoleName", {},
            [settle](const QVariant& v) { settle([&](Heard& h) { h.role = v.toString(); }); });
        ask(message.service(), message.path(), "org.freedesktop.DBus.Properties", "Get",
            {QString("org.a11y.atspi.Accessible"), QString("Name")}, [settle](const QVariant& v) {
                settle([&](Heard& h) { h.name = v.value<QDBusVariant>().variant().toString(); });
            });
    }
    void onStateChanged(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || args[0].toString() != "focused") return;
        focused_[message.path()] = args[1].toInt() != 0;
    }

private:
    bool answered() const {
        for (const Heard& h : heard_)
            if (!h.answered) return false;
        return true;
    }

    template <class Done>
    void ask(const QString& service, const QString& path, const char* interface, const char* method,
             const QList<QVariant>& args, Done done) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
        m.setArguments(args);
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done] {
            const QDBusMessage reply = watcher->reply();
            done(reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                     ? reply.arguments().front()
                     : QVariant());
            watcher->deleteLater();
        });
    }

    inline static const QString kPrefix = "/org/a11y/atspi/accessible/";
    QDBusConnection bus_{QString()};
    QString error_;
    QString app_;
    std::vector<Heard> heard_;
    std::map<QString, bool> focused_;
    int generation_ = 0;
};

}  // namespace vesk::ui::qt::testing
