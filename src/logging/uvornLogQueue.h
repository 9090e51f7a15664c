#pragma once
// The bounded queues the log's threads hand entries on with.
#include "logging/uvornLogEntryIntf.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>

// Bounded thread-safe queue with push and pop time-outs (milliseconds, -1 waits without limit). A consumer
// that writes in batches gathers with GatherItems: pushes wake it only once a sizeable batch is waiting, so
// a busy producer does not pay a wake-up per item.

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned };

template <class T>
class TBoundedQueue {
public:
    TBoundedQueue(int ACapacity, int APushTimeout, int APopTimeout)
        : FCapacity(ACapacity),
          FWakeAt(std::max(1, ACapacity / 64)),
          FPushTimeout(APushTimeout),
          FPopTimeout(APopTimeout)
    {
    }
    TBoundedQueue(const TBoundedQueue&) = delete;
    TBoundedQueue& operator=(const TBoundedQueue&) = delete;

    TWaitResult PushItem(T AItem)
    {
        std::unique_lock lock(FLock);
        auto room = [this] { return FShutDown || int(FItems.size()) < FCapacity; };
        if (!Wait(lock, FNotFull, FPushTimeout, room)) return TWaitResult::wrTimeout;
        if (FShutDown) return TWaitResult::wrAbandoned;
        FItems.push_back(std::move(AItem));
        WakeConsumers();
        return TWaitResult::wrSignaled;
    }

    TWaitResult PopItem(T& AItem)
    {
        std::unique_lock lock(FLock);
        auto ready = [this] { return FShutDown || !FItems.empty(); };
        if (!WaitAsConsumer(lock, FPopTimeout, ready)) return TWaitResult::wrTimeout;
        if (FShutDown) return TWaitResult::wrAbandoned;
        AItem = std::move(FItems.front());
        FItems.pop_front();
        FNotFull.notify_one();
        return TWaitResult::wrSignaled;
    }

    // Waits (within the pop time-out) until an item is queued; false on a time-out or a shut-down.
    bool WaitForItems()
    {
        std::unique_lock lock(FLock);
        auto ready = [this] { return FShutDown || !FItems.empty(); };
        return WaitAsConsumer(lock, FPopTimeout, ready) && !FShutDown;
    }

    // Waits at most `ATimeout` milliseconds for a sizeable batch (or a shut-down), and no longer than a short
    // step once the items queued stop growing in number: the end of a burst is written without waiting out
    // the time-out. True when anything is queued at the end.
    bool GatherItems(int ATimeout)
    {
        std::unique_lock lock(FLock);
        ++FGathering;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeout);
        auto ready = [this] { return FShutDown || int(FItems.size()) >= FWakeAt; };
        size_t seen = FItems.size();
        while (!ready()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) break;
            FNotEmpty.wait_until(lock, std::min(deadline, now + kGatherStep), ready);
            if (!FItems.empty() && FItems.size() == seen) break;
            seen = FItems.size();
        }
        --FGathering;
        return !FShutDown && !FItems.empty();
    }

    // Moves every queued item to the end of `AItems` under one lock, without waiting; the number moved.
    int PopAll(std::deque<T>& AItems)
    {
        std::lock_guard lock(FLock);
        if (FShutDown || FItems.empty()) return 0;
        const int n = int(FItems.size());
        if (AItems.empty())
            AItems.swap(FItems);
        else {
            std::move(FItems.begin(), FItems.end(), std::back_inserter(AItems));
            FItems.clear();
        }
        FNotFull.notify_all();
        return n;
    }

    // Pushes the items in order under one lock, as many as there is room for without waiting; the rest are
    // dropped, as a push onto a full queue is. The number pushed.
    template <class It>
    int PushItems(It AFirst, It ALast)
    {
        std::lock_guard lock(FLock);
        if (FShutDown) return 0;
        int n = 0;
        for (; AFirst != ALast && int(FItems.size()) < FCapacity; ++AFirst, ++n) FItems.push_back(*AFirst);
        if (n > 0) WakeConsumers();
        return n;
    }

    // Releases every waiting push and pop; the items still queued are discarded.
    void DoShutDown()
    {
        std::deque<T> dropped;
        {
            std::lock_guard lock(FLock);
            FShutDown = true;
            dropped.swap(FItems);
        }
        FNotEmpty.notify_all();
        FNotFull.notify_all();
    }

    bool ShutDown() const
    {
        std::lock_guard lock(FLock);
        return FShutDown;
    }
    int QueueSize() const
    {
        std::lock_guard lock(FLock);
        return int(FItems.size());
    }
    int Capacity() const { return FCapacity; }

private:
    // Under FLock: a consumer waiting for any item is woken at once, a gathering one at a sizeable batch.
    void WakeConsumers()
    {
        if (FWaiting > 0 || (FGathering > 0 && int(FItems.size()) >= FWakeAt)) FNotEmpty.notify_all();
    }

    template <class Pred>
    bool WaitAsConsumer(std::unique_lock<std::mutex>& lock, int timeout, Pred pred)
    {
        ++FWaiting;
        const bool ready = Wait(lock, FNotEmpty, timeout, pred);
        --FWaiting;
        return ready;
    }

    template <class Pred>
    static bool Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeout, Pred pred)
    {
        if (timeout < 0) {
            cv.wait(lock, pred);
            return true;
        }
        if (timeout == 0) return pred();  // answered at once, without a round through the kernel
        return cv.wait_for(lock, std::chrono::milliseconds(timeout), pred);
    }

    static constexpr std::chrono::microseconds kGatherStep{200};

    const int FCapacity;
    const int FWakeAt;
    const int FPushTimeout;
    const int FPopTimeout;
    mutable std::mutex FLock;
    std::condition_variable FNotEmpty;
    std::condition_variable FNotFull;
    std::deque<T> FItems;
    int FWaiting = 0;    // consumers waiting for any item
    int FGathering = 0;  // consumers gathering a batch
    bool FShutDown = false;
};

using TLogEntryQueue = TBoundedQueue<IvornLogEntryRef>;

constexpr int LogQueueCapacity = 16384;
// After a batch the write threads wait this long for the next one to fill before they sleep until an entry
// comes: a steady stream is written in large batches, a lone entry at once.
constexpr int LogGatherMs = 2;
