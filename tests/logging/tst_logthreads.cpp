// The separate-thread mode: the bounded queues, distribution to the writer threads, batches, failures
// reported by a writer thread, stopping, and logging from many threads. No test waits for a time: each waits
// for an event.
#include "logging/uvornLogMgr.h"
#include "logging/uvornLogToDisk.h"
#include "support/MemoryWriter.h"
#include "support/TestFolder.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Gives an empty list when the file cannot be opened. Splits on CRLF and drops the one empty
// element that a final CRLF leaves behind.
QStringList ReadLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Waits (yielding) until `pred` holds; false only after a minute, to stop a hang.
template <class Pred>
bool SpinUntil(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Yields rather than sleeping, so the wait ends as soon as the predicate holds.
        std::this_thread::yield();
    }
    return true;
}

// A memory writer that stops inside Write at the given texts until the test lets each one go.
class THoldAtWriter : public TMemoryWriter {
public:
    // FHoldAt lists the texts at which Write stops. Each stays there until Release removes it.
    explicit THoldAtWriter(const QStringList& AHoldAt) : FHoldAt(AHoldAt) {}
    // The hold list is cleared and every held Write is woken first, so the writer thread can leave
    // Write. The thread is then stopped and joined before the mutex and the condition variable are
    // destroyed.
    ~THoldAtWriter() override
    {
        {
            std::lock_guard lock(FGate);
            FHoldAt.clear();
        }
        FGateCond.notify_all();
        if (Thread()) {
            Thread()->Terminate();
            Thread()->WaitFor();
        }
    }

    // A held text is recorded in FReached and announced to WaitReached, then Write waits for
    // Release. The lock is dropped before the base Write, so the stored entry is written outside
    // the gate.
    void Write(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S,
               const QString& AIndentSpaces, uint32_t AThreadID, const QDateTime& ATimeStamp) override
    {
        {
            std::unique_lock lock(FGate);
            if (FHoldAt.contains(S)) {
                FReached << S;
                FGateCond.notify_all();
                // The predicate covers spurious wakeups and a Release that came before the wait
                // began.
                FGateCond.wait(lock, [&] { return !FHoldAt.contains(S); });
            }
        }
        TMemoryWriter::Write(ATopic, ASeverity, ADebugVerbosity, S, AIndentSpaces, AThreadID, ATimeStamp);
    }

    // Gives false after 60 seconds. FReached is never cleared, so a text once reached stays
    // reached.
    bool WaitReached(const QString& AText)
    {
        std::unique_lock lock(FGate);
        return FGateCond.wait_for(lock, std::chrono::seconds(60), [&] { return FReached.contains(AText); });
    }
    // Removes every occurrence of the text and wakes the waiters after unlocking.
    void Release(const QString& AText)
    {
        {
            std::lock_guard lock(FGate);
            FHoldAt.removeAll(AText);
        }
        FGateCond.notify_all();
    }

private:
    // Guards FHoldAt and FReached. The one condition variable below serves both directions: held
    // writes wait for Release, and WaitReached waits for held writes.
    std::mutex FGate;
    std::condition_variable FGateCond;
    QStringList FHoldAt;
    QStringList FReached;
};

// True when `texts` holds, for every producer, "p<producer> 0" up to "p<producer> <count - 1>" in that
// order (the producers' entries may interleave).
bool InOrderPerProducer(const QStringList& texts, int producers, int count)
{
    // next[p] is the index expected next from producer p.
    std::vector<int> next(size_t(producers), 0);
    for (const QString& text : texts) {
        // mid(1) drops the leading 'p'; "p3 17" gives {"3", "17"}.
        const QStringList parts = text.mid(1).split(u' ');
        if (parts.size() != 2) return false;
        const int p = parts[0].toInt();
        // An unknown producer or an index out of turn fails at once.
        if (p < 0 || p >= producers || parts[1].toInt() != next[size_t(p)]) return false;
        ++next[size_t(p)];
    }
    // Every producer must have reached exactly `count`, so a missing entry also fails.
    return std::all_of(next.begin(), next.end(), [&](int n) { return n == count; });
}

}  // namespace

