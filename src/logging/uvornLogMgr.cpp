#include "logging/uvornLogMgr.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <cxxabi.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <typeinfo>

TvornLog* GlobalLog = nullptr;

namespace {

constexpr char kCacheBegin[] = "Cached LOG Write BEGIN ********************";
constexpr char kCacheEndDirect[] = "Cached LOG Write END **********************";
constexpr char kCacheEndQueued[] = "Cached LOG Write END ********************";
// After a batch the write threads wait this long for the next one to fill before they sleep until an entry
// comes: a steady stream is written in large batches, a lone entry at once.
constexpr int kGatherMs = 2;

bool LevelPasses(TLogLevel ALevel, TLogSeverity ASeverity, uint8_t AVerbosity, uint8_t AThreshold)
{
    if (uint8_t(ALevel) <= uint8_t(ASeverity)) return false;
    return ASeverity != lsDebug || AVerbosity <= AThreshold;
}

QString DemangledName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    int colon = result.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? result.mid(colon + 2) : result;
}

QString WithException(const QString& S, const std::exception* E)
{
    return S + u'\r' + FormatException(E);
}

}  // namespace

QString LogSeverityAbbrev(TLogSeverity ASeverity)
{
    switch (ASeverity) {
    case lsEmergency: return QStringLiteral("Emer");
    case lsAlert: return QStringLiteral("Aler");
    case lsCritical: return QStringLiteral("Crit");
    case lsError: return QStringLiteral("Err ");
    case lsWarning: return QStringLiteral("Warn");
    case lsNotice: return QStringLiteral("Noti");
    case lsInfo: return QStringLiteral("Info");
    case lsDebug: return QStringLiteral("Dbg ");
    }
    return QStringLiteral("    ");
}

QString FormatException(const std::exception* E)
{
    if (!E) return QString();
    if (auto* rtlE = dynamic_cast<const rtl::Exception*>(E)) return rtlE->ClassName() + u'\r' + rtlE->Message();
    return DemangledName(typeid(*E)) + u'\r' + QString::fromUtf8(E->what());
}

// ---------------------------------------------------------------------------------------------------------

namespace vornlog {

namespace {
void Append2(QString& s, int v)
{
    s += QChar(u'0' + v / 10);
    s += QChar(u'0' + v % 10);
}

void AppendPadded(QString& s, int v, int width)
{
    s += QString::number(v).rightJustified(width, u'0');
}
}  // namespace

QString FormatLogDateTime(const QString& AFormat, const QDateTime& ADateTime)
{
    // The default format is written directly: it is on every line.
    const QDate d = ADateTime.date();
    const QTime t = ADateTime.time();
    if (AFormat == QLatin1String("yyyy-mm-dd hh:nn:ss.zzz")) {
        const QChar sep = rtl::LocaleSettings().TimeSeparator;
        QString s;
        s.reserve(23);
        AppendPadded(s, d.year(), 4);
        s += u'-';
        Append2(s, d.month());
        s += u'-';
        Append2(s, d.day());
        s += u' ';
        Append2(s, t.hour());
        s += sep;
        Append2(s, t.minute());
        s += sep;
        Append2(s, t.second());
        s += u'.';
        AppendPadded(s, t.msec(), 3);
        return s;
    }
    return rtl::FormatDateTime(AFormat, ADateTime);
}

QString FormatThreadID(uint32_t AThreadID)
{
    return QString::number(AThreadID, 16).toUpper().rightJustified(8, u'0');
}

uint32_t CurrentThreadID()
{
    thread_local const uint32_t id = uint32_t(::gettid());
    return id;
}

QDateTime Now()
{
    if (rtl::Clock::IsFixed()) return rtl::Clock::Now();
    return StampOf(ReadClock());
}

TClockReading ReadClock()
{
    // The local time from the UTC clock and the zone's offset, which each thread asks the C library for once
    // a minute (offsets change on whole minutes); the system's local time would read the zone again on
    // every call when TZ is unset.
    thread_local qint64 cachedMinute = std::numeric_limits<qint64>::min();
    thread_local int cachedOffset = 0;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
    if (minute != cachedMinute) {
        const time_t seconds = time_t(minute * 60);
        tm local{};
        if (::localtime_r(&seconds, &local)) cachedOffset = int(local.tm_gmtoff);
        cachedMinute = minute;
    }
    return {ms, cachedOffset};
}

QDateTime StampOf(const TClockReading& AReading)
{
    return QDateTime::fromMSecsSinceEpoch(AReading.MSecs, Qt::OffsetFromUTC, AReading.Offset);
}

}  // namespace vornlog

