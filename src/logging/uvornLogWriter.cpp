/*
 * Manages the writer's thread, writes a batch between one open and one close of the channel, and
 * wraps text into lines. WriteQueue keeps the taken entries in FBatch under the writer's lock, so
 * a failure partway through leaves the rest for the next call. HasPendingBatch lets the writer
 * thread call again without waiting on the queue.
 */
#include "logging/uvornLogWriter.h"

#include "logging/uvornLogWriterThread.h"

TvornLogWriter::TvornLogWriter(TLogLevel ADefaultTopicLevel, const QString& AClassName)
    : TvornLogFilter(ADefaultTopicLevel), FFriendlyName(AClassName), FClassName(AClassName)
{
}

TvornLogWriter::~TvornLogWriter()
{
    if (FThread) {
        FThread->Terminate();
        FThread->WaitFor();
        FThread.reset();
    }
}

void TvornLogWriter::SetWriterThread(std::unique_ptr<TvornLogWriterThread> AThread)
{
    if (FThread) {
        FThread->Terminate();
        FThread->WaitFor();
    }
    FThread = std::move(AThread);
}

std::unique_ptr<TvornLogWriterThread> TvornLogWriter::TakeWriterThread()
{
    return std::move(FThread);
}

void TvornLogWriter::WriteQueue(TLogEntryQueue& AQueue)
{
    std::lock_guard lock(GetLock());
    // A leftover batch is finished before new entries are taken, so entries keep their order.
    if (FBatch.empty()) AQueue.PopAll(FBatch);
    if (FBatch.empty()) return;
    WriteInChannel([this] {
        // A batch once taken is written to its end, also when the queue is shut down meanwhile.
        while (!FBatch.empty()) {
            // The entry leaves FBatch before WriteEntry, so an entry that raises is not written
            // again.
            IvornLogEntryRef entry = std::move(FBatch.front());
            FBatch.pop_front();
            WriteEntry(entry);
        }
    });
}

bool TvornLogWriter::HasPendingBatch()
{
    std::lock_guard lock(GetLock());
    return !FBatch.empty();
}

QStringList TvornLogWriter::WordWrap(const QString& S, uint16_t MaxLen)
{
    const qsizetype n = S.size();
    // A MaxLen of 0 is treated as 1, so every piece moves p forward.
    if (MaxLen == 0) MaxLen = 1;
    if (n <= MaxLen && !S.contains(u'\r') && !S.contains(u'\n')) return {S};
    QStringList result;
    qsizetype p = 0;
    do {
        QString piece = S.mid(p, MaxLen);
        int e = 0;
        // Wrap at a blank only when at least two characters follow the piece.
        if (p + piece.size() + 1 < n) {
            qsizetype blank = piece.lastIndexOf(u' ');
            if (blank >= 0) {
                piece.truncate(blank);
                e = 1;
            }
        }
        qsizetype at = piece.indexOf(QLatin1String("\r\n"));
        if (at >= 0) {
            piece.truncate(at);
            e = 2;
        }
        at = piece.indexOf(u'\r');
        if (at >= 0) {
            piece.truncate(at);
            e = 1;
        }
        at = piece.indexOf(u'\n');
        if (at >= 0) {
            piece.truncate(at);
            e = 1;
        }
        // p skips the piece plus its dropped separator (e). For "ab cd ef" with MaxLen 5, "ab" is
        // cut at the blank, p becomes 3, and "cd ef" is the last piece.
        p += piece.size() + e;
        result.append(std::move(piece));
    } while (p < n);
    return result;
}

void TvornLogWriter::WriteEntry(const IvornLogEntryRef& AEntry)
{
    if (!AEntry) return;
    Write(AEntry->GetTopic(), AEntry->GetSeverity(), AEntry->GetDebugVerbosity(), AEntry->GetLogString(),
          AEntry->GetIndent(), AEntry->GetThreadID(), AEntry->GetTimeStamp());
}