class TestLogThreads : public QObject {
    Q_OBJECT

private slots:
    void queuePushPop();
    void queueShutDownReleasesWaitingPop();
    void entriesReachWritersThroughTheirFilters();
    void entriesReachTheFile();
    void threadStartedAndFinishedOnTheWriterThread();
    void stoppingDiscardsTheQueue();
    void batchTakenIsWrittenOnStop_data();
    void batchTakenIsWrittenOnStop();
    void entriesInOrderFromEveryThread_data();
    void entriesInOrderFromEveryThread();
    void textsArriveWholeAcrossThreadRestarts();
    void fullQueueDropsWithoutBlocking();
    void fullQueueKeepsTheFirstEntries_data();
    void fullQueueKeepsTheFirstEntries();
    void diskFailureIsReported();
    void failingWriterReportsAndKeepsWriting();
    void registeringWhileOn();
    void cachedLogThroughTheQueue();
    void destroyWhileOn();
    void manyThreadsDirect();
    void switchingModeWhileLogging();
};

void TestLogThreads::queuePushPop()
{
    // With -1 as the third argument, PopItem waits until there is an item or a shutdown. With 0,
    // as in the queue made below, it returns wrTimeout at once on an empty queue.
    TBoundedQueue<int> q(3, 0, -1);
    for (int i = 1; i <= 3; ++i) QCOMPARE(q.PushItem(i), TWaitResult::wrSignaled);
    QCOMPARE(q.PushItem(4), TWaitResult::wrTimeout);  // full: refused at once
    QCOMPARE(q.QueueSize(), 3);
    int v = 0;
    // First in, first out: the first item pushed comes out first.
    QCOMPARE(q.PopItem(v), TWaitResult::wrSignaled);
    QCOMPARE(v, 1);
    // Popping one item made room again.
    QCOMPARE(q.PushItem(5), TWaitResult::wrSignaled);
    q.DoShutDown();
    QVERIFY(q.ShutDown());
    QCOMPARE(q.QueueSize(), 0);  // what was queued is discarded
    // After the shutdown both PopItem and PushItem give wrAbandoned.
    QCOMPARE(q.PopItem(v), TWaitResult::wrAbandoned);
    QCOMPARE(q.PushItem(6), TWaitResult::wrAbandoned);

    TBoundedQueue<int> withTimeout(1, 0, 0);
    QCOMPARE(withTimeout.PopItem(v), TWaitResult::wrTimeout);
    // The capacity is pinned here because the thread tests log multiples of it.
    QCOMPARE(LogQueueCapacity, 16384);
}

void TestLogThreads::queueShutDownReleasesWaitingPop()
{
    TBoundedQueue<int> q(4, 0, -1);
    std::atomic<int> result{-1};
    std::thread consumer([&] {
        int v = 0;
        result = int(q.PopItem(v));
    });
    // The shutdown may come before or after the consumer starts waiting; either way PopItem
    // returns wrAbandoned.
    q.DoShutDown();
    consumer.join();
    QCOMPARE(result.load(), int(TWaitResult::wrAbandoned));
}

