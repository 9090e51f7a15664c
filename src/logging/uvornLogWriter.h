#pragma once
// The base of the log's writers: level per topic, the channel opened around each entry or batch, and the
// batch taken off a write thread's queue.
#include "logging/uvornLogFilter.h"
#include "logging/uvornLogQueue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class TvornLog;
class TvornLogWriterThread;

class TvornLogWriter : public TvornLogFilter {
public:
    static QString StaticClassName() { return QStringLiteral("TvornLogWriter"); }

    explicit TvornLogWriter(TLogLevel ADefaultTopicLevel) : TvornLogWriter(ADefaultTopicLevel, StaticClassName()) {}
    virtual ~TvornLogWriter();
    TvornLogWriter(const TvornLogWriter&) = delete;
    TvornLogWriter& operator=(const TvornLogWriter&) = delete;

    // The name of the writer's most derived class.
    const QString& ClassName() const { return FClassName; }

    QString FriendlyName() const { return FFriendlyName; }
    void SetFriendlyName(const QString& AValue) { FFriendlyName = AValue; }
    TvornLogWriterThread* Thread() const { return FThread.get(); }
    TvornLog* Log() const { return FLog; }
    std::recursive_mutex& Lock() { return GetLock(); }

    // Takes the writer's thread; an earlier (stopped) thread is stopped and freed here.
    void SetWriterThread(std::unique_ptr<TvornLogWriterThread> AThread);
    // Gives the thread back to the caller (used while stopping the write threads).
    std::unique_ptr<TvornLogWriterThread> TakeWriterThread();

    virtual void ThreadStarted() {}
    virtual void ThreadFinished() {}
    // Writes what the queue holds as one batch between one open and one close of the channel: the queue is
    // emptied under one lock. When an entry fails, the rest of the batch is kept and written first next time.
    virtual void WriteQueue(TLogEntryQueue& AQueue);
    // True while a batch taken off the queue is not fully written.
    bool HasPendingBatch();
    static QStringList WordWrap(const QString& S, uint16_t MaxLen);
    virtual void OpenLogChannel() {}
    virtual void CloseLogChannel() {}
    virtual void Write(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S,
                       const QString& AIndentSpaces, uint32_t AThreadID, const QDateTime& ATimeStamp) = 0;
    virtual void WriteEntry(const IvornLogEntryRef& AEntry);
    // Runs AWrite between an opening and a closing of the channel; the channel is closed also when AWrite
    // raises, and the failure goes on to the caller. The caller holds GetLock().
    template <class F>
    void WriteInChannel(F&& AWrite)
    {
        OpenLogChannel();
        try {
            AWrite();
        } catch (...) {
            CloseLogChannel();
            throw;
        }
        CloseLogChannel();
    }
    virtual std::recursive_mutex& GetLock() { return FLock; }

protected:
    // Derived classes pass their own class name, which is also the first friendly name.
    TvornLogWriter(TLogLevel ADefaultTopicLevel, const QString& AClassName);

private:
    friend class TvornLog;

    std::recursive_mutex FLock;
    std::unique_ptr<TvornLogWriterThread> FThread;
    std::deque<IvornLogEntryRef> FBatch;  // under FLock
    QString FFriendlyName;
    TvornLog* FLog = nullptr;
    QString FClassName;
};
