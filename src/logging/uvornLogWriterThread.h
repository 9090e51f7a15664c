#pragma once
// A writer's own thread in the separate-thread mode: writes what its queue holds in batches.
#include "logging/uvornLogEvent.h"
#include "logging/uvornLogQueue.h"

#include <atomic>
#include <mutex>
#include <thread>

class TvornLog;
class TvornLogWriter;

class TvornLogWriterThread {
public:
    TvornLogWriterThread(TvornLog* ALog, TvornLogWriter* AWriter);
    ~TvornLogWriterThread();
    TvornLogWriterThread(const TvornLogWriterThread&) = delete;
    TvornLogWriterThread& operator=(const TvornLogWriterThread&) = delete;

    void Terminate();
    void WaitFor();
    bool Terminated() const { return FTerminated.load(); }
    TLogEntryQueue& EntryQueue() { return FEntryQueue; }

private:
    void Execute();

    TvornLog* FLog;
    TvornLogWriter* FWriter;
    TLogEntryQueue FEntryQueue;
    TLogEvent FTerminatedEvent;
    std::atomic<bool> FTerminated{false};
    std::mutex FJoinLock;
    std::thread FThread;
};