void TestLogThreads::entriesReachWritersThroughTheirFilters()
{
    TvornLog log(llAll, 0);
    auto* all = new TMemoryWriter(llAll);
    auto* errors = new TMemoryWriter(llError);
    log.RegisterLogWriter(all);
    log.RegisterLogWriter(errors);
    log.SetUseSeparateThreadToWrite(true);
    // Switching on gives each writer a thread of its own.
    QVERIFY(all->Thread() && errors->Thread() && all->Thread() != errors->Thread());
    for (int i = 0; i < 200; ++i) {
        // Every tenth entry, 0, 10 and so on up to 190, is an error: 20 errors plus "last" make 21
        // for the error writer, and the other writer gets 201.
        if (i % 10 == 0)
            log.LogError(QStringLiteral("error %1").arg(i));
        else
            log.LogInfo(QStringLiteral("info %1").arg(i));
    }
    log.LogError(QStringLiteral("last"));
    // Waiting for the last text is enough, because each writer gets its entries in order.
    QVERIFY(all->WaitForText(QStringLiteral("last")));
    QVERIFY(errors->WaitForText(QStringLiteral("last")));
    QCOMPARE(all->Count(), 201);
    QStringList expected;
    for (int i = 0; i < 200; i += 10) expected << QStringLiteral("error %1").arg(i);
    expected << QStringLiteral("last");
    QCOMPARE(errors->Texts(), expected);  // in order, and nothing the filter drops
    const auto entries = all->Entries();
    QCOMPARE(entries[0].ThreadID, vornlog::CurrentThreadID());  // the caller's id, not the writer thread's
    log.SetUseSeparateThreadToWrite(false);
    // Switching off removes the writers' threads and the log's queue.
    QVERIFY(!all->Thread());
    QVERIFY(!log.WriteQueue());
}

void TestLogThreads::entriesReachTheFile()
{
    testsupport::TestFolder dir;
    TvornLog log(llInfo, 0);
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(dir.Path());
    disk->SetFileNameMain(QStringLiteral("threaded"));
    // The file name is read before the writer is registered.
    const QString file = disk->LogFileName();
    log.RegisterLogWriter(disk);
    log.SetUseSeparateThreadToWrite(true);
    for (int i = 0; i < 500; ++i) log.LogInfo(QStringLiteral("line %1").arg(i));
    // Polls the file until all 500 lines are there.
    QVERIFY(SpinUntil([&] { return ReadLines(file).size() == 500; }));
    log.SetUseSeparateThreadToWrite(false);
    const QStringList lines = ReadLines(file);
    // Each line ends with the severity tag, two spaces and the text.
    QVERIFY(lines.first().endsWith(QStringLiteral("Info  line 0")));
    QVERIFY(lines.last().endsWith(QStringLiteral("Info  line 499")));
    QVERIFY(!disk->IsOpen());  // closed after each batch
}

void TestLogThreads::threadStartedAndFinishedOnTheWriterThread()
{
    // Made outside the block but registered inside it, so the log frees it there.
    auto* writer = new TMemoryWriter;
    {
        TvornLog log(llAll, 0);
        log.RegisterLogWriter(writer);
        log.SetUseSeparateThreadToWrite(true);
        log.LogInfo(QStringLiteral("x"));
        QVERIFY(writer->WaitForCount(1));
        log.SetUseSeparateThreadToWrite(false);
        // One run of the thread gives exactly one "started" and one "finished" event.
        QCOMPARE(writer->ThreadEvents(), (QStringList{"started", "finished"}));
        const auto ids = writer->ThreadEventIDs();
        // Both events ran on the same thread, and it is not the test's thread.
        QCOMPARE(ids[0], ids[1]);
        QVERIFY(ids[0] != std::this_thread::get_id());
        log.SetUseSeparateThreadToWrite(true);  // a second start gives a new thread
        log.LogInfo(QStringLiteral("y"));
        QVERIFY(writer->WaitForCount(2));
    }
    // the log freed the writer with its thread
}