// ---------------------------------------------------------------------------------------------------------
// Entries

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent)
    : FIndent(std::move(AIndent)),
      FThreadID(vornlog::CurrentThreadID()),
      FSeverity(ASeverity),
      FTopic(ATopic),
      FDebugVerbosity(ADebugVerbosity)
{
    StampNow();
}

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QString ALogString)
    : TLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent))
{
    SetText(std::move(ALogString));
}

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QStringView ALogText)
    : TLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent))
{
    SetText(ALogText);
}

void TLogEntry::StampNow()
{
    // The clock is read raw; a fixed clock's answer is kept as it is.
    if (rtl::Clock::IsFixed())
        FTimeStamp = rtl::Clock::Now();
    else {
        FReading = vornlog::ReadClock();
        FHasReading = true;
    }
}

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QString ALogString, uint32_t AThreadID, const QDateTime& ATimeStamp)
    : FIndent(std::move(AIndent)),
      FTimeStamp(ATimeStamp),
      FThreadID(AThreadID),
      FSeverity(ASeverity),
      FTopic(ATopic),
      FDebugVerbosity(ADebugVerbosity)
{
    SetText(std::move(ALogString));
}

void TLogEntry::SetText(QString AText)
{
    FInline = !AText.isNull() && AText.size() <= InlineChars;
    if (!FInline) {
        FLogString = std::move(AText);
        return;
    }
    FCharCount = uint16_t(AText.size());
    std::memcpy(FChars, AText.constData(), size_t(FCharCount) * sizeof(char16_t));
}

void TLogEntry::SetText(QStringView AText)
{
    FInline = AText.size() <= InlineChars;
    if (!FInline) {
        FLogString = AText.toString();
        return;
    }
    FCharCount = uint16_t(AText.size());
    // an empty view may have no data at all
    if (FCharCount > 0) std::memcpy(FChars, AText.data(), size_t(FCharCount) * sizeof(char16_t));
}

namespace {

// Entry blocks are recycled: the write thread frees what the callers allocate, and a block that goes back
// through malloc's lists to another thread costs that thread a cache miss and an atomic. Each thread keeps
// the blocks it freed in a list of its own; lists move to and from a shared one in chunks, under one lock.
class TBlockPool {
public:
    explicit TBlockPool(size_t ABlockSize) : FBlockSize(ABlockSize) {}

    void* Take(std::vector<void*>& ALocal)
    {
        if (ALocal.empty()) {
            std::lock_guard lock(FLock);
            const size_t n = std::min(FFree.size(), kChunk);
            ALocal.insert(ALocal.end(), FFree.end() - ptrdiff_t(n), FFree.end());
            FFree.resize(FFree.size() - n);
        }
        if (ALocal.empty()) return ::operator new(FBlockSize);
        void* block = ALocal.back();
        ALocal.pop_back();
        return block;
    }

    void Give(std::vector<void*>& ALocal, void* ABlock)
    {
        if (ALocal.capacity() == 0) ALocal.reserve(2 * kChunk);
        ALocal.push_back(ABlock);
        if (ALocal.size() >= 2 * kChunk) Return(ALocal, kChunk);
    }

