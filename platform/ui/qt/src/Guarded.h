#pragma once

#include <QObject>
#include <QPointer>

namespace vesk::ui::qt {

// A widget held while it lives, read by address: events and accessibility queries still reach it
// while it is being destroyed, when it is no longer a T, and QPointer<T> would read it as one.
template <class T>
class Guarded {
public:
    explicit Guarded(T* object) : raw_(object), alive_(object) {}
    T* get() const { return alive_.isNull() ? nullptr : raw_; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* raw_;
    QPointer<QObject> alive_;
};

}  // namespace vesk::ui::qt