void TestLogThreads::stoppingDiscardsTheQueue()
{
    TvornLog log(llAll, 0);
    auto* writer = new TMemoryWriter;
    log.RegisterLogWriter(writer);
    log.SetUseSeparateThreadToWrite(true);
    TLogEntryQueue* queue = &writer->Thread()->EntryQueue();
    // The writer's next Write blocks until Release.
    writer->Hold();
    log.LogInfo(QStringLiteral("first"));
    QVERIFY(writer->WaitForWritesStarted(1));  // the writer thread is inside Write with "first"
    for (int i = 0; i < 10; ++i) log.LogInfo(QStringLiteral("queued %1").arg(i));
    // The ten entries sit in the writer thread's queue while "first" is held.
    QVERIFY(SpinUntil([&] { return queue->QueueSize() == 10; }));

    // Stopping waits for the writer thread, which is held inside Write, so the stop runs on its
    // own thread.
    std::thread stopper([&] { log.SetUseSeparateThreadToWrite(false); });
    // The writer is released only after the stop has shut the queue, so the ten queued entries are
    // discarded and not written.
    QVERIFY(SpinUntil([&] { return queue->ShutDown(); }));  // the stop has reached the writer thread
    writer->Release();
    stopper.join();
    QCOMPARE(writer->Texts(), QStringList{"first"});
    QVERIFY(!log.UseSeparateThreadToWrite());
    // With the thread mode off, the write happens during the call, so the check can follow at
    // once.
    log.LogInfo(QStringLiteral("direct again"));
    QCOMPARE(writer->Texts(), (QStringList{"first", "direct again"}));
}

void TestLogThreads::batchTakenIsWrittenOnStop_data()
{
    QTest::addColumn<int>("writers");
    QTest::newRow("one writer: straight onto its queue") << 1;
    QTest::newRow("two writers: through the coordinator") << 2;
}

void TestLogThreads::batchTakenIsWrittenOnStop()
{
    QFETCH(int, writers);
    TvornLog log(llAll, 0);
    // Stops Write at "gate" and again at "b0".
    auto* writer = new THoldAtWriter({QStringLiteral("gate"), QStringLiteral("b0")});
    log.RegisterLogWriter(writer);
    // The extra writers exist only for the second row, where there is more than one writer.
    for (int i = 1; i < writers; ++i) log.RegisterLogWriter(new TMemoryWriter);
    log.SetUseSeparateThreadToWrite(true);
    TLogEntryQueue* queue = &writer->Thread()->EntryQueue();
    log.LogInfo(QStringLiteral("gate"));
    QVERIFY(writer->WaitReached(QStringLiteral("gate")));
    QStringList expected{QStringLiteral("gate")};
    for (int i = 0; i < 10; ++i) {
        log.LogInfo(QStringLiteral("b%1").arg(i));
        expected << QStringLiteral("b%1").arg(i);
    }
    // All ten are in the queue while "gate" is held.
    QVERIFY(SpinUntil([&] { return queue->QueueSize() == 10; }));
    writer->Release(QStringLiteral("gate"));
    // Releasing "gate" lets the writer take all ten at once, which is why the queue is empty while
    // the writer is held at b0.
    QVERIFY(writer->WaitReached(QStringLiteral("b0")));  // the ten are one batch, the writer inside its first
    QCOMPARE(queue->QueueSize(), 0);

    // Stopped while inside the batch it took: unlike the queued entries in
    // stoppingDiscardsTheQueue, the whole batch is written.
    std::thread stopper([&] { log.SetUseSeparateThreadToWrite(false); });
    QVERIFY(SpinUntil([&] { return queue->ShutDown(); }));
    writer->Release(QStringLiteral("b0"));
    stopper.join();
    QCOMPARE(writer->Texts(), expected);
}

void TestLogThreads::entriesInOrderFromEveryThread_data()
{
    QTest::addColumn<int>("memoryWriters");
    QTest::addColumn<int>("producers");
    QTest::newRow("disk alone, one thread") << 0 << 1;
    QTest::newRow("disk alone, four threads") << 0 << 4;
    QTest::newRow("disk and two memory writers, four threads") << 2 << 4;
}

