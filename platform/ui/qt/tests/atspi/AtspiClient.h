#pragma once
// A listener on the accessibility bus, reading the program as a screen reader does: over AT-SPI
// on D-Bus, not from the interfaces the program hands Qt in-process. It registers for the
// object events (so Qt's bridge sends them), keeps what it hears, and reads names, roles,
// states, text and children of the objects the bridge exports.
//
// The program and the listener share a process and its event loop: every call waits in a local
// event loop that ends on the answer, so the bridge can answer it meanwhile.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QAccessibleInterface;
class QDBusMessage;
class QWidget;
class QWindow;

namespace vesk::ui::qt::testing {

// An object on the bus: the connection that exports it and its path.
struct AtspiRef {
    QString bus;
    QString path;

    bool valid() const { return !bus.isEmpty() && !path.isEmpty() && path != "/org/a11y/atspi/null"; }
    bool operator==(const AtspiRef&) const = default;
};

// One event as it went over the bus, e.g. member "StateChanged", kind "focused", detail1 1.
struct AtspiEvent {
    AtspiRef source;
    QString interface;  // "org.a11y.atspi.Event.Object", ...
    QString member;     // "StateChanged", "PropertyChange", "TextChanged", ...
    QString kind;       // "focused", "accessible-name", "insert", ...
    int detail1 = 0;
    int detail2 = 0;
    QVariant data;  // a text, a number, or an AtspiRef
};

// AT-SPI's states, as bit numbers of the state set (AtspiStateType).
enum class AtspiState {
    Active = 1,
    Checked = 4,
    Editable = 7,
    Enabled = 8,
    Expandable = 9,
    Expanded = 10,
    Focusable = 11,
    Focused = 12,
    Pressed = 20,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
    Checkable = 41,
};

class AtspiClient : public QObject {
    Q_OBJECT
public:
    // Connects to the accessibility bus of the session (scripts/a11y-exec starts both) and
    // registers for `events` (by default the object, focus and window events); gives them back
    // when it goes.
    explicit AtspiClient(const QStringList& events = {"object:", "focus:", "window:"});
    ~AtspiClient() override;
    AtspiClient(const AtspiClient&) = delete;
    AtspiClient& operator=(const AtspiClient&) = delete;

    // Why the bus cannot be read, or empty when it can.
    const QString& error() const { return error_; }

    // This process's application on the bus, once the bridge has registered it.
    AtspiRef application();
    // The object the bridge exports for `i` (for a widget: its interface).
    AtspiRef refFor(QAccessibleInterface* i);
    AtspiRef refFor(QWidget* w);
    // The path the bridge exports `i` under, whatever connection it is on.
    static QString pathOf(QAccessibleInterface* i);

    QString name(const AtspiRef& o);
    QString description(const AtspiRef& o);
    QString roleName(const AtspiRef& o);
    unsigned role(const AtspiRef& o);
    quint64 states(const AtspiRef& o);
    bool has(const AtspiRef& o, AtspiState s) { return (states(o) >> int(s)) & 1U; }
    QStringList interfaces(const AtspiRef& o);
    AtspiRef parent(const AtspiRef& o);
    std::vector<AtspiRef> children(const AtspiRef& o);
    // The object's whole text (Text interface), or empty without one.
    QString text(const AtspiRef& o);
    // The rows a table or list says are selected (Table interface).
    std::vector<int> selectedRows(const AtspiRef& o);
    // The access key the bridge reports (Action interface, first action), e.g. "<Alt>a".
    QString keyBinding(const AtspiRef& o);

    // Reads the name and role name without waiting, for an object that may change before the
    // program answers; `done` gets both once both answers are in (empty for a failed read).
    void readLater(const AtspiRef& o, std::function<void(const QString& name, const QString& roleName)> done);
    // Asks `o`'s program a question and waits for the answer: the program answers only after
    // what it sent before, so by then that is on its way here. False when no answer came.
    bool answers(const AtspiRef& o);

    // What was heard since the last clear.
    const std::vector<AtspiEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Waits, as events arrive, until `heard` holds (true) or `timeoutMs` passes (false).
    bool waitFor(const std::function<bool()>& heard, int timeoutMs = 5000);
    // The last event of `member`/`kind` with the given detail1, or nullptr.
    const AtspiEvent* last(const QString& member, const QString& kind, int detail1) const;

signals:
    void heard();

private slots:
    void onEvent(const QDBusMessage& message);

private:
    static QDBusMessage question(const QString& bus, const QString& path, const QString& interface,
                                 const QString& method, const QVariantList& args = {});
    QDBusMessage call(const QString& bus, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {});
    QVariant property(const AtspiRef& o, const QString& interface, const QString& name);

    QString connectionName_;
    QDBusConnection bus_;
    QString error_;
    QStringList registered_;
    QString appBus_;
    std::vector<AtspiEvent> events_;
};

// With a listener on the bus, Qt's bridge holds each key until the listeners have answered, then
// hands it on to where it was going; a key still held when that window goes is neither handed on
// nor freed. Sends a key that does nothing to `window` and waits until it has come through, so
// every key before it has. False if it did not come within `timeoutMs`.
bool letHeldKeysThrough(QWindow* window, int timeoutMs = 5000);

}  // namespace vesk::ui::qt::testing
