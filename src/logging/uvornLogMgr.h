#pragma once
// Log manager: severities, levels per topic, the writer base, the cache and the write threads.
#include "platform/rtl/Exception.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

enum TLogSeverity : uint8_t {
    lsEmergency = 0,
    lsAlert = 1,
    lsCritical = 2,
    lsError = 3,
    lsWarning = 4,
    lsNotice = 5,
    lsInfo = 6,
    lsDebug = 7,
};

enum TLogLevel : uint8_t {
    llOff = 0,
    llEmergency = 1,
    llAlert = 2,
    llCritical = 3,
    llError = 4,
    llWarning = 5,
    llNotice = 6,
    llInfo = 7,
    llDebug = 8,
    llAll = 9,
};

// Four-character tag of a severity as it appears in log lines ("Info", "Err ", ...).
QString LogSeverityAbbrev(TLogSeverity ASeverity);

RTL_DECLARE_EXCEPTION(EvornLogError, rtl::Exception);
RTL_DECLARE_EXCEPTION(EvornLogNoWriterRegistered, EvornLogError);

// Class name, CR, message; empty for no exception.
QString FormatException(const std::exception* E);

// Helpers shared by the writers.
namespace vornlog {
// The time stamp in a date-time format of the run time ("yyyy-mm-dd hh:nn:ss.zzz" and the like).
QString FormatLogDateTime(const QString& AFormat, const QDateTime& ADateTime);
// Eight upper-case hexadecimal digits.
QString FormatThreadID(uint32_t AThreadID);
// The OS id of the calling thread.
uint32_t CurrentThreadID();
// "now" as the log stamps it (through the clock seam, so tests can fix it).
QDateTime Now();

// A reading of the system clock: the UTC milliseconds and the zone's offset in seconds at that moment.
// Entries keep it raw, so the QDateTime is built (or not at all) where the entry is written.
struct TClockReading {
    qint64 MSecs = 0;
    int Offset = 0;
};
// The system clock as Now() reads it when no test has fixed the time.
TClockReading ReadClock();
// The stamp Now() gives for a reading.
QDateTime StampOf(const TClockReading& AReading);
}  // namespace vornlog

// ---------------------------------------------------------------------------------------------------------
// Entries

class IvornLogEntry {
public:
    virtual ~IvornLogEntry() = default;
    virtual QString GetLogString() const = 0;
    // The same text without a copy, valid while the entry lives.
    virtual QStringView GetLogText() const = 0;
    virtual QString GetIndent() const = 0;
    virtual uint32_t GetThreadID() const = 0;
    virtual QDateTime GetTimeStamp() const = 0;
    virtual TLogSeverity GetSeverity() const = 0;
    virtual uint8_t GetTopic() const = 0;
    virtual uint8_t GetDebugVerbosity() const = 0;
    // The time stamp as the clock reading it was made from, when the entry keeps one; false when only
    // GetTimeStamp answers (a fixed clock, a given stamp).
    virtual bool GetClockReading(vornlog::TClockReading& AReading) const
    {
        (void)AReading;
        return false;
    }
};

// Entries are shared between the queues of several threads: the reference count is atomic.
using IvornLogEntryRef = std::shared_ptr<const IvornLogEntry>;

// A text of up to InlineChars characters is kept inside the entry, so an entry made on one thread and freed on
// another is one block (recycled, see NewLogEntry); a longer or null text is shared.
class TLogEntry final : public IvornLogEntry {
public:
    static constexpr qsizetype InlineChars = 120;

