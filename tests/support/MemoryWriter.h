/*
 * Records every entry the logging code passes to Write, with its topic, severity, text, indent,
 * thread id and time stamp, so that logging tests can inspect what was written. One mutex guards
 * all state, and one condition variable wakes waiters on both sides: Write signals when it starts
 * and when it stores an entry, and Release signals held writes to go on. A test can call Hold,
 * start some logging, use WaitForWritesStarted until a write is parked inside Write, check state,
 * then call Release and wait with WaitForCount or WaitForText. FailOn makes Write throw for one
 * exact text instead of storing it.
 */
#pragma once
// A log writer that keeps what it is given, for the logging tests; it can fail on a text and can be held
// inside Write until the test lets it go.
#include "logging/uvornLogMgr.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct WrittenEntry {
    uint8_t Topic;
    TLogSeverity Severity;
    QString Text;
    QString Indent;
    uint32_t ThreadID;
    QDateTime TimeStamp;
};

class TMemoryWriter : public TvornLogWriter {
public:
    static QString StaticClassName() { return QStringLiteral("TMemoryWriter"); }

    explicit TMemoryWriter(TLogLevel ALevel = llAll, bool* ADestroyed = nullptr)
        : TMemoryWriter(ALevel, StaticClassName(), ADestroyed)
    {
    }
    ~TMemoryWriter() override
    {
        // Release comes first so that a Write parked by Hold can return before the thread is
        // terminated and waited for.
        Release();
        if (Thread()) {
            Thread()->Terminate();
            Thread()->WaitFor();
        }
        // Set last, so a test that watches this flag sees it only once the thread work above is
        // over.
        if (FDestroyed) *FDestroyed = true;
    }

    void OpenLogChannel() override
    {
        std::lock_guard lock(FMutex);
        ++FOpens;
    }
    void CloseLogChannel() override
    {
        std::lock_guard lock(FMutex);
        ++FCloses;
    }
    void ThreadStarted() override
    {
        std::lock_guard lock(FMutex);
        FThreadEvents << QStringLiteral("started");
        FThreadEventIDs.push_back(std::this_thread::get_id());
    }
    void ThreadFinished() override
    {
        std::lock_guard lock(FMutex);
        FThreadEvents << QStringLiteral("finished");
        FThreadEventIDs.push_back(std::this_thread::get_id());
    }

    void Write(uint8_t ATopic, TLogSeverity ASeverity, uint8_t, const QString& S, const QString& AIndentSpaces,
               uint32_t AThreadID, const QDateTime& ATimeStamp) override
    {
        std::unique_lock lock(FMutex);
        // Counted and signalled before the hold wait, so WaitForWritesStarted sees a write that is
        // still parked; failing writes are counted too.
        ++FWritesStarted;
        FCond.notify_all();
        FCond.wait(lock, [this] { return !FHold; });
        // Checked after the hold, so a held write to the failing text throws only once released;
        // the thrown text is never stored, and an empty FFailOn turns failing off.
        if (!FFailOn.isEmpty() && S == FFailOn) throw rtl::EInOutError(QStringLiteral("disk full"));
        FEntries.push_back({ATopic, ASeverity, S, AIndentSpaces, AThreadID, ATimeStamp});
        // Wakes WaitUntil callers, whose predicates read FEntries.
        FCond.notify_all();
    }

    void FailOn(const QString& AText)
    {
        std::lock_guard lock(FMutex);
        FFailOn = AText;
    }
    // Holds every later Write until Release.
    void Hold()
    {
        std::lock_guard lock(FMutex);
        FHold = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(FMutex);
            FHold = false;
        }
        FCond.notify_all();
    }

    std::vector<WrittenEntry> Entries() const
    {
        std::lock_guard lock(FMutex);
        return FEntries;
    }
    QStringList Texts() const
    {
        std::lock_guard lock(FMutex);
        QStringList texts;
        for (const auto& e : FEntries) texts << e.Text;
        return texts;
    }
    int Count() const
    {
        std::lock_guard lock(FMutex);
        return int(FEntries.size());
    }
    int Opens() const
    {
        std::lock_guard lock(FMutex);
        return FOpens;
    }
    int Closes() const
    {
        std::lock_guard lock(FMutex);
        return FCloses;
    }
    QStringList ThreadEvents() const
    {
        std::lock_guard lock(FMutex);
        return FThreadEvents;
    }
    std::vector<std::thread::id> ThreadEventIDs() const
    {
        std::lock_guard lock(FMutex);
        return FThreadEventIDs;
    }

    // Waits until `pred(entries)` holds; false when it never does (a generous limit only to stop a hang).
    template <class Pred>
    bool WaitUntil(Pred pred) const
    {
        std::unique_lock lock(FMutex);
        // Returns the predicate's result, so false means the 60 second limit passed without a
        // match; the predicate runs under the lock, and so must not call locking members.
        return FCond.wait_for(lock, std::chrono::seconds(60), [&] { return pred(FEntries); });
    }
    bool WaitForCount(int ACount) const
    {
        // At least, not exactly: with ACount 2 and three entries already stored, this returns true
        // at once.
        return WaitUntil([&](const std::vector<WrittenEntry>& e) { return int(e.size()) >= ACount; });
    }
    bool WaitForText(const QString& AText) const
    {
        return WaitUntil([&](const std::vector<WrittenEntry>& entries) {
            for (const auto& e : entries)
                if (e.Text == AText) return true;
            return false;
        });
    }
    // Waits until a Write has started (and, when held, is waiting inside).
    bool WaitForWritesStarted(int ACount) const
    {
        std::unique_lock lock(FMutex);
        return FCond.wait_for(lock, std::chrono::seconds(60), [&] { return FWritesStarted >= ACount; });
    }

protected:
    // Lets a subclass register under its own class name, as TMemoryWriterChild does, while sharing
    // all the recording behaviour.
    TMemoryWriter(TLogLevel ALevel, const QString& AClassName, bool* ADestroyed)
        : TvornLogWriter(ALevel, AClassName), FDestroyed(ADestroyed)
    {
    }

private:
    mutable std::mutex FMutex;
    mutable std::condition_variable FCond;
    std::vector<WrittenEntry> FEntries;
    QStringList FThreadEvents;
    std::vector<std::thread::id> FThreadEventIDs;
    QString FFailOn;
    bool FHold = false;
    int FOpens = 0;
    int FCloses = 0;
    int FWritesStarted = 0;
    // Not owned; may be null, in which case the destructor leaves it alone.
    bool* FDestroyed;
};

// A writer class derived from another, for look-up by class.
class TMemoryWriterChild : public TMemoryWriter {
public:
    static QString StaticClassName() { return QStringLiteral("TMemoryWriterChild"); }
    explicit TMemoryWriterChild(TLogLevel ALevel = llAll) : TMemoryWriter(ALevel, StaticClassName(), nullptr) {}
};
