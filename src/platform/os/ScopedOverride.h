#pragma once
// Test seams over process-wide answers: a value that a test replaces for as long as a scoped object lives.
#include <QMutex>
#include <QMutexLocker>

#include <optional>
#include <utility>

namespace os {

// The replacement, when one is in force. The lock keeps a reader on another thread safe while a test
// sets or ends one.
template <class T>
class Overridable {
public:
    std::optional<T> Get() const
    {
        QMutexLocker lock(&FLock);
        return FValue;
    }

private:
    template <class U, Overridable<U>& (*)()>
    friend class ScopedOverride;

    mutable QMutex FLock;
    std::optional<T> FValue;
};

// While alive, Slot() answers `value`; the replacement it found comes back at its end, so scopes nest.
template <class T, Overridable<T>& (*Slot)()>
class ScopedOverride {
public:
    explicit ScopedOverride(T value)
    {
        Overridable<T>& slot = Slot();
        QMutexLocker lock(&slot.FLock);
        FPrevious = std::exchange(slot.FValue, std::move(value));
    }
    ~ScopedOverride()
    {
        Overridable<T>& slot = Slot();
        QMutexLocker lock(&slot.FLock);
        slot.FValue = std::move(FPrevious);
    }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    std::optional<T> FPrevious;
};

}  // namespace os
