/*
 * Starts, stops and joins the thread that works a log entry queue.
 */
#include "logging/uvornLogQueueThread.h"

// Capacity 16384: a push onto a full queue returns a time-out at once instead of blocking the
// logging caller, and a pop waits without limit.
TvornLogQueueThread::TvornLogQueueThread() : FEntryQueue(LogQueueCapacity, 0, -1)
{
}

TvornLogQueueThread::~TvornLogQueueThread()
{
    Terminate();
    WaitFor();
}

void TvornLogQueueThread::Start(std::function<void()> AWork)
{
    FThread = std::thread(std::move(AWork));
}

void TvornLogQueueThread::Terminate()
{
    FTerminated.store(true);
    FEntryQueue.DoShutDown();
    FTerminatedEvent.SetEvent();
}

void TvornLogQueueThread::WaitFor()
{
    std::lock_guard lock(FJoinLock);
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}
