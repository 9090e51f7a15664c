#pragma once
// A process-wide service that tests replace: the one set, else the real one; and the guard that sets one
// for a scope.
#include <utility>

namespace ui {

template <class Service>
class ServiceSlot {
public:
    explicit ServiceSlot(Service& real) : FReal(real) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Service& Current() const { return FCurrent ? *FCurrent : FReal; }
    // Makes `service` current (not owned); nullptr restores the real one. Gives back the one set before.
    Service* Set(Service* service) { return std::exchange(FCurrent, service); }

private:
    Service& FReal;
    Service* FCurrent = nullptr;
};

// Makes a service current for the lifetime of the guard, then restores the previous one, so guards nest.
template <class Service, ServiceSlot<Service>& (*Slot)()>
class ScopedService {
public:
    explicit ScopedService(Service* service) : FPrevious(Slot().Set(service)) {}
    ~ScopedService() { Slot().Set(FPrevious); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* FPrevious;
};

}  // namespace ui