    // Stamped now, on the calling thread; the second form copies the text.
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QString ALogString);
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QStringView ALogText);
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QString ALogString,
              uint32_t AThreadID, const QDateTime& ATimeStamp);

    QString GetLogString() const override
    {
        return FInline ? QString(reinterpret_cast<const QChar*>(FChars), FCharCount) : FLogString;
    }
    QStringView GetLogText() const override
    {
        return FInline ? QStringView(FChars, FCharCount) : QStringView(FLogString);
    }
    QString GetIndent() const override { return FIndent; }
    uint32_t GetThreadID() const override { return FThreadID; }
    QDateTime GetTimeStamp() const override { return FHasReading ? vornlog::StampOf(FReading) : FTimeStamp; }
    TLogSeverity GetSeverity() const override { return FSeverity; }
    uint8_t GetTopic() const override { return FTopic; }
    uint8_t GetDebugVerbosity() const override { return FDebugVerbosity; }
    bool GetClockReading(vornlog::TClockReading& AReading) const override
    {
        if (FHasReading) AReading = FReading;
        return FHasReading;
    }

private:
    // The fields of an entry made now, on the calling thread; the text is set after.
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent);
    void StampNow();
    void SetText(QString AText);
    void SetText(QStringView AText);

    QString FLogString;  // the text unless FInline
    QString FIndent;
    vornlog::TClockReading FReading;  // the stamp while FHasReading, else FTimeStamp
    QDateTime FTimeStamp;
    uint32_t FThreadID;
    bool FHasReading = false;
    bool FInline = false;
    TLogSeverity FSeverity;
    uint8_t FTopic;
    uint8_t FDebugVerbosity;
    uint16_t FCharCount = 0;
    char16_t FChars[InlineChars];
};

IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QString ALogString);

using TvornLogEntryList = std::vector<IvornLogEntryRef>;

// ---------------------------------------------------------------------------------------------------------
// Bounded thread-safe queue with push and pop time-outs (milliseconds, -1 waits without limit). A consumer
// that writes in batches gathers with GatherItems: pushes wake it only once a sizeable batch is waiting, so
// a busy producer does not pay a wake-up per item.

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned };

template <class T>
class TBoundedQueue {
public:
    TBoundedQueue(int ACapacity, int APushTimeout, int APopTimeout)
        : FCapacity(ACapacity),
          FWakeAt(std::max(1, ACapacity / 64)),
          FPushTimeout(APushTimeout),
          FPopTimeout(APopTimeout)
    {
    }
    TBoundedQueue(const TBoundedQueue&) = delete;
    TBoundedQueue& operator=(const TBoundedQueue&) = delete;

    TWaitResult PushItem(T AItem)
    {
        std::unique_lock lock(FLock);
        auto room = [this] { return FShutDown || int(FItems.size()) < FCapacity; };
        if (!Wait(lock, FNotFull, FPushTimeout, room)) return TWaitResult::wrTimeout;
        if (FShutDown) return TWaitResult::wrAbandoned;
        FItems.push_back(std::move(AItem));
        WakeConsumers();
        return TWaitResult::wrSignaled;
    }

    TWaitResult PopItem(T& AItem)
    {
        std::unique_lock lock(FLock);
        auto ready = [this] { return FShutDown || !FItems.empty(); };
        if (!WaitAsConsumer(lock, FPopTimeout, ready)) return TWaitResult::wrTimeout;
        if (FShutDown) return TWaitResult::wrAbandoned;
        AItem = std::move(FItems.front());
        FItems.pop_front();
        FNotFull.notify_one();
        return TWaitResult::wrSignaled;
    }

    // Waits (within the pop time-out) until an item is queued; false on a time-out or a shut-down.
    bool WaitForItems()
    {
        std::unique_lock lock(FLock);
        auto ready = [this] { return FShutDown || !FItems.empty(); };
        return WaitAsConsumer(lock, FPopTimeout, ready) && !FShutDown;
    }

