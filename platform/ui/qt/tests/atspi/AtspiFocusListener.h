#pragma once
// A listening assistive tool on the accessibility bus, as a screen reader is one: it asks the bus's
// registry for focus events (which also makes the program pass its keys through the registry, as
// it does whenever a screen reader runs) and keeps every focus event it hears, with the name and
// role the bus gives for its source, and what the bus last said of each object's focused state.
// It hears and reads through an AtspiClient; tests run under scripts/a11y-exec, which starts the
// buses.

#include <map>
#include <vector>

#include <QObject>
#include <QString>

#include "AtspiClient.h"

class QWidget;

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

    AtspiFocusListener();

    // Empty once the listener is on the bus and registered.
    const QString& error() const { return client_.error(); }

    // Waits until the program sends focus events to the bus: it announces its focus again until one
    // is heard (the program learns of a new listener from the registry a little later).
    bool waitUntilHeard();

    // Waits until every event the program sent so far has come in and every source's name and role
    // is known: the program answers a question only after what it sent before it.
    bool sync();

    // The name and role the bus gives now for an object of the program.
    Heard ask(const QString& path);

    const std::vector<Heard>& heard() const { return heard_; }
    void clear() {
        heard_.clear();
        ++generation_;
    }
    const Heard* last() const { return heard_.empty() ? nullptr : &heard_.back(); }

    // The objects the bus last said are focused.
    std::vector<QString> focusedPaths() const;

    // The bus path of a widget's accessible object.
    static QString pathOf(QWidget* w);

    // The widget whose accessible object, or one of whose parts (a tree's item, a grid's cell),
    // a bus path names; nullptr for an object gone or not a widget's.
    static QWidget* widgetOf(const QString& path);

    // Whether a focus event names the control that has the keyboard: its own object, one of its
    // parts, or the box that holds the edit line with the focus.
    static bool names(const Heard& h, const QWidget* focus);

    static QString describe(const Heard* h);

private:
    void onEvent();
    bool answered() const;

    AtspiClient client_;
    QString app_;
    std::vector<Heard> heard_;
    std::map<QString, bool> focused_;
    int generation_ = 0;
};

}  // namespace vesk::ui::qt::testing
