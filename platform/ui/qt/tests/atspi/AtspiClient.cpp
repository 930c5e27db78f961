#include "AtspiClient.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace vesk::ui::qt::testing {

namespace {

constexpr int kCallTimeoutMs = 10000;
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kObjectPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

AtspiRef readRef(const QDBusArgument& arg) {
    AtspiRef r;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> r.bus >> path;
    arg.endStructure();
    r.path = path.path();
    return r;
}

AtspiRef refOf(const QVariant& v) {
    if (v.canConvert<QDBusVariant>()) return refOf(v.value<QDBusVariant>().variant());
    if (v.canConvert<QDBusArgument>()) return readRef(v.value<QDBusArgument>());
    return {};
}

// An event's data: a text or number as is, an object as an AtspiRef.
QVariant eventData(const QVariant& v) {
    QVariant inner = v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
    if (inner.canConvert<QDBusArgument>()) {
        const auto arg = inner.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::StructureType) return QVariant::fromValue(readRef(arg));
        return {};
    }
    return inner;
}

}  // namespace

AtspiClient::AtspiClient(const QStringList& events)
    : connectionName_(QStringLiteral("vesk-atspi-client-%1").arg(quintptr(this))), bus_(QString()) {
    QDBusMessage ask =
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        error_ =
            "no accessibility bus on the session bus (run under scripts/a11y-exec): " + reply.errorMessage();
        return;
    }
    bus_ = QDBusConnection::connectToBus(reply.arguments().first().toString(), connectionName_);
    if (!bus_.isConnected()) {
        error_ = "cannot connect to the accessibility bus: " + bus_.lastError().message();
        return;
    }
    for (const char* i :
         {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Focus", "org.a11y.atspi.Event.Window"})
        bus_.connect(QString(), QString(), i, QString(), this, SLOT(onEvent(QDBusMessage)));
    // The bridge only sends the events a listener has registered for.
    for (const QString& e : events) {
        const QDBusMessage r = call(kRegistry, kRegistryPath, kRegistry, "RegisterEvent", {e});
        if (r.type() == QDBusMessage::ErrorMessage)
            error_ = "cannot register for events: " + r.errorMessage();
        else
            registered_ << e;
    }
}

AtspiClient::~AtspiClient() {
    if (!bus_.isConnected()) return;
    // The registry is another process: a blocking call cannot keep it from answering.
    for (const QString& e : registered_)
        bus_.call(question(kRegistry, kRegistryPath, kRegistry, "DeregisterEvent", {e}));
    QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusMessage AtspiClient::question(const QString& bus, const QString& path, const QString& interface,
                                   const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(bus, path, interface, method);
    m.setArguments(args);
    return m;
}

QDBusMessage AtspiClient::call(const QString& bus, const QString& path, const QString& interface,
                               const QString& method, const QVariantList& args) {
    // The bridge answers on this thread's event loop: wait in one until the answer comes.
    QDBusPendingCallWatcher watcher(
        bus_.asyncCall(question(bus, path, interface, method, args), kCallTimeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

QVariant AtspiClient::property(const AtspiRef& o, const QString& interface, const QString& name) {
    const QDBusMessage r = call(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return r.arguments().first().value<QDBusVariant>().variant();
}

AtspiRef AtspiClient::application() {
    if (!appBus_.isEmpty()) return {appBus_, "/org/a11y/atspi/accessible/root"};
    const QDBusMessage names =
        call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames");
    if (names.arguments().isEmpty()) return {};
    const auto pid = QVariant(QCoreApplication::applicationPid()).toUInt();
    for (const QString& n : names.arguments().first().toStringList()) {
        if (!n.startsWith(':') || n == bus_.baseService()) continue;
        const QDBusMessage r = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetConnectionUnixProcessID", {n});
        if (!r.arguments().isEmpty() && r.arguments().first().toUInt() == pid) appBus_ = n;
    }
    return appBus_.isEmpty() ? AtspiRef{} : AtspiRef{appBus_, "/org/a11y/atspi/accessible/root"};
}

AtspiRef AtspiClient::refFor(QAccessibleInterface* i) {
    if (i == nullptr || !i->isValid()) return {};
    const AtspiRef app = application();
    if (i->role() == QAccessible::Application) return app;
    return {app.bus, pathOf(i)};
}

QString AtspiClient::pathOf(QAccessibleInterface* i) {
    return i ? kObjectPrefix + QString::number(QAccessible::uniqueId(i)) : QString();
}

AtspiRef AtspiClient::refFor(QWidget* w) {
    return refFor(QAccessible::queryAccessibleInterface(w));
}

QString AtspiClient::name(const AtspiRef& o) {
    return property(o, kAccessible, "Name").toString();
}

QString AtspiClient::description(const AtspiRef& o) {
    return property(o, kAccessible, "Description").toString();
}

QString AtspiClient::roleName(const AtspiRef& o) {
    const QDBusMessage r = call(o.bus, o.path, kAccessible, "GetRoleName");
    return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
}

unsigned AtspiClient::role(const AtspiRef& o) {
    const QDBusMessage r = call(o.bus, o.path, kAccessible, "GetRole");
    return r.arguments().isEmpty() ? 0U : r.arguments().first().toUInt();
}

quint64 AtspiClient::states(const AtspiRef& o) {
    const QDBusMessage r = call(o.bus, o.path, kAccessible, "GetState");
    if (r.arguments().isEmpty()) return 0;
    const auto words = qdbus_cast<QList<uint>>(r.arguments().first());
    quint64 set = 0;
    for (int k = 0; k < words.size() && k < 2; ++k) set |= quint64(words[k]) << (32 * k);
    return set;
}

QStringList AtspiClient::interfaces(const AtspiRef& o) {
    const QDBusMessage r = call(o.bus, o.path, kAccessible, "GetInterfaces");
    return r.arguments().isEmpty() ? QStringList() : r.arguments().first().toStringList();
}

AtspiRef AtspiClient::parent(const AtspiRef& o) {
    return refOf(property(o, kAccessible, "Parent"));
}

std::vector<AtspiRef> AtspiClient::children(const AtspiRef& o) {
    std::vector<AtspiRef> out;
    const QDBusMessage r = call(o.bus, o.path, kAccessible, "GetChildren");
    if (r.arguments().isEmpty()) return out;
    const auto arg = r.arguments().first().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) out.push_back(readRef(arg));
    arg.endArray();
    return out;
}

QString AtspiClient::text(const AtspiRef& o) {
    if (!interfaces(o).contains("org.a11y.atspi.Text")) return {};
    const QDBusMessage r = call(o.bus, o.path, "org.a11y.atspi.Text", "GetText", {0, -1});
    return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
}

std::vector<int> AtspiClient::selectedRows(const AtspiRef& o) {
    const QDBusMessage r = call(o.bus, o.path, "org.a11y.atspi.Table", "GetSelectedRows");
    if (r.arguments().isEmpty()) return {};
    const auto rows = qdbus_cast<QList<int>>(r.arguments().first());
    return {rows.begin(), rows.end()};
}

QString AtspiClient::keyBinding(const AtspiRef& o) {
    if (!interfaces(o).contains("org.a11y.atspi.Action")) return {};
    const QDBusMessage r = call(o.bus, o.path, "org.a11y.atspi.Action", "GetKeyBinding", {0});
    return r.arguments().isEmpty() ? QString() : r.arguments().first().toString();
}

void AtspiClient::readLater(const AtspiRef& o,
                            std::function<void(const QString& name, const QString& roleName)> done) {
    struct Reads {
        QString name, roleName;
        int pending = 2;
    };
    auto reads = std::make_shared<Reads>();
    auto ask = [&](QDBusMessage m, std::function<void(Reads&, const QVariant&)> fill) {
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, reads, fill, done] {
            const QDBusMessage reply = watcher->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                fill(*reads, reply.arguments().first());
            watcher->deleteLater();
            if (--reads->pending == 0) done(reads->name, reads->roleName);
        });
    };
    ask(question(o.bus, o.path, kAccessible, "GetRoleName"),
        [](Reads& r, const QVariant& v) { r.roleName = v.toString(); });
    ask(question(o.bus, o.path, "org.freedesktop.DBus.Properties", "Get", {kAccessible, QString("Name")}),
        [](Reads& r, const QVariant& v) { r.name = v.value<QDBusVariant>().variant().toString(); });
}

bool AtspiClient::answers(const AtspiRef& o) {
    return call(o.bus, o.path, kAccessible, "GetRoleName").type() == QDBusMessage::ReplyMessage;
}

void AtspiClient::onEvent(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    AtspiEvent e;
    e.source = {message.service(), message.path()};
    e.interface = message.interface();
    e.member = message.member();
    if (args.size() > 0) e.kind = args[0].toString();
    if (args.size() > 1) e.detail1 = args[1].toInt();
    if (args.size() > 2) e.detail2 = args[2].toInt();
    if (args.size() > 3) e.data = eventData(args[3]);
    events_.push_back(std::move(e));
    emit heard();
}

bool AtspiClient::waitFor(const std::function<bool()>& heard, int timeoutMs) {
    if (heard()) return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &AtspiClient::heard, &loop, [&] {
        if (heard()) loop.quit();
    });
    limit.start(timeoutMs);
    loop.exec();
    return heard();
}

const AtspiEvent* AtspiClient::last(const QString& member, const QString& kind, int detail1) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->member == member && it->kind == kind && it->detail1 == detail1) return &*it;
    return nullptr;
}

bool letHeldKeysThrough(QWindow* window, int timeoutMs) {
    if (window == nullptr) return true;
    // F35's release: no keyboard has the key, and a release alone does nothing anywhere.
    struct Marker : QObject {
        bool through = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyRelease || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F35) return false;
            through = true;
            return true;
        }
    } marker;
    window->installEventFilter(&marker);
    QTest::keyRelease(window, Qt::Key_F35);
    const bool through = QTest::qWaitFor([&] { return marker.through; }, timeoutMs);
    window->removeEventFilter(&marker);
    return through;
}

}  // namespace vesk::ui::qt::testing