    // Waits at most `ATimeout` milliseconds for a sizeable batch (or a shut-down), and no longer than a short
    // step once the items queued stop growing in number: the end of a burst is written without waiting out
    // the time-out. True when anything is queued at the end.
    bool GatherItems(int ATimeout)
    {
        std::unique_lock lock(FLock);
        ++FGathering;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeout);
        auto ready = [this] { return FShutDown || int(FItems.size()) >= FWakeAt; };
        size_t seen = FItems.size();
        while (!ready()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) break;
            FNotEmpty.wait_until(lock, std::min(deadline, now + kGatherStep), ready);
            if (!FItems.empty() && FItems.size() == seen) break;
            seen = FItems.size();
        }
        --FGathering;
        return !FShutDown && !FItems.empty();
    }

    // Moves every queued item to the end of `AItems` under one lock, without waiting; the number moved.
    int PopAll(std::deque<T>& AItems)
    {
        std::lock_guard lock(FLock);
        if (FShutDown || FItems.empty()) return 0;
        const int n = int(FItems.size());
        if (AItems.empty())
            AItems.swap(FItems);
        else {
            std::move(FItems.begin(), FItems.end(), std::back_inserter(AItems));
            FItems.clear();
        }
        FNotFull.notify_all();
        return n;
    }

    // Pushes the items in order under one lock, as many as there is room for without waiting; the rest are
    // dropped, as a push onto a full queue is. The number pushed.
    template <class It>
    int PushItems(It AFirst, It ALast)
    {
        std::lock_guard lock(FLock);
        if (FShutDown) return 0;
        int n = 0;
        for (; AFirst != ALast && int(FItems.size()) < FCapacity; ++AFirst, ++n) FItems.push_back(*AFirst);
        if (n > 0) WakeConsumers();
        return n;
    }

    // Releases every waiting push and pop; the items still queued are discarded.
    void DoShutDown()
    {
        std::deque<T> dropped;
        {
            std::lock_guard lock(FLock);
            FShutDown = true;
            dropped.swap(FItems);
        }
        FNotEmpty.notify_all();
        FNotFull.notify_all();
    }

    bool ShutDown() const
    {
        std::lock_guard lock(FLock);
        return FShutDown;
    }
    int QueueSize() const
    {
        std::lock_guard lock(FLock);
        return int(FItems.size());
    }
    int Capacity() const { return FCapacity; }

private:
    // Under FLock: a consumer waiting for any item is woken at once, a gathering one at a sizeable batch.
    void WakeConsumers()
    {
        if (FWaiting > 0 || (FGathering > 0 && int(FItems.size()) >= FWakeAt)) FNotEmpty.notify_all();
    }

    template <class Pred>
    bool WaitAsConsumer(std::unique_lock<std::mutex>& lock, int timeout, Pred pred)
    {
        ++FWaiting;
        const bool ready = Wait(lock, FNotEmpty, timeout, pred);
        --FWaiting;
        return ready;
    }

    template <class Pred>
    static bool Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeout, Pred pred)
    {
        if (timeout < 0) {
            cv.wait(lock, pred);
            return true;
        }
        if (timeout == 0) return pred();  // answered at once, without a round through the kernel
        return cv.wait_for(lock, std::chrono::milliseconds(timeout), pred);
    }

    static constexpr std::chrono::microseconds kGatherStep{200};

    const int FCapacity;
    const int FWakeAt;
    const int FPushTimeout;
    const int FPopTimeout;
    mutable std::mutex FLock;
    std::condition_variable FNotEmpty;
    std::condition_variable FNotFull;
    std::deque<T> FItems;
    int FWaiting = 0;    // consumers waiting for any item
    int FGathering = 0;  // consumers gathering a batch
    bool FShutDown = false;
};

using TLogEntryQueue = TBoundedQueue<IvornLogEntryRef>;

constexpr int LogQueueCapacity = 16384;

// Manual-reset event.
class TLogEvent {
public:
    void SetEvent();
    // True when the event is set, false after `ATimeout` milliseconds.
    bool WaitFor(int ATimeout);

private:
    std::mutex FLock;
    std::condition_variable FCond;
    bool FSet = false;
};

// ---------------------------------------------------------------------------------------------------------
// Writers

class TvornLog;
class TvornLogWriterThread;

class TvornLogWriter {
public:
    static QString StaticClassName() { return QStringLiteral("TvornLogWriter"); }