    // Moves the last `ACount` blocks of a thread's list to the shared one; those beyond what it keeps are
    // freed.
    void Return(std::vector<void*>& ALocal, size_t ACount)
    {
        std::vector<void*> surplus;
        {
            std::lock_guard lock(FLock);
            const size_t keep = std::min(ACount, kKept > FFree.size() ? kKept - FFree.size() : 0);
            FFree.insert(FFree.end(), ALocal.end() - ptrdiff_t(ACount), ALocal.end() - ptrdiff_t(ACount - keep));
            surplus.assign(ALocal.end() - ptrdiff_t(ACount - keep), ALocal.end());
        }
        ALocal.resize(ALocal.size() - ACount);
        for (void* block : surplus) ::operator delete(block);
    }

private:
    static constexpr size_t kChunk = 256;
    // Up to a full queue's worth is kept: blocks given back to the C library are trimmed from the heap, and
    // the next burst pays the first touch of every page again.
    static constexpr size_t kKept = LogQueueCapacity;
    const size_t FBlockSize;
    std::mutex FLock;
    std::vector<void*> FFree;
};

// Set when the thread's own list is gone; blocks freed later in the thread's end go straight to the system.
thread_local bool tLocalBlocksGone = false;

// A thread's own list; at the thread's end its blocks go back to the shared list.
struct TLocalBlocks {
    TBlockPool* Pool;
    std::vector<void*> Blocks;
    ~TLocalBlocks()
    {
        if (!Blocks.empty()) Pool->Return(Blocks, Blocks.size());
        tLocalBlocksGone = true;
    }
};

// Allocates single blocks of T from the pool; the pool lives for the process, as entries can be freed late.
template <class T>
struct TPooledAllocator {
    using value_type = T;
    TPooledAllocator() = default;
    template <class U>
    TPooledAllocator(const TPooledAllocator<U>&)
    {
    }

    static TBlockPool& Pool()
    {
        static TBlockPool* pool = new TBlockPool(sizeof(T));
        return *pool;
    }
    static TLocalBlocks& Local()
    {
        thread_local TLocalBlocks local{&Pool(), {}};
        return local;
    }
    T* allocate(size_t n)
    {
        if (n != 1) return std::allocator<T>().allocate(n);
        if (tLocalBlocksGone) return static_cast<T*>(::operator new(sizeof(T)));
        return static_cast<T*>(Pool().Take(Local().Blocks));
    }
    void deallocate(T* p, size_t n)
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else if (tLocalBlocksGone)
            ::operator delete(p);
        else
            Pool().Give(Local().Blocks, p);
    }
    friend bool operator==(const TPooledAllocator&, const TPooledAllocator&) { return true; }
};

}  // namespace

IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QString ALogString)
{
    return std::allocate_shared<TLogEntry>(TPooledAllocator<TLogEntry>(), ATopic, ASeverity, ADebugVerbosity,
                                           std::move(AIndent), std::move(ALogString));
}

namespace {

// An entry of the text, sharing `AString` when given (a long text is not copied).
IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QStringView AText, const QString* AString)
{
    if (AString) return NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent), *AString);
    return std::allocate_shared<TLogEntry>(TPooledAllocator<TLogEntry>(), ATopic, ASeverity, ADebugVerbosity,
                                           std::move(AIndent), AText);
}

}  // namespace

void TLogEvent::SetEvent()
{
    {
        std::lock_guard lock(FLock);
        FSet = true;
    }
    FCond.notify_all();
}

bool TLogEvent::WaitFor(int ATimeout)
{
    std::unique_lock lock(FLock);
    return FCond.wait_for(lock, std::chrono::milliseconds(ATimeout), [this] { return FSet; });
}

// ---------------------------------------------------------------------------------------------------------
// Writer base

