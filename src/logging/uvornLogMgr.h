#pragma once
// Log manager: the log with its levels per topic, its writers, its cache and its write threads. Includes
// every part of the log, so that one include gives them all.
#include "logging/uvornLogCache.h"
#include "logging/uvornLogClock.h"
#include "logging/uvornLogEntry.h"
#include "logging/uvornLogEntryIntf.h"
#include "logging/uvornLogEvent.h"
#include "logging/uvornLogFilter.h"
#include "logging/uvornLogLineHeader.h"
#include "logging/uvornLogQueue.h"
#include "logging/uvornLogTypes.h"
#include "logging/uvornLogWriteCoordinatorThread.h"
#include "logging/uvornLogWriter.h"
#include "logging/uvornLogWriterClass.h"
#include "logging/uvornLogWriterList.h"
#include "logging/uvornLogWriterThread.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

class TvornLog : public TvornLogFilter {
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
    std::atomic<uint8_t> FDefaultTopic{0};
    std::atomic<bool> FIsCached{false};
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
    std::atomic<uint8_t> FTopicErrorLog{0};
};

// The library's single log: created by the load code (CreateGlobalLog in uvornLogAuto), freed at unload.
extern TvornLog* GlobalLog;