    explicit TvornLogWriter(TLogLevel ADefaultTopicLevel) : TvornLogWriter(ADefaultTopicLevel, StaticClassName()) {}
    virtual ~TvornLogWriter();
    TvornLogWriter(const TvornLogWriter&) = delete;
    TvornLogWriter& operator=(const TvornLogWriter&) = delete;

    // The name of the writer's most derived class.
    const QString& ClassName() const { return FClassName; }

    bool IsActive() const { return FIsActive.load(std::memory_order_relaxed); }
    void SetIsActive(bool AValue) { FIsActive.store(AValue, std::memory_order_relaxed); }
    uint8_t DebugVerbosityThreshold() const { return FDebugVerbosityThreshold.load(std::memory_order_relaxed); }
    void SetDebugVerbosityThreshold(uint8_t AValue)
    {
        FDebugVerbosityThreshold.store(AValue, std::memory_order_relaxed);
    }
    QString FriendlyName() const { return FFriendlyName; }
    void SetFriendlyName(const QString& AValue) { FFriendlyName = AValue; }
    TLogLevel GetLogLevel(uint8_t ATopic) const { return FLogLevel[ATopic].load(std::memory_order_relaxed); }
    void SetLogLevel(uint8_t ATopic, TLogLevel AValue) { FLogLevel[ATopic].store(AValue, std::memory_order_relaxed); }
    TLogLevel LogLevel(uint8_t ATopic) const { return GetLogLevel(ATopic); }
    TvornLogWriterThread* Thread() const { return FThread.get(); }
    TvornLog* Log() const { return FLog; }
    std::recursive_mutex& Lock() { return GetLock(); }

    // Takes the writer's thread; an earlier (stopped) thread is stopped and freed here.
    void SetWriterThread(std::unique_ptr<TvornLogWriterThread> AThread);
    // Gives the thread back to the caller (used while stopping the write threads).
    std::unique_ptr<TvornLogWriterThread> TakeWriterThread();

    // The filter test of the writer's own table.
    bool Accepts(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity) const;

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
    virtual std::recursive_mutex& GetLock() { return FLock; }

protected:
    // Derived classes pass their own class name, which is also the first friendly name.
    TvornLogWriter(TLogLevel ADefaultTopicLevel, const QString& AClassName);

private:
    friend class TvornLog;

    std::recursive_mutex FLock;
    std::unique_ptr<TvornLogWriterThread> FThread;
    std::deque<IvornLogEntryRef> FBatch;  // under FLock
    std::atomic<bool> FIsActive{true};
    std::array<std::atomic<TLogLevel>, 256> FLogLevel;
    std::atomic<uint8_t> FDebugVerbosityThreshold{0};
    QString FFriendlyName;
    TvornLog* FLog = nullptr;
    QString FClassName;
};

// Class reference of a writer, for look-up by class: TvornLogWriterClass::Of<TvornLogToDisk>().
struct TvornLogWriterClass {
    QString Name;
    bool (*IsInstance)(const TvornLogWriter*) = nullptr;

    template <class T>
    static TvornLogWriterClass Of()
    {
        return {T::StaticClassName(), [](const TvornLogWriter* w) { return dynamic_cast<const T*>(w) != nullptr; }};
    }
};

// The registered writers with their own lock.
class TvornLogWriterList {
public:
    std::vector<TvornLogWriter*>& LockList()
    {
        FLock.lock();
        return FList;
    }
    void UnlockList() { FLock.unlock(); }

private:
    std::recursive_mutex FLock;
    std::vector<TvornLogWriter*> FList;
};

// ---------------------------------------------------------------------------------------------------------
// Write threads of the separate-thread mode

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

// ---------------------------------------------------------------------------------------------------------
// The log

class TLogCache {
public:
    TvornLogEntryList& EntryList() { return FEntryList; }

private:
    TvornLogEntryList FEntryList;
};

class TvornLog {
public:
    TvornLog(TLogLevel ADefaultTopicLevel, uint8_t ADefaultTopic);
    ~TvornLog();
    TvornLog(const TvornLog&) = delete;
    TvornLog& operator=(const TvornLog&) = delete;

