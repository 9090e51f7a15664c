#include "logging/uvornLogWriterThread.h"

#include "logging/uvornLogMgr.h"

TvornLogWriterThread::TvornLogWriterThread(TvornLog* ALog, TvornLogWriter* AWriter)
    : FLog(ALog), FWriter(AWriter), FEntryQueue(LogQueueCapacity, 0, -1)
{
    FThread = std::thread([this] { Execute(); });
}

TvornLogWriterThread::~TvornLogWriterThread()
{
    Terminate();
    WaitFor();
}

void TvornLogWriterThread::Terminate()
{
    FTerminated.store(true);
    FEntryQueue.DoShutDown();
    FTerminatedEvent.SetEvent();
}

void TvornLogWriterThread::WaitFor()
{
    std::lock_guard lock(FJoinLock);
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TvornLogWriterThread::Execute()
{
    try {
        FWriter->ThreadStarted();
        bool gathering = false;
        while (!Terminated()) {
            try {
                // Sleeps on the queue until an entry comes or the thread is terminated.
                bool ready = FWriter->HasPendingBatch();
                if (!ready) ready = gathering ? FEntryQueue.GatherItems(LogGatherMs) : FEntryQueue.WaitForItems();
                if (ready) {
                    gathering = true;
                    FWriter->WriteQueue(FEntryQueue);
                } else if (FEntryQueue.ShutDown()) {
                    break;
                } else {
                    gathering = false;
                }
            } catch (const rtl::Exception& E) {
                FLog->Log(FLog->TopicErrorLog(), lsError,
                          QStringLiteral("Error writing log to ") + FWriter->FriendlyName(), &E);
                FTerminatedEvent.WaitFor(100);
            }
        }
    } catch (...) {
        // Any other failure ends the thread; it must not take the process with it.
    }
    try {
        FWriter->ThreadFinished();
    } catch (...) {
    }
}