TvornLogWriter::TvornLogWriter(TLogLevel ADefaultTopicLevel, const QString& AClassName)
    : FFriendlyName(AClassName), FClassName(AClassName)
{
    for (auto& level : FLogLevel) level.store(ADefaultTopicLevel, std::memory_order_relaxed);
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

bool TvornLogWriter::Accepts(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity) const
{
    return LevelPasses(GetLogLevel(ATopic), ASeverity, ADebugVerbosity, DebugVerbosityThreshold());
}

void TvornLogWriter::WriteQueue(TLogEntryQueue& AQueue)
{
    std::lock_guard lock(GetLock());
    if (FBatch.empty()) AQueue.PopAll(FBatch);
    if (FBatch.empty()) return;
    OpenLogChannel();
    try {
        // A batch once taken is written to its end, also when the queue is shut down meanwhile.
        while (!FBatch.empty()) {
            IvornLogEntryRef entry = std::move(FBatch.front());
            FBatch.pop_front();
            WriteEntry(entry);
        }
    } catch (...) {
        CloseLogChannel();
        throw;
    }
    CloseLogChannel();
}

bool TvornLogWriter::HasPendingBatch()
{
    std::lock_guard lock(GetLock());
    return !FBatch.empty();
}

QStringList TvornLogWriter::WordWrap(const QString& S, uint16_t MaxLen)
{
    const qsizetype n = S.size();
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

// ---------------------------------------------------------------------------------------------------------
// Coordinator thread

TvornLogWriteCoordinatorThread::TvornLogWriteCoordinatorThread(TvornLog* ALog)
    : FLog(ALog), FEntryQueue(LogQueueCapacity, 0, -1)
{
    CreateWriterThreads();
    FThread = std::thread([this] { Execute(); });
}

TvornLogWriteCoordinatorThread::~TvornLogWriteCoordinatorThread()
{
    Terminate();
    WaitFor();
    FreeWriterThreads();
}

void TvornLogWriteCoordinatorThread::Terminate()
{
    FTerminated.store(true);
    FEntryQueue.DoShutDown();
}

void TvornLogWriteCoordinatorThread::WaitFor()
{
    std::lock_guard lock(FJoinLock);
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TvornLogWriteCoordinatorThread::CreateWriterThreads()
{
    auto& list = FLog->FRegisteredLogWriters.LockList();
    try {
        for (TvornLogWriter* writer : list)
            writer->SetWriterThread(std::make_unique<TvornLogWriterThread>(FLog, writer));
    } catch (...) {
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
        const bool ready = gathering ? FEntryQueue.GatherItems(kGatherMs) : FEntryQueue.WaitForItems();
        if (!ready) {
            if (FEntryQueue.ShutDown()) break;
            gathering = false;
            continue;
        }
        gathering = true;
        FEntryQueue.PopAll(batch);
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

// ---------------------------------------------------------------------------------------------------------
// Writer thread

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
                if (!ready) ready = gathering ? FEntryQueue.GatherItems(kGatherMs) : FEntryQueue.WaitForItems();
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

// ---------------------------------------------------------------------------------------------------------
// The log

TvornLog::TvornLog(TLogLevel ADefaultTopicLevel, uint8_t ADefaultTopic)
    : FDefaultTopic(ADefaultTopic), FCache(std::make_unique<TLogCache>())
{
    for (auto& level : FLogLevel) level.store(ADefaultTopicLevel, std::memory_order_relaxed);
}

TvornLog::~TvornLog()
{
    FIsActive.store(false);
    if (FUseSeparateThreadToWrite.load()) {
        FUseSeparateThreadToWrite.store(false);
        StopWriteThread();
    }
    FreeRegisteredWriters();
}

void TvornLog::FreeRegisteredWriters()
{
    auto& list = FRegisteredLogWriters.LockList();
    for (TvornLogWriter* writer : list) delete writer;
    list.clear();
    FRegisteredLogWriters.UnlockList();
}

void TvornLog::IncIndent()
{
    std::lock_guard lock(FTextLock);
    FIndentSpaces += QLatin1String("  ");
}

void TvornLog::DecIndent()
{
    std::lock_guard lock(FTextLock);
    FIndentSpaces.remove(0, 2);
}

QString TvornLog::GetIndentSpaces() const
{
    std::lock_guard lock(FTextLock);
    return FIndentSpaces;
}

QString TvornLog::GetTopicName(uint8_t ATopic) const
{
    std::lock_guard lock(FTextLock);
    return FTopicName[ATopic];
}

void TvornLog::SetTopicName(uint8_t ATopic, const QString& AValue)
{
    std::lock_guard lock(FTextLock);
    FTopicName[ATopic] = AValue;
}

// --- the overloads ---------------------------------------------------------------------------------------

#define VORN_LOG_FAMILY_IMPL(Name, Severity)                                                                 \
    void TvornLog::Name(uint8_t ATopic, const QString& S)                                                    \
    {                                                                                                        \
        DoLog(ATopic, Severity, 0, S);                                                                       \
    }                                                                                                        \
    void TvornLog::Name(uint8_t ATopic, const QString& S, const QVariantList& Args)                          \
    {                                                                                                        \
        DoLogArgs(ATopic, Severity, S, Args);                                                                \
    }                                                                                                        \
    void TvornLog::Name(uint8_t ATopic, const std::exception* E)                                             \
    {                                                                                                        \
        DoLog(ATopic, Severity, 0, FormatException(E));                                                      \
    }                                                                                                        \
    void TvornLog::Name(uint8_t ATopic, const QString& ExtraMsg, const std::exception* E)                    \
    {                                                                                                        \
        DoLog(ATopic, Severity, 0, WithException(ExtraMsg, E));                                              \
    }                                                                                                        \
    void TvornLog::Name(uint8_t ATopic, const QString& S, const QVariantList& Args, const std::exception* E) \
    {                                                                                                        \
        DoLog(ATopic, Severity, 0, WithException(rtl::Format(S, Args), E));                                  \
    }                                                                                                        \
    void TvornLog::Name(const QString& S)                                                                    \
    {                                                                                                        \
        DoLog(DefaultTopic(), Severity, 0, S);                                                               \
    }                                                                                                        \
    void TvornLog::Name(const QString& S, const QVariantList& Args)                                          \
    {                                                                                                        \
        DoLogArgs(DefaultTopic(), Severity, S, Args);                                                        \
    }                                                                                                        \
    void TvornLog::Name(const std::exception* E)                                                             \
    {                                                                                                        \
        DoLog(DefaultTopic(), Severity, 0, FormatException(E));                                              \
    }                                                                                                        \
    void TvornLog::Name(const QString& ExtraMsg, const std::exception* E)                                    \
    {                                                                                                        \
        DoLog(DefaultTopic(), Severity, 0, WithException(ExtraMsg, E));                                      \
    }                                                                                                        \
    void TvornLog::Name(const QString& S, const QVariantList& Args, const std::exception* E)                 \
    {                                                                                                        \
        DoLog(DefaultTopic(), Severity, 0, WithException(rtl::Format(S, Args), E));                          \
    }

VORN_LOG_FAMILY_IMPL(LogEmergency, lsEmergency)
VORN_LOG_FAMILY_IMPL(LogAlert, lsAlert)
VORN_LOG_FAMILY_IMPL(LogCritical, lsCritical)
VORN_LOG_FAMILY_IMPL(LogError, lsError)
VORN_LOG_FAMILY_IMPL(LogWarning, lsWarning)
VORN_LOG_FAMILY_IMPL(LogNotice, lsNotice)
VORN_LOG_FAMILY_IMPL(LogInfo, lsInfo)
VORN_LOG_FAMILY_IMPL(LogDebug, lsDebug)
#undef VORN_LOG_FAMILY_IMPL

void TvornLog::Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S)
{
    DoLog(ATopic, ALogSeverity, 0, S);
}
void TvornLog::Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args)
{
    DoLogArgs(ATopic, ALogSeverity, S, Args);
}
void TvornLog::Log(uint8_t ATopic, TLogSeverity ALogSeverity, const std::exception* E)
{
    DoLog(ATopic, ALogSeverity, 0, FormatException(E));
}
void TvornLog::Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& ExtraMsg, const std::exception* E)
{
    DoLog(ATopic, ALogSeverity, 0, WithException(ExtraMsg, E));
}
void TvornLog::Log(uint8_t ATopic, TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args,
                   const std::exception* E)
{
    DoLog(ATopic, ALogSeverity, 0, WithException(rtl::Format(S, Args), E));
}
void TvornLog::Log(TLogSeverity ALogSeverity, const QString& S)
{
    DoLog(DefaultTopic(), ALogSeverity, 0, S);
}
void TvornLog::Log(TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args)
{
    DoLogArgs(DefaultTopic(), ALogSeverity, S, Args);
}
void TvornLog::Log(TLogSeverity ALogSeverity, const std::exception* E)
{
    DoLog(DefaultTopic(), ALogSeverity, 0, FormatException(E));
}
void TvornLog::Log(TLogSeverity ALogSeverity, const QString& ExtraMsg, const std::exception* E)
{
    DoLog(DefaultTopic(), ALogSeverity, 0, WithException(ExtraMsg, E));
}
void TvornLog::Log(TLogSeverity ALogSeverity, const QString& S, const QVariantList& Args, const std::exception* E)
{
    DoLog(DefaultTopic(), ALogSeverity, 0, WithException(rtl::Format(S, Args), E));
}

// --- core ------------------------------------------------------------------------------------------------

bool TvornLog::Passes(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity) const
{
    return LevelPasses(GetLogLevel(ATopic), ASeverity, ADebugVerbosity, DebugVerbosityThreshold());
}

bool TvornLog::PushToWriteThread(IvornLogEntryRef& AEntry)
{
    std::shared_lock lock(FWriteThreadLock);
    if (!FWriteThread) return false;
    PushLocked(std::move(AEntry));
    return true;
}

void TvornLog::PushLocked(IvornLogEntryRef AEntry)
{
    // A full queue drops the entry.
    if (!FDirectWriter)
        FWriteThread->EntryQueue().PushItem(std::move(AEntry));
    else if (FDirectWriter->IsActive() &&
             FDirectWriter->Accepts(AEntry->GetTopic(), AEntry->GetSeverity(), AEntry->GetDebugVerbosity()))
        FDirectQueue->PushItem(std::move(AEntry));
}

void TvornLog::RouteThroughCoordinator()
{
    std::unique_lock lock(FWriteThreadLock);
    FDirectWriter = nullptr;
    FDirectQueue = nullptr;
}

TLogEntryQueue* TvornLog::WriteQueue()
{
    std::shared_lock lock(FWriteThreadLock);
    if (FDirectQueue) return FDirectQueue;
    return FWriteThread ? &FWriteThread->EntryQueue() : nullptr;
}

void TvornLog::DoLogArgs(uint8_t ATopic, TLogSeverity ASeverity, const QString& S, const QVariantList& Args)
{
    rtl::FormatBuffer text;
    rtl::FormatTo(text, S, Args);
    DoLogText(ATopic, ASeverity, 0, QStringView(text.constData(), text.size()), nullptr);
}

void TvornLog::DoLog(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S) noexcept
{
    DoLogText(ATopic, ASeverity, ADebugVerbosity, S, &S);
}

void TvornLog::DoLogText(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QStringView S,
                         const QString* AString) noexcept
{
    try {
        if (!IsActive()) return;
        if (!Passes(ATopic, ASeverity, ADebugVerbosity)) return;
        QString named;
        if (IncludeTopicName()) {
            named = u'[' + GetTopicName(ATopic) + u']';
            named.append(S);
            S = named;
            AString = &named;
        }
        QString indent = GetIndentSpaces();

        if (IsCached()) {
            IvornLogEntryRef entry = NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(indent), S, AString);
            std::lock_guard lock(FCacheCS);
            FCache->EntryList().push_back(std::move(entry));
            return;
        }
        if (UseSeparateThreadToWrite()) {
            IvornLogEntryRef entry = NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(indent), S, AString);
            if (PushToWriteThread(entry)) return;
            // The mode is being turned off: the caller's thread writes.
            indent = entry->GetIndent();
        }

        const QString copy = AString ? QString() : S.toString();
        const QString& text = AString ? *AString : copy;
        const uint32_t threadID = vornlog::CurrentThreadID();
        auto& list = FRegisteredLogWriters.LockList();
        for (TvornLogWriter* writer : list) {
            try {
                if (!writer->IsActive() || !writer->Accepts(ATopic, ASeverity, ADebugVerbosity)) continue;
                std::lock_guard lock(writer->GetLock());
                writer->OpenLogChannel();
                try {
                    writer->Write(ATopic, ASeverity, ADebugVerbosity, text, indent, threadID, vornlog::Now());
                } catch (...) {
                    writer->CloseLogChannel();
                    throw;
                }
                writer->CloseLogChannel();
            } catch (...) {
                // The entry is lost for this writer only.
            }
        }
        FRegisteredLogWriters.UnlockList();
    } catch (...) {
    }
}