void TestLogThreads::entriesInOrderFromEveryThread()
{
    QFETCH(int, memoryWriters);
    QFETCH(int, producers);
    constexpr int kPerThread = 2000;  // all of them fit in the queues: nothing is dropped
    testsupport::TestFolder dir;
    TvornLog log(llAll, 0);
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(dir.Path());
    disk->SetFileNameMain(QStringLiteral("ordered"));
    const QString file = disk->LogFileName();
    log.RegisterLogWriter(disk);
    std::vector<TMemoryWriter*> memories;
    for (int i = 0; i < memoryWriters; ++i) {
        memories.push_back(new TMemoryWriter);
        log.RegisterLogWriter(memories.back());
    }
    log.SetUseSeparateThreadToWrite(true);
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerThread; ++i) log.LogInfo(QStringLiteral("p%1 %2").arg(p).arg(i));
        });
    for (auto& t : threads) t.join();
    const int total = producers * kPerThread;
    // At least `total` lines; the order check below finds any extra or missing line.
    QVERIFY(SpinUntil([&] { return ReadLines(file).size() >= total; }));
    for (TMemoryWriter* memory : memories) QVERIFY(memory->WaitForCount(total));
    log.SetUseSeparateThreadToWrite(false);

    QStringList diskTexts;
    for (const QString& line : ReadLines(file)) diskTexts << line.mid(39);  // after stamp, thread and tag
    QVERIFY(InOrderPerProducer(diskTexts, producers, kPerThread));
    for (TMemoryWriter* memory : memories) QVERIFY(InOrderPerProducer(memory->Texts(), producers, kPerThread));
}

// Entries are made on the callers' threads and freed on the write thread, and their blocks are used again
// by later entries: every text, inside its entry or too long for it, formatted or not, arrives as it was
// logged, through several starts and stops of the write thread.
void TestLogThreads::textsArriveWholeAcrossThreadRestarts()
{
    constexpr int kRounds = 3;
    constexpr int kPerRound = 3000;
    TvornLog log(llAll, 0);
    auto* memory = new TMemoryWriter;
    log.RegisterLogWriter(memory);
    // The same i always gives the same text, so the expected list can be rebuilt. The four kinds
    // are short, exactly InlineChars long, 1 to 300 past it, and non-ASCII with a surrogate pair.
    // For example, i = 5 gives InlineChars copies of 'f'.
    auto textOf = [](int i) {
        switch (i % 4) {
        case 0: return QStringLiteral("short %1").arg(i);
        case 1: return QString(TLogEntry::InlineChars, QChar(u'a' + i % 26));
        case 2: return QString(TLogEntry::InlineChars + 1 + i % 300, QChar(u'A' + i % 26));
        default: return QStringLiteral("año 😀 %1").arg(i);
        }
    };
    QStringList expected;
    for (int round = 0; round < kRounds; ++round) {
        log.SetUseSeparateThreadToWrite(true);
        std::thread producer([&] {
            for (int i = 0; i < kPerRound; ++i) {
                // Odd i logs the text as it is, and even i passes it through "%s".
                if (i % 2)
                    log.LogInfo(textOf(i));
                else
                    log.LogInfo(QStringLiteral("%s"), {textOf(i)});
            }
        });
        producer.join();
        for (int i = 0; i < kPerRound; ++i) expected << textOf(i);
        // The test waits for everything before stopping, since a stop discards what is still
        // queued.
        QVERIFY(memory->WaitForCount(int(expected.size())));
        log.SetUseSeparateThreadToWrite(false);
    }
    QCOMPARE(memory->Texts(), expected);
}

