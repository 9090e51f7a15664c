#pragma once
// The thread of the separate-thread mode that takes the callers' entries and hands each writer's thread the
// ones it accepts.
#include "logging/uvornLogQueue.h"

#include <atomic>
#include <mutex>
#include <thread>

class TvornLog;

class TvornLogWriteCoordinatorThread {
public:
    explicit TvornLogWriteCoordinatorThread(TvornLog* ALog);
    ~TvornLogWriteCoordinatorThread();  // stops and frees every writer's thread
    TvornLogWriteCoordinatorThread(const TvornLogWriteCoordinatorThread&) = delete;
    TvornLogWriteCoordinatorThread& operator=(const TvornLogWriteCoordinatorThread&) = delete;

    void Terminate();
    void WaitFor();
    bool Terminated() const { return FTerminated.load(); }
    TLogEntryQueue& EntryQueue() { return FEntryQueue; }

private:
    void Execute();
    void CreateWriterThreads();
    void FreeWriterThreads();

    TvornLog* FLog;
    TLogEntryQueue FEntryQueue;
    std::atomic<bool> FTerminated{false};
    std::mutex FJoinLock;
    std::thread FThread;
};
