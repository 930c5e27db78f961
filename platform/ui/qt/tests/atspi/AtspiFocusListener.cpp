#include "AtspiFocusListener.h"

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vesk::ui::qt::testing {

namespace {
const QString kPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
}

AtspiFocusListener::AtspiFocusListener() : client_({"focus:", "object:state-changed:focused"}) {
    connect(&client_, &AtspiClient::heard, this, &AtspiFocusListener::onEvent);
}

void AtspiFocusListener::onEvent() {
    const AtspiEvent& e = client_.events().back();
    if (e.member == "StateChanged" && e.kind == "focused") {
        focused_[e.source.path] = e.detail1 != 0;
        return;
    }
    if (e.interface != "org.a11y.atspi.Event.Focus" || e.member != "Focus") return;
    app_ = e.source.bus;
    heard_.push_back({e.source.bus, e.source.path, {}, {}, false});
    const size_t index = heard_.size() - 1;
    const int generation = generation_;
    client_.readLater(e.source, [this, index, generation](const QString& name, const QString& role) {
        if (generation != generation_ || index >= heard_.size()) return;
        heard_[index].name = name;
        heard_[index].role = role;
        heard_[index].answered = true;
    });
}

bool AtspiFocusListener::waitUntilHeard() {
    for (int attempt = 0; attempt < 30 && heard_.empty(); ++attempt) {
        if (QWidget* f = QApplication::focusWidget()) {
            QAccessibleEvent again(f, QAccessible::Focus);
            QAccessible::updateAccessibility(&again);
        }
        if (QTest::qWaitFor([this] { return !heard_.empty(); }, 1000)) break;
    }
    return !heard_.empty() && sync();
}

bool AtspiFocusListener::sync() {
    if (app_.isEmpty()) return false;
    const bool ok = client_.answers({app_, "/org/a11y/atspi/accessible/root"});
    QCoreApplication::processEvents();
    return ok && QTest::qWaitFor([this] { return answered(); }, 10000);
}

AtspiFocusListener::Heard AtspiFocusListener::ask(const QString& path) {
    auto h = std::make_shared<Heard>(Heard{app_, path, {}, {}, false});
    if (app_.isEmpty()) return *h;
    client_.readLater({app_, path}, [h](const QString& name, const QString& role) {
        h->name = name;
        h->role = role;
        h->answered = true;
    });
    Heard out = QTest::qWaitFor([&] { return h->answered; }, 10000) ? *h : Heard{app_, path, {}, {}, false};
    return out;
}

std::vector<QString> AtspiFocusListener::focusedPaths() const {
    std::vector<QString> out;
    for (const auto& [path, focused] : focused_)
        if (focused) out.push_back(path);
    return out;
}

QString AtspiFocusListener::pathOf(QWidget* w) {
    return AtspiClient::pathOf(w ? QAccessible::queryAccessibleInterface(w) : nullptr);
}

QWidget* AtspiFocusListener::widgetOf(const QString& path) {
    if (!path.startsWith(kPrefix)) return nullptr;
    bool ok = false;
    const QAccessible::Id id = path.mid(kPrefix.size()).toUInt(&ok);
    QAccessibleInterface* i = ok ? QAccessible::accessibleInterface(id) : nullptr;
    while (i != nullptr && !(i->object() != nullptr && i->object()->isWidgetType())) i = i->parent();
    return i ? static_cast<QWidget*>(i->object()) : nullptr;
}

bool AtspiFocusListener::names(const Heard& h, const QWidget* focus) {
    const QWidget* source = widgetOf(h.path);
    if (source == nullptr || focus == nullptr) return false;
    return source == focus || focus->isAncestorOf(source) || focus->focusProxy() == source ||
           source->focusProxy() == focus || focus->parentWidget() == source;
}

QString AtspiFocusListener::describe(const Heard* h) {
    if (h == nullptr) return "nothing heard";
    return "\"" + h->name + "\" (" + h->role + ") at " + h->path;
}

bool AtspiFocusListener::answered() const {
    for (const Heard& h : heard_)
        if (!h.answered) return false;
    return true;
}

}  // namespace vesk::ui::qt::testing