void TestLogThreads::fullQueueDropsWithoutBlocking()
{
    TvornLog log(llAll, 0);
    auto* writer = new TMemoryWriter;
    log.RegisterLogWriter(writer);
    log.SetUseSeparateThreadToWrite(true);
    TLogEntryQueue* writerQueue = &writer->Thread()->EntryQueue();
    // The writer's next Write blocks until Release.
    writer->Hold();
    log.LogInfo(QStringLiteral("first"));
    QVERIFY(writer->WaitForWritesStarted(1));
    // Three queues' worth, so at least one full queue must be dropped.
    const int logged = 3 * LogQueueCapacity;
    for (int i = 0; i < logged; ++i) log.LogInfo(QStringLiteral("e"));  // returns although nothing is written
    // The writer thread's queue fills exactly to capacity.
    QVERIFY(SpinUntil([&] { return writerQueue->QueueSize() == LogQueueCapacity; }));
    // The log's own queue is bounded too.
    QVERIFY(log.WriteQueue()->QueueSize() <= LogQueueCapacity);
    writer->Release();
    // Released, the writer drains "first" and a full queue.
    QVERIFY(writer->WaitForCount(1 + LogQueueCapacity));
    log.SetUseSeparateThreadToWrite(false);
    // At most one full queue in each of the two threads besides the entry being written; the rest dropped.
    QVERIFY(writer->Count() <= 1 + 2 * LogQueueCapacity);
    // Strictly fewer than were logged, which shows that entries were dropped.
    QVERIFY(writer->Count() < 1 + logged);
}

void TestLogThreads::fullQueueKeepsTheFirstEntries_data()
{
    QTest::addColumn<int>("writers");
    QTest::newRow("one writer: straight onto its queue") << 1;
    QTest::newRow("two writers: through the coordinator") << 2;
}

void TestLogThreads::fullQueueKeepsTheFirstEntries()
{
    QFETCH(int, writers);
    TvornLog log(llAll, 0);
    // Write stops at "first" until the test releases it.
    auto* writer = new THoldAtWriter({QStringLiteral("first")});
    log.RegisterLogWriter(writer);
    for (int i = 1; i < writers; ++i) log.RegisterLogWriter(new TMemoryWriter);
    log.SetUseSeparateThreadToWrite(true);
    TLogEntryQueue* queue = &writer->Thread()->EntryQueue();
    log.LogInfo(QStringLiteral("first"));
    QVERIFY(writer->WaitReached(QStringLiteral("first")));
    const int logged = 3 * LogQueueCapacity;
    // The texts are the numbers 0, 1, 2 and so on, so the test can see which entries survived.
    for (int i = 0; i < logged; ++i) log.LogInfo(QString::number(i));
    QVERIFY(SpinUntil([&] { return queue->QueueSize() == LogQueueCapacity; }));
    writer->Release(QStringLiteral("first"));
    QVERIFY(writer->WaitForCount(1 + LogQueueCapacity));
    if (writers == 1) {
        // Everything after the first full queue was dropped; there is room again.
        log.LogInfo(QStringLiteral("end"));
        QVERIFY(writer->WaitForText(QStringLiteral("end")));
    }
    log.SetUseSeparateThreadToWrite(false);

    // The entries that found room are the first ones, in order; the coordinator holds one more queue.
    const QStringList texts = writer->Texts();
    QCOMPARE(texts.first(), QStringLiteral("first"));
    // The queue keeps the oldest entries: 0 up to capacity - 1 follow "first" in order.
    for (int i = 0; i < LogQueueCapacity; ++i) QCOMPARE(texts[1 + i], QString::number(i));
    if (writers == 1) {
        // "first", one full queue, and "end".
        QCOMPARE(texts.size(), LogQueueCapacity + 2);
        QCOMPARE(texts.last(), QStringLiteral("end"));
    } else {
        QVERIFY(texts.size() <= 1 + 2 * LogQueueCapacity);
        // The numbers rise strictly after the first queue: order is kept, and gaps show the drops.
        for (qsizetype i = 2; i < texts.size(); ++i) QVERIFY(texts[i - 1].toInt() < texts[i].toInt());
    }
}