// --- writers ---------------------------------------------------------------------------------------------

void TvornLog::RegisterLogWriter(TvornLogWriter* ALogWriter)
{
    if (!ALogWriter) return;
    std::lock_guard cs(FCS);
    ALogWriter->FLog = this;
    auto& list = FRegisteredLogWriters.LockList();
    const bool present = std::find(list.begin(), list.end(), ALogWriter) != list.end();
    try {
        if (!present) {
            // Entries pushed straight onto the single writer's queue are all there before the first one
            // goes through the coordinator, so the order holds.
            if (FUseSeparateThreadToWrite.load()) RouteThroughCoordinator();
            list.push_back(ALogWriter);
            // A writer registered again keeps the thread it has; a new one gets its own.
            if (FUseSeparateThreadToWrite.load())
                ALogWriter->SetWriterThread(std::make_unique<TvornLogWriterThread>(this, ALogWriter));
        }
    } catch (...) {
        FRegisteredLogWriters.UnlockList();
        throw;
    }
    FRegisteredLogWriters.UnlockList();
}

void TvornLog::UnRegisterLogWriter(TvornLogWriter* ALogWriter)
{
    std::lock_guard cs(FCS);
    TvornLogWriterThread* thread = nullptr;
    auto& list = FRegisteredLogWriters.LockList();
    auto it = std::find(list.begin(), list.end(), ALogWriter);
    if (it != list.end()) {
        if (FUseSeparateThreadToWrite.load()) RouteThroughCoordinator();
        list.erase(it);
        if (FUseSeparateThreadToWrite.load() && ALogWriter->Thread()) {
            thread = ALogWriter->Thread();
            thread->Terminate();
        }
    }
    FRegisteredLogWriters.UnlockList();
    // Waited for outside the list lock; the stopped thread stays with the writer.
    if (thread) thread->WaitFor();
}

