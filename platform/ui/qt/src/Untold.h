#pragma once
// Changes the program makes to a control on its own, which assistive tools are not told of: the
// program's interfaces count as gone while the control is marked, so Qt sends none of the events
// those changes raise.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace vesk::ui::qt {

inline constexpr char kUntoldProperty[] = "veskUntold";

// Whether `object`'s changes are being made untold.
inline bool untold(const QObject* object) { return object != nullptr && object->property(kUntoldProperty).toBool(); }

// Marks the objects given while it lives; one already marked stays marked by whoever marked it.
class UntoldChanges {
public:
    template <class Objects>
        requires requires(const Objects& o) { o.begin(); }
    explicit UntoldChanges(const Objects& objects) {
        for (QObject* o : objects) mark(o);
    }
    explicit UntoldChanges(QObject* object) { mark(object); }
    ~UntoldChanges() {
        for (const QPointer<QObject>& o : marked_)
            if (o) o->setProperty(kUntoldProperty, QVariant());
    }
    UntoldChanges(const UntoldChanges&) = delete;
    UntoldChanges& operator=(const UntoldChanges&) = delete;

private:
    void mark(QObject* o) {
        if (o == nullptr || untold(o)) return;
        o->setProperty(kUntoldProperty, true);
        marked_.emplace_back(o);
    }
    std::vector<QPointer<QObject>> marked_;
};

}  // namespace vesk::ui::qt