void TestLogThreads::diskFailureIsReported()
{
    TvornLog log(llAll, 0);
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(QStringLiteral("/dev"));
    disk->SetFileNameMain(QStringLiteral("full"));  // every write fails: no room on the device
    // With no extension, the path is the device itself, as the expected report shows.
    disk->SetFileNameExtension(QString());
    auto* memory = new TMemoryWriter;
    log.RegisterLogWriter(disk);
    log.RegisterLogWriter(memory);
    log.SetUseSeparateThreadToWrite(true);
    log.LogInfo(QStringLiteral("lost"));
    // The report is logged through the log, so the memory writer receives it: "Error writing log
    // to" the friendly name, then the exception class and its message, separated by '\r'.
    QVERIFY(memory->WaitUntil([](const std::vector<WrittenEntry>& entries) {
        return std::any_of(entries.begin(), entries.end(), [](const WrittenEntry& e) {
            return e.Text.startsWith(
                QStringLiteral("Error writing log to Disk\rEInOutError\rCannot write \"/dev/full\""));
        });
    }));
}

void TestLogThreads::failingWriterReportsAndKeepsWriting()
{
    TvornLog log(llAll, 0);
    // Failure reports are logged under topic 9, as checked at the end.
    log.SetTopicErrorLog(9);
    auto* failing = new TMemoryWriter;
    auto* other = new TMemoryWriter;
    failing->FailOn(QStringLiteral("boom"));
    log.RegisterLogWriter(failing);
    log.RegisterLogWriter(other);
    log.SetUseSeparateThreadToWrite(true);
    log.LogInfo(QStringLiteral("boom"));
    // The same report format, with the memory writer's friendly name, its exception class and its
    // message.
    const QString report = QStringLiteral("Error writing log to TMemoryWriter\rEInOutError\rdisk full");
    QVERIFY(other->WaitForText(report));
    QVERIFY(failing->WaitForText(report));  // the failing writer gets the report too
    log.LogInfo(QStringLiteral("after"));
    QVERIFY(failing->WaitForText(QStringLiteral("after")));
    QVERIFY(other->WaitForText(QStringLiteral("after")));
    log.SetUseSeparateThreadToWrite(false);

    const auto entries = other->Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const WrittenEntry& e) { return e.Text == report; });
    // The report is logged as an error.
    QCOMPARE(it->Severity, lsError);
    QCOMPARE(it->Topic, uint8_t(9));
    // The failing writer never stored the entry it failed on.
    QVERIFY(!failing->Texts().contains(QStringLiteral("boom")));
}

void TestLogThreads::registeringWhileOn()
{
    TvornLog log(llAll, 0);
    // The mode is on before any writer is registered.
    log.SetUseSeparateThreadToWrite(true);
    auto* late = new TMemoryWriter;
    // Registering while the mode is on starts a thread for the writer at once.
    log.RegisterLogWriter(late);
    TvornLogWriterThread* thread = late->Thread();
    QVERIFY(thread);
    log.RegisterLogWriter(late);  // again: still exactly the one thread
    QCOMPARE(late->Thread(), thread);
    log.LogInfo(QStringLiteral("one"));
    QVERIFY(late->WaitForText(QStringLiteral("one")));

    // Unregistering stops the thread, but the writer keeps the stopped thread object.
    log.UnRegisterLogWriter(late);
    QCOMPARE(late->Thread(), thread);  // stopped, kept by the writer
    QVERIFY(thread->Terminated());
    // Once a second writer has "two", the log has handled it, so "two" missing from the
    // unregistered writer is not a matter of timing.
    auto* marker = new TMemoryWriter;
    log.RegisterLogWriter(marker);
    log.LogInfo(QStringLiteral("two"));
    QVERIFY(marker->WaitForText(QStringLiteral("two")));
    QCOMPARE(late->Texts(), QStringList{"one"});

    // Registering again starts a new thread in place of the stopped one.
    log.RegisterLogWriter(late);  // back: a new thread replaces the stopped one
    QVERIFY(late->Thread() && late->Thread() != thread);
    log.LogInfo(QStringLiteral("three"));
    QVERIFY(late->WaitForText(QStringLiteral("three")));
    QCOMPARE(late->Texts(), (QStringList{"one", "three"}));
}

