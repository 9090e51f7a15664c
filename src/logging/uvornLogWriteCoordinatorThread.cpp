/*
 * Runs the separate-thread mode's dispatch. The constructor gives every registered writer its own
 * write thread, then starts the loop. The loop takes all queued entries at once and, under the
 * writers' list lock, pushes to each active writer's thread the entries that writer accepts. The
 * destructor stops this loop before it stops and frees the writer threads.
 */
#include "logging/uvornLogWriteCoordinatorThread.h"

#include "logging/uvornLogMgr.h"

#include <vector>

TvornLogWriteCoordinatorThread::TvornLogWriteCoordinatorThread(TvornLog* ALog) : FLog(ALog)
{
    // The writer threads are made before the loop starts, so the first batch already finds them.
    CreateWriterThreads();
    Start([this] { Execute(); });
}

TvornLogWriteCoordinatorThread::~TvornLogWriteCoordinatorThread()
{
    Terminate();
    // The wait comes before FreeWriterThreads because the loop holds the list lock while
    // dispatching, and it must end before the threads are taken away.
    WaitFor();
    FreeWriterThreads();
}

void TvornLogWriteCoordinatorThread::CreateWriterThreads()
{
    auto& list = FLog->FRegisteredLogWriters.LockList();
    try {
        for (TvornLogWriter* writer : list)
            writer->SetWriterThread(std::make_unique<TvornLogWriterThread>(FLog, writer));
    } catch (...) {
        // LockList leaves the lock held, so it is released before rethrowing; writers that got a
        // thread before the failure keep it.
        FLog->FRegisteredLogWriters.UnlockList();
        throw;
    }
    FLog->FRegisteredLogWriters.UnlockList();
}

void TvornLogWriteCoordinatorThread::FreeWriterThreads()
{
    // The threads are waited for outside the list lock: a writer thread that fails meanwhile logs its failure
    // on the direct path, which needs that lock.
    std::vector<std::unique_ptr<TvornLogWriterThread>> threads;
    auto& list = FLog->FRegisteredLogWriters.LockList();
    for (TvornLogWriter* writer : list) {
        if (auto thread = writer->TakeWriterThread()) {
            thread->Terminate();
            threads.push_back(std::move(thread));
        }
    }
    FLog->FRegisteredLogWriters.UnlockList();
    for (auto& thread : threads) thread->WaitFor();
    threads.clear();
}

void TvornLogWriteCoordinatorThread::Execute()
{
    // Everything queued is taken at once and handed on per writer as one push.
    std::deque<IvornLogEntryRef> batch;
    std::vector<IvornLogEntryRef> accepted;
    bool gathering = false;
    while (!Terminated()) {
        // The first wait has no limit; after a batch, GatherItems waits up to LogGatherMs. A false
        // answer goes back to the plain wait, unless the queue is shut down.
        const bool ready = gathering ? EntryQueue().GatherItems(LogGatherMs) : EntryQueue().WaitForItems();
        if (!ready) {
            if (EntryQueue().ShutDown()) break;
            gathering = false;
            continue;
        }
        gathering = true;
        EntryQueue().PopAll(batch);
        if (Terminated()) break;
        auto& list = FLog->FRegisteredLogWriters.LockList();
        for (TvornLogWriter* writer : list) {
            if (Terminated() || !writer->IsActive()) continue;
            TvornLogWriterThread* thread = writer->Thread();
            if (!thread) continue;
            accepted.clear();
            try {
                for (const IvornLogEntryRef& entry : batch) {
                    if (entry && writer->Accepts(entry->GetTopic(), entry->GetSeverity(), entry->GetDebugVerbosity()))
                        accepted.push_back(entry);
                }
                thread->EntryQueue().PushItems(accepted.begin(), accepted.end());  // a full queue drops the rest
            } catch (...) {
            }
        }
        FLog->FRegisteredLogWriters.UnlockList();
        accepted.clear();
        batch.clear();
    }
}
