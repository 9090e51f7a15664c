#pragma once
// A writer's own thread in the separate-thread mode: writes what its queue holds in batches.
#include "logging/uvornLogQueueThread.h"

class TvornLog;
class TvornLogWriter;

class TvornLogWriterThread : public TvornLogQueueThread {
public:
    TvornLogWriterThread(TvornLog* ALog, TvornLogWriter* AWriter);
    ~TvornLogWriterThread();

private:
    void Execute();

    TvornLog* FLog;
    TvornLogWriter* FWriter;
};