void TestLogThreads::cachedLogThroughTheQueue()
{
    TvornLog log(llAll, 0);
    auto* all = new TMemoryWriter;
    auto* noTopic0 = new TMemoryWriter;
    // This writer drops topic 0 and keeps topic 3.
    noTopic0->SetLogLevel(0, llOff);
    log.RegisterLogWriter(all);
    log.RegisterLogWriter(noTopic0);
    // Cached before the thread mode starts; the flush after switching on goes through the queue.
    log.SetIsCached(true);
    log.LogInfo(3, QStringLiteral("cached"));
    log.SetUseSeparateThreadToWrite(true);
    log.WriteCachedLog();
    // The cache is empty as soon as WriteCachedLog returns, although the writing happens on the
    // threads.
    QCOMPARE(log.CachedCount(), 0);
    const QString end = QStringLiteral("Cached LOG Write END ********************");
    QCOMPARE(end.size(), 41);
    QVERIFY(all->WaitForText(end));
    QCOMPARE(all->Texts(), (QStringList{"Cached LOG Write BEGIN ********************", "cached", end}));
    log.LogInfo(3, QStringLiteral("topic 3"));  // still cached: the cache comes before the queue
    QCOMPARE(log.CachedCount(), 1);
    log.SetIsCached(false);
    log.LogInfo(3, QStringLiteral("queued"));
    QVERIFY(noTopic0->WaitForText(QStringLiteral("queued")));
    // The markers carry topic 0, so this writer dropped them.
    QCOMPARE(noTopic0->Texts(), (QStringList{"cached", "queued"}));  // the markers went through its filter
}

void TestLogThreads::destroyWhileOn()
{
    bool destroyed = false;
    {
        TvornLog log(llAll, 0);
        // Set by the writer when it is destroyed.
        auto* writer = new TMemoryWriter(llAll, &destroyed);
        log.RegisterLogWriter(writer);
        log.SetUseSeparateThreadToWrite(true);
        // Destroying the log with entries still pending must stop the thread and free the writer.
        for (int i = 0; i < 1000; ++i) log.LogInfo(QStringLiteral("x"));
    }
    QVERIFY(destroyed);
}

void TestLogThreads::manyThreadsDirect()
{
    testsupport::TestFolder dir;
    TvornLog log(llAll, 0);
    auto* memory = new TMemoryWriter;
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(dir.Path());
    log.RegisterLogWriter(memory);
    log.RegisterLogWriter(disk);
    // Direct mode: four threads write to both writers at once, each changing the indent around its
    // entry.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) {
                log.IncIndent();
                log.LogInfo(QStringLiteral("t%d %d"), {t, i});
                log.DecIndent();
            }
        });
    for (auto& t : threads) t.join();
    // Four threads of 250 entries make 1000.
    QCOMPARE(memory->Count(), 1000);
    QCOMPARE(ReadLines(disk->LogFileName()).size(), 1000);  // whole lines, none interleaved
}

void TestLogThreads::switchingModeWhileLogging()
{
    TvornLog log(llAll, 0);
    auto* memory = new TMemoryWriter;
    log.RegisterLogWriter(memory);
    std::atomic<bool> stop{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t)
        producers.emplace_back([&] {
            while (!stop.load()) log.LogInfo(QStringLiteral("busy"));
        });
    // Switches 20 times while three threads log. Entries may be dropped across the switches, so
    // only the final state is checked.
    for (int i = 0; i < 20; ++i) {
        log.SetUseSeparateThreadToWrite(true);
        log.SetUseSeparateThreadToWrite(false);
    }
    stop = true;
    for (auto& t : producers) t.join();
    const int before = memory->Count();
    log.LogInfo(QStringLiteral("end"));
    // The mode is off, so the one new entry is written during the call and is the last text.
    QCOMPARE(memory->Count(), before + 1);
    QCOMPARE(memory->Texts().last(), QStringLiteral("end"));
}

QTEST_GUILESS_MAIN(TestLogThreads)
#include "tst_logthreads.moc"
