#include "BusEvents.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace vesk::ui::qt {

void sendObjectEvent(QAccessibleInterface* object, const QString& member, const QString& detail, int detail1,
                     const QVariant& data) {
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (object == nullptr || !bus.isConnected()) return;
    const QString path =
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(object));
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    // The form AT-SPI's events take: type, two numbers, data, properties.
    signal << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariantMap();
    bus.send(signal);
}

}  // namespace vesk::ui::qt