TvornLogWriter* TvornLog::FindLogWriterByClass(const TvornLogWriterClass& ALogWriterClass)
{
    std::lock_guard cs(FCS);
    TvornLogWriter* found = nullptr;
    auto& list = FRegisteredLogWriters.LockList();
    for (TvornLogWriter* writer : list) {
        if (ALogWriterClass.IsInstance && ALogWriterClass.IsInstance(writer)) {
            found = writer;
            break;
        }
    }
    FRegisteredLogWriters.UnlockList();
    return found;
}

TvornLogWriter* TvornLog::GetLogWriterByClass(const TvornLogWriterClass& ALogWriterClass)
{
    TvornLogWriter* found = FindLogWriterByClass(ALogWriterClass);
    if (!found)
        throw EvornLogNoWriterRegistered(
            QStringLiteral("There's no writer of %1 class registered.").arg(ALogWriterClass.Name));
    return found;
}

void TvornLog::GetRegisteredWriters(std::vector<TvornLogWriter*>& ARegisteredWriterList)
{
    auto& list = FRegisteredLogWriters.LockList();
    ARegisteredWriterList.insert(ARegisteredWriterList.end(), list.begin(), list.end());
    FRegisteredLogWriters.UnlockList();
}

// --- cache -----------------------------------------------------------------------------------------------

