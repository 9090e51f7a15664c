#pragma once
// The base of the log's two kinds of thread in the separate-thread mode (the coordinator and a writer's
// thread): a queue of entries and a thread that works it until it is terminated.
#include "logging/uvornLogEvent.h"
#include "logging/uvornLogQueue.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class TvornLogQueueThread {
public:
    TvornLogQueueThread(const TvornLogQueueThread&) = delete;
    TvornLogQueueThread& operator=(const TvornLogQueueThread&) = delete;

    // Ends the work: the flag is set, the queue shut down (a waiting pop returns) and a pause cut short.
    void Terminate();
    // Joins the thread, once, from any thread but itself.
    void WaitFor();
    bool Terminated() const { return FTerminated.load(); }
    TLogEntryQueue& EntryQueue() { return FEntryQueue; }

protected:
    TvornLogQueueThread();
    // A derived class terminates and waits for the thread in its own destructor, before its members go.
    ~TvornLogQueueThread();
    // Starts the thread on AWork; called once, at the end of the derived constructor.
    void Start(std::function<void()> AWork);
    // Sleeps AMs milliseconds, or less when the thread is terminated meanwhile.
    void Pause(int AMs) { FTerminatedEvent.WaitFor(AMs); }

private:
    TLogEntryQueue FEntryQueue;
    TLogEvent FTerminatedEvent;
    std::atomic<bool> FTerminated{false};
    std::mutex FJoinLock;
    std::thread FThread;
};
