#pragma once
// The thread of the separate-thread mode that takes the callers' entries and hands each writer's thread the
// ones it accepts.
#include "logging/uvornLogQueueThread.h"

class TvornLog;

class TvornLogWriteCoordinatorThread : public TvornLogQueueThread {
public:
    explicit TvornLogWriteCoordinatorThread(TvornLog* ALog);
    ~TvornLogWriteCoordinatorThread();  // stops and frees every writer's thread

private:
    void Execute();
    void CreateWriterThreads();
    void FreeWriterThreads();

    TvornLog* FLog;
};
