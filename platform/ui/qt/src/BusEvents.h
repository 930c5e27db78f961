#pragma once
// Events sent to assistive tools on the accessibility bus directly, where Qt's bridge (6.4) passes
// on less than they need: a change of a state it does not tell, a description without its text.

#include <QString>
#include <QVariant>

class QAccessibleInterface;

namespace vesk::ui::qt {

// Sends the AT-SPI object event `member` ("StateChanged", "PropertyChange") of `object` with its
// detail (the state or property), first number and data, on the connection the bridge made and
// under the path it exports `object` with. Nothing while no bridge is connected.
void sendObjectEvent(QAccessibleInterface* object, const QString& member, const QString& detail, int detail1,
                     const QVariant& data);

}  // namespace vesk::ui::qt
