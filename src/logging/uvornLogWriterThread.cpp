#include "logging/uvornLogWriterThread.h"

#include "logging/uvornLogMgr.h"

TvornLogWriterThread::TvornLogWriterThread(TvornLog* ALog, TvornLogWriter* AWriter) : FLog(ALog), FWriter(AWriter)
{
    Start([this] { Execute(); });
}

TvornLogWriterThread::~TvornLogWriterThread()
{
    Terminate();
    WaitFor();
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
                if (!ready) ready = gathering ? EntryQueue().GatherItems(LogGatherMs) : EntryQueue().WaitForItems();
                if (ready) {
                    gathering = true;
                    FWriter->WriteQueue(EntryQueue());
                } else if (EntryQueue().ShutDown()) {
                    break;
                } else {
                    gathering = false;
                }
            } catch (const rtl::Exception& E) {
                FLog->Log(FLog->TopicErrorLog(), lsError,
                          QStringLiteral("Error writing log to ") + FWriter->FriendlyName(), &E);
                Pause(100);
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