    void IncIndent();
    void DecIndent();
    QString GetIndentSpaces() const;

    // Logging never raises to the caller, except a format whose placeholders do not match its values.
#define VORN_LOG_FAMILY(Name)                                                                       \
    void Name(uint8_t ATopic, const QString& S);                                                    \
    void Name(uint8_t ATopic, const QString& S, const QVariantList& Args);                          \
    void Name(uint8_t ATopic, const std::exception* E);                                             \
    void Name(uint8_t ATopic, const QString& ExtraMsg, const std::exception* E);                    \
    void Name(uint8_t ATopic, const QString& S, const QVariantList& Args, const std::exception* E); \
    void Name(const QString& S);                                                                    \
    void Name(const QString& S, const QVariantList& Args);                                          \
    void Name(const std::exception* E);                                                             \
    void Name(const QString& ExtraMsg, const std::exception* E);                                    \
    void Name(const QString& S, const QVariantList& Args, const std::exception* E);
    VORN_LOG_FAMILY(LogEmergency)
    VORN_LOG_FAMILY(LogAlert)
    VORN_LOG_FAMILY(LogCritical)
    VORN_LOG_FAMILY(LogError)
    VORN_LOG_FAMILY(LogWarning)
    VORN_LOG_FAMILY(LogNotice)
    VORN_LOG_FAMILY(LogInfo)
    VORN_LOG_FAMILY(LogDebug)
#undef VORN_LOG_FAMILY

    void Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S);
    void Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args);
    void Log(uint8_t ATopic, TLogSeverity ALogSeverity, const std::exception* E);
    void Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& ExtraMsg, const std::exception* E);
    void Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args,
             const std::exception* E);
    void Log(TLogSeverity ALogSeverity, const QString& S);
    void Log(TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args);
    void Log(TLogSeverity ALogSeverity, const std::exception* E);
    void Log(TLogSeverity ALogSeverity, const QString& ExtraMsg, const std::exception* E);
    void Log(TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args, const std::exception* E);

    // Writers: the log owns every writer registered with it when it is destroyed.
    void RegisterLogWriter(TvornLogWriter* ALogWriter);
    void UnRegisterLogWriter(TvornLogWriter* ALogWriter);
    TvornLogWriter* FindLogWriterByClass(const TvornLogWriterClass& ALogWriterClass);
    TvornLogWriter* GetLogWriterByClass(const TvornLogWriterClass& ALogWriterClass);
    template <class T>
    T* FindLogWriterByClass()
    {
        return static_cast<T*>(FindLogWriterByClass(TvornLogWriterClass::Of<T>()));
    }
    template <class T>
    T* GetLogWriterByClass()
    {
        return static_cast<T*>(GetLogWriterByClass(TvornLogWriterClass::Of<T>()));
    }
    void GetRegisteredWriters(std::vector<TvornLogWriter*>& ARegisteredWriterList);

    // Cache
    void CacheClear();
    void WriteCachedLog();
    int CachedCount();

    // Properties
    bool IsActive() const
    {
        return FIsActive.load(std::memory_order_relaxed);
    }
    void SetIsActive(bool AValue)
    {
        FIsActive.store(AValue, std::memory_order_relaxed);
    }
    uint8_t DefaultTopic() const
    {
        return FDefaultTopic.load(std::memory_order_relaxed);
    }
    void SetDefaultTopic(uint8_t AValue)
    {
        FDefaultTopic.store(AValue, std::memory_order_relaxed);
    }
    bool IsCached() const
    {
        return FIsCached.load();
    }
    void SetIsCached(bool AValue);
    bool IncludeTopicName() const
    {
        return FIncludeTopicName.load(std::memory_order_relaxed);
    }
    void SetIncludeTopicName(bool AValue)
    {
        FIncludeTopicName.store(AValue, std::memory_order_relaxed);
    }
    uint8_t DebugVerbosityThreshold() const
    {
        return FDebugVerbosityThreshold.load(std::memory_order_relaxed);
    }
    void SetDebugVerbosityThreshold(uint8_t AValue)
    {
        FDebugVerbosityThreshold.store(AValue, std::memory_order_relaxed);
    }
    uint8_t TopicErrorLog() const
    {
        return FTopicErrorLog.load(std::memory_order_relaxed);
    }
    void SetTopicErrorLog(uint8_t AValue)
    {
        FTopicErrorLog.store(AValue, std::memory_order_relaxed);
    }
    bool UseSeparateThreadToWrite() const
    {
        return FUseSeparateThreadToWrite.load();
    }
    void SetUseSeparateThreadToWrite(bool AValue);
    TLogLevel GetLogLevel(uint8_t ATopic) const
    {
        return FLogLevel[ATopic].load(std::memory_order_relaxed);
    }
    void SetLogLevel(uint8_t ATopic, TLogLevel AValue)
    {
        FLogLevel[ATopic].store(AValue, std::memory_order_relaxed);
    }
    TLogLevel LogLevel(uint8_t ATopic) const
    {
        return GetLogLevel(ATopic);
    }
    QString GetTopicName(uint8_t ATopic) const;
    void SetTopicName(uint8_t ATopic, const QString& AValue);
    QString TopicName(uint8_t ATopic) const
    {
        return GetTopicName(ATopic);
    }

    // The core operation every overload ends in.
    void DoLog(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S) noexcept;

    // The queue the callers push onto while the separate-thread mode is on (the writer thread's own when the
    // mode was turned on with one writer, else the coordinator's), else none (for diagnostics and tests).
    TLogEntryQueue* WriteQueue();