void TvornLog::SetIsCached(bool AValue)
{
    std::lock_guard cs(FCS);
    FIsCached.store(AValue);
}

void TvornLog::CacheClear()
{
    std::lock_guard lock(FCacheCS);
    FCache->EntryList().clear();
}

int TvornLog::CachedCount()
{
    std::lock_guard lock(FCacheCS);
    return int(FCache->EntryList().size());
}

void TvornLog::WriteCachedLog()
{
    if (!IsActive()) {
        CacheClear();
        return;
    }
    try {
        if (UseSeparateThreadToWrite())
            WriteCachedLogQueued();
        else
            WriteCachedLogDirect();
    } catch (const rtl::Exception& E) {
        {
            std::lock_guard lock(FTextLock);
            FIndentSpaces.clear();
        }
        DoLog(DefaultTopic(), lsNotice, 0, QStringLiteral("Cached LOG Write Error\r") + FormatException(&E));
    }
}

void TvornLog::WriteCachedLogDirect()
{
    QString savedIndent;
    {
        std::lock_guard lock(FTextLock);
        savedIndent = FIndentSpaces;
        FIndentSpaces.clear();
    }
    struct RestoreIndent {
        TvornLog* log;
        QString indent;
        ~RestoreIndent()
        {
            std::lock_guard lock(log->FTextLock);
            log->FIndentSpaces = indent;
        }
    } restore{this, savedIndent};

    std::lock_guard cacheLock(FCacheCS);
    TvornLogEntryList& entries = FCache->EntryList();
    const uint32_t threadID = vornlog::CurrentThreadID();
    auto& list = FRegisteredLogWriters.LockList();
    for (TvornLogWriter* writer : list) {
        if (!writer->IsActive()) continue;
        try {
            std::lock_guard lock(writer->GetLock());
            writer->OpenLogChannel();
            try {
                writer->Write(0, lsInfo, 0, kCacheBegin, QString(), threadID, vornlog::Now());
                for (const IvornLogEntryRef& entry : entries) {
                    if (writer->Accepts(entry->GetTopic(), entry->GetSeverity(), entry->GetDebugVerbosity()))
                        writer->WriteEntry(entry);
                }
                writer->Write(0, lsInfo, 0, kCacheEndDirect, QString(), threadID, vornlog::Now());
            } catch (...) {
                writer->CloseLogChannel();
                throw;
            }
            writer->CloseLogChannel();
        } catch (...) {
        }
    }
    FRegisteredLogWriters.UnlockList();
    entries.clear();
}

