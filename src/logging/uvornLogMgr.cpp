/*
 * Implements TvornLog, which filters each entry by its own TvornLogFilter settings and hands it to
 * the registered writers in one of three ways. In cached mode, entries collect in FCache until
 * WriteCachedLog replays them. In separate-thread mode, entries are built on the caller's thread
 * and pushed onto a queue: the coordinator's, or, when exactly one writer with a thread was
 * registered as the mode was switched on, that writer's own queue. Otherwise the caller's thread
 * writes to each writer under that writer's lock. FCS serialises configuration changes;
 * FWriteThreadLock guards the coordinator and direct-queue pointers (shared for pushes, exclusive
 * for changes); FTextLock guards the indent and topic names; FCacheCS guards the cache.
 */
#include "logging/uvornLogMgr.h"

#include "platform/rtl/Format.h"

#include <algorithm>

TvornLog* GlobalLog = nullptr;

namespace {

// Marker lines around a cached replay; the two END texts differ in their run of asterisks, which
// tells a direct replay from a queued one.
constexpr char kCacheBegin[] = "Cached LOG Write BEGIN ********************";
constexpr char kCacheEndDirect[] = "Cached LOG Write END **********************";
constexpr char kCacheEndQueued[] = "Cached LOG Write END ********************";

// Joins the message and the exception text with a carriage return, so both go out as one entry.
QString WithException(const QString& S, const std::exception* E)
{
    return S + u'\r' + FormatException(E);
}

}  // namespace

// Every topic starts at ADefaultTopicLevel. The cache is allocated up front, so caching can be
// switched on at any time without allocating.
TvornLog::TvornLog(TLogLevel ADefaultTopicLevel, uint8_t ADefaultTopic)
    : TvornLogFilter(ADefaultTopicLevel), FDefaultTopic(ADefaultTopic), FCache(std::make_unique<TLogCache>())
{
}

TvornLog::~TvornLog()
{
    // Deactivating first makes DoLogText return early for late callers. The coordinator is then
    // stopped before the writers are deleted, so no thread is left writing to a freed writer.
    SetIsActive(false);
    if (FUseSeparateThreadToWrite.load()) {
        FUseSeparateThreadToWrite.store(false);
        StopWriteThread();
    }
    FreeRegisteredWriters();
}

// The log deletes its registered writers here, so it owns them from registration until it is
// destroyed.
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
    // Two spaces per level; at zero indent DecIndent finds nothing to remove, so the indent never
    // goes negative.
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
    // Returned as a copy under FTextLock, so a concurrent IncIndent or DecIndent cannot change the
    // text a caller holds.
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

// Each severity gets ten overloads, with and without a topic. Those taking Args and no exception
// format into a buffer through DoLogArgs; the rest build a QString first.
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
    // The same family with the severity as a parameter. Debug verbosity is 0 on every path here,
    // so a debug entry passes any verbosity threshold.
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

bool TvornLog::PushToWriteThread(IvornLogEntryRef& AEntry)
{
    // The lock is shared, so many callers push at once while StopWriteThread and
    // RouteThroughCoordinator wait for exclusive access. On false, AEntry is left unmoved for the
    // caller.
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
    // Exclusive, so it waits until no caller is mid-push; every entry already pushed straight onto
    // the writer's queue is therefore queued before any entry goes through the coordinator.
    std::unique_lock lock(FWriteThreadLock);
    FDirectWriter = nullptr;
    FDirectQueue = nullptr;
}

TLogEntryQueue* TvornLog::WriteQueue()
{
    // The queue a caller would push onto now: the single writer's when set, else the
    // coordinator's, or null when neither runs.
    std::shared_lock lock(FWriteThreadLock);
    if (FDirectQueue) return FDirectQueue;
    return FWriteThread ? &FWriteThread->EntryQueue() : nullptr;
}