private:
    friend class TvornLogWriteCoordinatorThread;

    bool Passes(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity) const;
    // The overloads with values: the text formatted on the stack by rtl::FormatTo (which raises for a format
    // that does not match its values).
    void DoLogArgs(uint8_t ATopic, TLogSeverity ASeverity, const QString& S, const QVariantList& Args);
    // DoLog of a text given as a view; `AString` is the same text as a QString when the caller has one.
    void DoLogText(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QStringView S,
                   const QString* AString) noexcept;
    // Takes the entry when the mode is on; false, the entry left, when it is not.
    bool PushToWriteThread(IvornLogEntryRef& AEntry);
    void PushLocked(IvornLogEntryRef AEntry);  // FWriteThreadLock held, the mode on
    void RouteThroughCoordinator();            // FWriteThreadLock not held
    void StopWriteThread();
    void FreeRegisteredWriters();
    void WriteCachedLogDirect();
    void WriteCachedLogQueued();

    std::recursive_mutex FCS;
    TvornLogWriterList FRegisteredLogWriters;
    QString FIndentSpaces;
    mutable std::mutex FTextLock;  // the indent and the topic names: QString must not be read while written
    std::recursive_mutex FCacheCS;
    std::atomic<bool> FIsActive{true};
    std::atomic<uint8_t> FDefaultTopic{0};
    std::atomic<bool> FIsCached{false};
    std::array<std::atomic<TLogLevel>, 256> FLogLevel;
    std::array<QString, 256> FTopicName;
    std::unique_ptr<TLogCache> FCache;
    std::atomic<bool> FIncludeTopicName{false};
    std::atomic<bool> FUseSeparateThreadToWrite{false};
    std::unique_ptr<TvornLogWriteCoordinatorThread> FWriteThread;
    std::shared_mutex FWriteThreadLock;  // keeps the coordinator alive while a caller pushes onto its queue
    // With one writer when the mode is turned on, callers push straight onto its thread's queue (under
    // FWriteThreadLock); any change of the writer list while on goes back through the coordinator.
    TvornLogWriter* FDirectWriter = nullptr;
    TLogEntryQueue* FDirectQueue = nullptr;
    std::atomic<uint8_t> FDebugVerbosityThreshold{0};
    std::atomic<uint8_t> FTopicErrorLog{0};
};

// The library's single log: created by the load code (CreateGlobalLog in uvornLogAuto), freed at unload.
extern TvornLog* GlobalLog;