void TvornLog::WriteCachedLogQueued()
{
    std::lock_guard cacheLock(FCacheCS);
    TvornLogEntryList& entries = FCache->EntryList();
    std::shared_lock lock(FWriteThreadLock);
    if (FWriteThread) {
        PushLocked(NewLogEntry(0, lsInfo, 0, QString(), kCacheBegin));
        for (const IvornLogEntryRef& entry : entries) PushLocked(entry);
        PushLocked(NewLogEntry(0, lsInfo, 0, QString(), kCacheEndQueued));
    }
    entries.clear();
}

// --- separate-thread mode --------------------------------------------------------------------------------

void TvornLog::SetUseSeparateThreadToWrite(bool AValue)
{
    std::lock_guard cs(FCS);
    if (AValue == FUseSeparateThreadToWrite.load()) return;
    if (AValue) {
        auto coordinator = std::make_unique<TvornLogWriteCoordinatorThread>(this);
        auto& list = FRegisteredLogWriters.LockList();
        {
            std::unique_lock lock(FWriteThreadLock);
            FWriteThread = std::move(coordinator);
            // With one writer the callers skip the coordinator and push onto its thread's queue.
            if (list.size() == 1 && list.front()->Thread()) {
                FDirectWriter = list.front();
                FDirectQueue = &FDirectWriter->Thread()->EntryQueue();
            }
        }
        FRegisteredLogWriters.UnlockList();
        FUseSeparateThreadToWrite.store(true);
    } else {
        FUseSeparateThreadToWrite.store(false);
        StopWriteThread();
    }
}

void TvornLog::StopWriteThread()
{
    std::unique_ptr<TvornLogWriteCoordinatorThread> coordinator;
    {
        // No caller pushes onto the queue once the coordinator is out of reach.
        std::unique_lock lock(FWriteThreadLock);
        coordinator = std::move(FWriteThread);
        FDirectWriter = nullptr;
        FDirectQueue = nullptr;
    }
    if (!coordinator) return;
    coordinator->Terminate();
    coordinator->WaitFor();
    coordinator.reset();  // stops and frees every writer's thread; what is still queued is discarded
}