void TvornLog::DoLogArgs(uint8_t ATopic, TLogSeverity ASeverity, const QString& S, const QVariantList& Args)
{
    // The formatted text is passed as a view with no owning string, so the new entry copies it.
    rtl::FormatBuffer text;
    rtl::FormatTo(text, S, Args);
    DoLogText(ATopic, ASeverity, 0, QStringView(text.constData(), text.size()), nullptr);
}

void TvornLog::DoLog(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S) noexcept
{
    // Passing &S lets a long text be shared rather than copied.
    DoLogText(ATopic, ASeverity, ADebugVerbosity, S, &S);
}

void TvornLog::DoLogText(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QStringView S,
                         const QString* AString) noexcept
{
    try {
        // Cheap relaxed checks come first, so a filtered-out entry costs no allocation.
        if (!IsActive()) return;
        if (!Accepts(ATopic, ASeverity, ADebugVerbosity)) return;
        QString named;
        // The prefixed copy replaces both the view and the string: topic name "net" with text "up"
        // becomes "[net]up".
        if (IncludeTopicName()) {
            named = u'[' + GetTopicName(ATopic) + u']';
            named.append(S);
            S = named;
            AString = &named;
        }
        // Taken now, on the caller's thread, so the entry keeps the indent in force when it was
        // logged.
        QString indent = GetIndentSpaces();

        // Caching takes priority over separate-thread mode. The entry is stamped now, so the
        // replay shows the time it was logged.
        if (IsCached()) {
            IvornLogEntryRef entry = NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(indent), S, AString);
            std::lock_guard lock(FCacheCS);
            FCache->EntryList().push_back(std::move(entry));
            return;
        }
        if (UseSeparateThreadToWrite()) {
            IvornLogEntryRef entry = NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(indent), S, AString);
            // When the push fails, the indent has already been moved into the entry, so it is
            // taken back from the entry below.
            if (PushToWriteThread(entry)) return;
            // The mode is being turned off: the caller's thread writes.
            indent = entry->GetIndent();
        }

        // A copy is made only when no owning string was given, as on the DoLogArgs path.
        const QString copy = AString ? QString() : S.toString();
        const QString& text = AString ? *AString : copy;
        // The thread id is read once for all writers, but the time stamp is read per writer inside
        // the lambda, so later writers may show a slightly later time.
        const uint32_t threadID = vornlog::CurrentThreadID();
        // The writer list stays locked while writing, so registering or unregistering a writer
        // waits until this entry has reached every writer.
        auto& list = FRegisteredLogWriters.LockList();
        for (TvornLogWriter* writer : list) {
            try {
                if (!writer->IsActive() || !writer->Accepts(ATopic, ASeverity, ADebugVerbosity)) continue;
                // The writer's own lock serialises writes coming from several threads.
                std::lock_guard lock(writer->GetLock());
                writer->WriteInChannel(
                    [&] { writer->Write(ATopic, ASeverity, ADebugVerbosity, text, indent, threadID, vornlog::Now()); });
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
    // FLog is set even when the writer is already present.
    ALogWriter->FLog = this;
    auto& list = FRegisteredLogWriters.LockList();
    // Registering the same writer twice adds it once.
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
        // When routing or thread creation throws, the list is unlocked on the way out before
        // rethrowing.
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
        // Switched to the coordinator before the removal, so the direct pointer never names a
        // writer that is no longer listed; the writer itself is not deleted here.
        if (FUseSeparateThreadToWrite.load()) RouteThroughCoordinator();
        list.erase(it);
        if (FUseSeparateThreadToWrite.load() && ALogWriter->Thread()) {
            thread = ALogWriter->Thread();
            // Terminate only signals the thread; the join comes below.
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
    // Null when no writer matches or the class has no IsInstance test; the first match in
    // registration order wins.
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
    // Throws rather than returning null.
    if (!found)
        throw EvornLogNoWriterRegistered(
            QStringLiteral("There's no writer of %1 class registered.").arg(ALogWriterClass.Name));
    return found;
}

void TvornLog::GetRegisteredWriters(std::vector<TvornLogWriter*>& ARegisteredWriterList)
{
    auto& list = FRegisteredLogWriters.LockList();
    // Appends to the caller's vector without clearing it first.
    ARegisteredWriterList.insert(ARegisteredWriterList.end(), list.begin(), list.end());
    FRegisteredLogWriters.UnlockList();
}

// --- cache -----------------------------------------------------------------------------------------------

void TvornLog::SetIsCached(bool AValue)
{
    std::lock_guard cs(FCS);
    // Under FCS so it does not interleave with other configuration changes; DoLogText reads the
    // atomic without it.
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
    // An inactive log drops the cache instead of writing it.
    if (!IsActive()) {
        CacheClear();
        return;
    }
    try {
        // The replay follows the current mode, not the mode in force when the entries were cached.
        if (UseSeparateThreadToWrite())
            WriteCachedLogQueued();
        else
            WriteCachedLogDirect();
    } catch (const rtl::Exception& E) {
        {
            std::lock_guard lock(FTextLock);
            // Only rtl::Exception is caught here; the indent is reset so the notice is not
            // indented.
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
    // The guard's destructor restores the indent even if an exception escapes the replay; the
    // cached entries carry their own indent.
    struct RestoreIndent {
        TvornLog* log;
        QString indent;
        ~RestoreIndent()
        {
            std::lock_guard lock(log->FTextLock);
            log->FIndentSpaces = indent;
        }
    } restore{this, savedIndent};

    // The cache lock is held throughout, so entries logged meanwhile in cached mode wait instead
    // of joining the list mid-replay.
    std::lock_guard cacheLock(FCacheCS);
    TvornLogEntryList& entries = FCache->EntryList();
    const uint32_t threadID = vornlog::CurrentThreadID();
    auto& list = FRegisteredLogWriters.LockList();
    for (TvornLogWriter* writer : list) {
        if (!writer->IsActive()) continue;
        // Each active writer gets the whole replay, framed by BEGIN and END in one channel call
        // and filtered by its own settings; an error skips only that writer.
        try {
            std::lock_guard lock(writer->GetLock());
            writer->WriteInChannel([&] {
                writer->Write(0, lsInfo, 0, kCacheBegin, QString(), threadID, vornlog::Now());
                for (const IvornLogEntryRef& entry : entries) {
                    if (writer->Accepts(entry->GetTopic(), entry->GetSeverity(), entry->GetDebugVerbosity()))
                        writer->WriteEntry(entry);
                }
                writer->Write(0, lsInfo, 0, kCacheEndDirect, QString(), threadID, vornlog::Now());
            });
        } catch (...) {
        }
    }
    FRegisteredLogWriters.UnlockList();
    // The cache is cleared even when every writer failed.
    entries.clear();
}

void TvornLog::WriteCachedLogQueued()
{
    std::lock_guard cacheLock(FCacheCS);
    TvornLogEntryList& entries = FCache->EntryList();
    // Same lock order as the direct path: the cache first, then the write-thread lock.
    std::shared_lock lock(FWriteThreadLock);
    // With no coordinator running, the entries are dropped unwritten, since the cache is cleared
    // either way.
    if (FWriteThread) {
        // The markers are stamped now, while the cached entries keep their own stamps.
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
    // Setting the current value does nothing.
    if (AValue == FUseSeparateThreadToWrite.load()) return;
    if (AValue) {
        // The coordinator is built before any lock is taken. The flag is stored only after the
        // pointers are in place, so a caller that sees it true finds a queue.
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
        // Cleared first so that new callers write directly. A caller that already saw true and
        // then finds no coordinator writes on its own thread.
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
    // Nothing to stop when the mode is already off or the coordinator has already been stopped.
    if (!coordinator) return;
    // Terminate, then WaitFor, so the coordinator has finished before it is freed.
    coordinator->Terminate();
    coordinator->WaitFor();
    coordinator.reset();  // stops and frees every writer's thread; what is still queued is discarded
}
