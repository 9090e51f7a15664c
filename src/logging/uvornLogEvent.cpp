/*
 * Set under the mutex, the flag wakes every waiter; nothing clears it, so later waits return at
 * once.
 */
#include "logging/uvornLogEvent.h"

#include <chrono>

void TLogEvent::SetEvent()
{
    {
        std::lock_guard lock(FLock);
        FSet = true;
    }
    FCond.notify_all();
}

bool TLogEvent::WaitFor(int ATimeout)
{
    std::unique_lock lock(FLock);
    return FCond.wait_for(lock, std::chrono::milliseconds(ATimeout), [this] { return FSet; });
}
