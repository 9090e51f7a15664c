// The log manager on the caller's thread: filters, texts of the overloads, topics, indent, cache, writers,
// the local time of the stamps.
#include "logging/uvornLogMgr.h"
#include "logging/uvornLogToConsole.h"
#include "logging/uvornLogToDisk.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "support/MemoryWriter.h"

#include <QtTest>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <thread>

// Registers both enums with Qt's metatype system so that QTest::addColumn and QFETCH can carry
// them in the data-driven rows below.
Q_DECLARE_METATYPE(TLogLevel)
Q_DECLARE_METATYPE(TLogSeverity)

namespace {

// A log with one memory writer at llAll that the log owns.
struct Fixture {
    // The writer is made with new and never freed here. RegisterLogWriter hands it to the log,
    // which destroys it along with itself (see registrationAndOwnership).
    explicit Fixture(TLogLevel level = llInfo) : log(std::make_unique<TvornLog>(level, 0)), writer(new TMemoryWriter)
    {
        log->RegisterLogWriter(writer);
    }
    // Declared before `writer`, so it is built first. When the fixture goes, resetting it also
    // destroys the registered writer.
    std::unique_ptr<TvornLog> log;
    // Not owning: valid only while `log` lives, since the log frees it.
    TMemoryWriter* writer;
};

}  // namespace

// Each private slot is run by QtTest as one test. A slot ending in _data supplies the rows for the
// slot of the same name without the suffix, and that slot reads them with QFETCH.
class TestLogMgr : public QObject {
    Q_OBJECT

private slots:
    void severityTags();
    void stampIsTheLocalTime_data();
    void stampIsTheLocalTime();
    void filter_data();
    void filter();
    void debugVerbosity();
    void topicsAndDefaultTopic();
    void overloadTexts_data();
    void overloadTexts();
    void entryTextOfFormat_data();
    void entryTextOfFormat();
    void entryKeepsItsText_data();
    void entryKeepsItsText();
    void entryStampAsNowGivesIt();
    void includeTopicName();
    void indent();
    void inactiveLogAndWriter();
    void cacheKeepsAndWritesWithMarkers();
    void cacheWhenInactiveOnlyEmpties();
    void failingWriterLeavesOthersAndLogUsable();
    void failedWriteClosesTheChannel_data();
    void failedWriteClosesTheChannel();
    void writerLookupByClass();
    void registrationAndOwnership();
    void wordWrap_data();
    void wordWrap();
    void friendlyNames();
};

void TestLogMgr::severityTags()
{
    const QStringList expected{"Emer", "Aler", "Crit", "Err ", "Warn", "Noti", "Info", "Dbg "};
    // Casting 0..7 to TLogSeverity assumes the enum runs from Emergency to Debug in that order.
    // Every tag is four characters; "Err " and "Dbg " are padded with a trailing space.
    for (int s = 0; s < 8; ++s) QCOMPARE(LogSeverityAbbrev(TLogSeverity(s)), expected[s]);
}

void TestLogMgr::filter_data()
{
    QTest::addColumn<TLogLevel>("logLevel");
    QTest::addColumn<TLogLevel>("writerLevel");
    QTest::addColumn<TLogSeverity>("severity");
    QTest::addColumn<bool>("written");
    // An entry is written only when its severity passes the log's level and then the writer's
    // level. For example, a log at llError with a writer at llAll still drops lsWarning, because
    // the log filters first.
    QTest::newRow("info passes info") << llInfo << llAll << lsInfo << true;
    QTest::newRow("info drops debug") << llInfo << llAll << lsDebug << false;
    QTest::newRow("off drops emergency") << llOff << llAll << lsEmergency << false;
    QTest::newRow("emergency passes emergency") << llEmergency << llAll << lsEmergency << true;
    QTest::newRow("emergency drops alert") << llEmergency << llAll << lsAlert << false;
    QTest::newRow("debug passes debug") << llDebug << llAll << lsDebug << true;
    QTest::newRow("all passes debug") << llAll << llAll << lsDebug << true;
    QTest::newRow("warning drops notice") << llWarning << llAll << lsNotice << false;
    QTest::newRow("writer lower than log drops") << llAll << llError << lsWarning << false;
    QTest::newRow("writer lower than log passes error") << llAll << llError << lsError << true;
    QTest::newRow("writer off") << llAll << llOff << lsEmergency << false;
    QTest::newRow("log drop never reaches writer") << llError << llAll << lsWarning << false;
}

void TestLogMgr::filter()
{
    QFETCH(TLogLevel, logLevel);
    QFETCH(TLogLevel, writerLevel);
    QFETCH(TLogSeverity, severity);
    QFETCH(bool, written);
    // The writer is registered as a raw new pointer, so the stack log frees it when the test
    // returns.
    TvornLog log(logLevel, 0);
    auto* writer = new TMemoryWriter(writerLevel);
    log.RegisterLogWriter(writer);
    // The text is irrelevant; only whether the single entry reached the writer is checked.
    log.Log(severity, QStringLiteral("x"));
    QCOMPARE(writer->Count(), written ? 1 : 0);

    // The fixed-severity families give the same answer as Log.
    using Fn = void (TvornLog::*)(const QString&);
    // Indexed by severity, so the order must follow TLogSeverity, the same order severityTags
    // checks.
    const Fn families[] = {&TvornLog::LogEmergency, &TvornLog::LogAlert,  &TvornLog::LogCritical, &TvornLog::LogError,
                           &TvornLog::LogWarning,   &TvornLog::LogNotice, &TvornLog::LogInfo,     &TvornLog::LogDebug};
    (log.*families[severity])(QStringLiteral("y"));
    // The second entry adds one only when the first one passed; a dropped row stays at zero both
    // times.
    QCOMPARE(writer->Count(), written ? 2 : 0);
    // The fixed-severity method stamps its own severity, which must equal the row's.
    if (written) QCOMPARE(writer->Entries().back().Severity, severity);
}

void TestLogMgr::debugVerbosity()
{
    TvornLog log(llAll, 0);
    auto* writer = new TMemoryWriter(llAll);
    log.RegisterLogWriter(writer);
    // A debug entry with verbosity 2 must pass both the log's and the writer's verbosity
    // threshold, and both start at 0.
    log.DoLog(0, lsDebug, 2, QStringLiteral("verbose"));
    QCOMPARE(writer->Count(), 0);  // log threshold 0
    log.SetDebugVerbosityThreshold(2);
    // The log's threshold now equals the entry's verbosity of 2 and lets it through, but the
    // writer still holds it back.
    log.DoLog(0, lsDebug, 2, QStringLiteral("verbose"));
    QCOMPARE(writer->Count(), 0);  // writer threshold 0
    writer->SetDebugVerbosityThreshold(3);
    log.DoLog(0, lsDebug, 2, QStringLiteral("verbose"));
    // With the writer at 3 and the log at 2, the verbosity-2 entry is written.
    QCOMPARE(writer->Count(), 1);
    // Verbosity counts for debug entries only.
    log.SetDebugVerbosityThreshold(0);
    // Verbosity 9 on an info entry is ignored even with the log threshold back at 0.
    log.DoLog(0, lsInfo, 9, QStringLiteral("info"));
    QCOMPARE(writer->Count(), 2);
}

void TestLogMgr::topicsAndDefaultTopic()
{
    Fixture f(llInfo);
    // Only topic 5 is switched off. Topic 6 keeps the log's level of llInfo, so its error passes.
    f.log->SetLogLevel(5, llOff);
    f.log->LogError(5, QStringLiteral("off topic"));
    f.log->LogError(6, QStringLiteral("other topic"));
    QCOMPARE(f.writer->Texts(), QStringList{"other topic"});
    // The entry keeps the topic it was logged under.
    QCOMPARE(f.writer->Entries().back().Topic, uint8_t(6));

    // The overloads without a topic log under the default topic, so errors now land on topic 5,
    // which is off, and the count stays at 1.
    f.log->SetDefaultTopic(5);
    f.log->LogError(QStringLiteral("default topic is off"));
    QCOMPARE(f.writer->Count(), 1);
    f.log->SetDefaultTopic(7);
    f.log->LogInfo(QStringLiteral("default topic"));
    QCOMPARE(f.writer->Entries().back().Topic, uint8_t(7));

    // A per-topic level on the writer: topic 7 at llError drops the warning after the log has
    // passed it, so the count stays 2.
    f.writer->SetLogLevel(7, llError);
    f.log->LogWarning(QStringLiteral("writer drops"));
    QCOMPARE(f.writer->Count(), 2);
    // Each getter returns the per-topic level set on its own object; the log's and the writer's
    // levels are kept apart.
    QCOMPARE(f.log->LogLevel(5), llOff);
    QCOMPARE(f.writer->LogLevel(7), llError);
}

void TestLogMgr::overloadTexts_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("expected");
    // An exception's text is its class name, then '\r', then its message. An extra message comes
    // first, followed by its own '\r'.
    const QString e = QStringLiteral("EInvalidCharsInFileName\rbad name");
    QTest::newRow("topic, S") << 0 << "plain";
    // %x of 255 gives uppercase hex, "FF".
    QTest::newRow("topic, S, Args") << 1 << "n=7 s=abc x=FF";
    QTest::newRow("topic, E") << 2 << e;
    QTest::newRow("topic, ExtraMsg, E") << 3 << QStringLiteral("while saving\r") + e;
    QTest::newRow("topic, S, Args, E") << 4 << QStringLiteral("file 3\r") + e;
    QTest::newRow("S") << 5 << "plain";
    // %5d right-justifies 42 in five columns as "   42"; %-5s left-justifies "left" as "left ".
    QTest::newRow("S, Args") << 6 << "   42|left |";
    QTest::newRow("E") << 7 << e;
    QTest::newRow("ExtraMsg, E") << 8 << QStringLiteral("while saving\r") + e;
    // A null exception with an extra message keeps the message and its trailing '\r' separator.
    QTest::newRow("ExtraMsg, no exception") << 9 << "while saving\r";
    QTest::newRow("S, Args, E") << 10 << QStringLiteral("file 3\r") + e;
    // A null exception alone still writes one entry, and its text is empty.
    QTest::newRow("E of no exception") << 11 << "";
    // A standard exception is named by its type, here "runtime_error", followed by its what()
    // text.
    QTest::newRow("standard exception") << 12 << "runtime_error\rboom";
}

void TestLogMgr::overloadTexts()
{
    QFETCH(int, shape);
    QFETCH(QString, expected);
    Fixture f(llAll);
    const EInvalidCharsInFileName err(QStringLiteral("bad name"));
    const std::runtime_error stdErr("boom");
    TvornLog& log = *f.log;
    // Shapes 0 to 4 pass topic 3 explicitly. Shapes 5 to 12 use the default topic, which the
    // fixture never changes from 0; this is what the topic check after the switch relies on.
    switch (shape) {
    case 0: log.LogWarning(3, QStringLiteral("plain")); break;
    case 1: log.LogWarning(3, QStringLiteral("n=%d s=%s x=%x"), {7, QStringLiteral("abc"), 255}); break;
    case 2: log.LogWarning(3, &err); break;
    case 3: log.LogWarning(3, QStringLiteral("while saving"), &err); break;
    case 4: log.LogWarning(3, QStringLiteral("file %d"), {3}, &err); break;
    case 5: log.LogWarning(QStringLiteral("plain")); break;
    case 6: log.LogWarning(QStringLiteral("%5d|%-5s|"), {42, QStringLiteral("left")}); break;
    case 7: log.LogWarning(&err); break;
    case 8: log.LogWarning(QStringLiteral("while saving"), &err); break;
    // The cast selects the overload taking a std::exception pointer for the null value.
    case 9: log.LogWarning(QStringLiteral("while saving"), static_cast<const std::exception*>(nullptr)); break;
    case 10: log.LogWarning(QStringLiteral("file %d"), {3}, &err); break;
    case 11: log.LogWarning(static_cast<const std::exception*>(nullptr)); break;
    case 12: log.LogWarning(&stdErr); break;
    }
    QCOMPARE(f.writer->Count(), 1);
    QCOMPARE(f.writer->Entries()[0].Text, expected);
    QCOMPARE(f.writer->Entries()[0].Topic, uint8_t(shape < 5 ? 3 : 0));
    // Every overload called here belongs to the warning family, so every shape must give
    // lsWarning.
    QCOMPARE(f.writer->Entries()[0].Severity, lsWarning);
}

void TestLogMgr::entryTextOfFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QString>("expected");
    // The number of characters an entry holds inside itself; the rows test lengths at this limit,
    // one past it, and well past it.
    const qsizetype inside = TLogEntry::InlineChars;
    // "2026" is passed as a text for %s. %.8x zero-pads 0x1a2b to eight uppercase digits,
    // "00001A2B", and %-5s pads "INFO" to five.
    QTest::newRow("integers and texts") << "%s %.8x %-5s|" << QVariantList{"2026", 0x1a2bu, "INFO"} << false
                                        << "2026 00001A2B INFO |";
    // %.2f rounds 3.14159 to "3.14"; %m formats 12.5 as "$12.50".
    QTest::newRow("floats and money") << "%.2f %m" << QVariantList{3.14159, 12.5} << false << "3.14 $12.50";
    QTest::newRow("non-ASCII") << "año %s" << QVariantList{QStringLiteral("😀 ü")} << false << "año 😀 ü";
    QTest::newRow("empty") << "%s" << QVariantList{QString()} << false << "";
    // %*s reads the width from the first value. A width of `inside` with "a" gives inside - 1
    // spaces and then 'a', exactly `inside` characters in all.
    QTest::newRow("as long as fits inside the entry")
        << "%*s" << QVariantList{int(inside), "a"} << false << QString(inside - 1, u' ') + u'a';
    // One character more than fits inside: `inside` spaces and then 'b'.
    QTest::newRow("one longer") << "%*s" << QVariantList{int(inside + 1), "b"} << false << QString(inside, u' ') + u'b';
    // 299 spaces, 'c' and '|' make 301 characters.
    QTest::newRow("longer than the stack buffer")
        << "%300s|" << QVariantList{"c"} << false << QString(299, u' ') + QStringLiteral("c|");
    // Each row below must raise EFormatError: a text for %d, a missing second value, a number for
    // %s after part of the text was already produced, and a lone trailing '%'.
    QTest::newRow("number for a text") << "%d" << QVariantList{QStringLiteral("text")} << true << QString();
    QTest::newRow("too few values") << "%s %s" << QVariantList{QStringLiteral("one")} << true << QString();
    QTest::newRow("fault after text was written") << "written %d, then %s" << QVariantList{1, 2} << true << QString();
    QTest::newRow("broken placeholder") << "50%" << QVariantList{} << true << QString();
}

// The entries of the overloads with values get the formatted text; a format that raises logs nothing and leaves
// the log usable.
void TestLogMgr::entryTextOfFormat()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(bool, raises);
    QFETCH(QString, expected);
    Fixture f(llAll);
    if (raises) {
        QVERIFY_THROWS_EXCEPTION(rtl::EFormatError, f.log->LogInfo(format, args));
        QVERIFY_THROWS_EXCEPTION(rtl::EFormatError, f.log->LogWarning(3, format, args));
        // Nothing is written even when the fault comes after part of the text was formatted.
        QCOMPARE(f.writer->Count(), 0);
        f.log->LogInfo(QStringLiteral("after"));
        QCOMPARE(f.writer->Texts(), QStringList{QStringLiteral("after")});
        return;
    }
    f.log->LogInfo(format, args);
    f.log->LogWarning(3, format, args);
    // The Log overload with a severity, a format and values gives the same text as the family
    // methods.
    f.log->Log(lsError, format, args);
    QCOMPARE(f.writer->Texts(), (QStringList{expected, expected, expected}));
}

void TestLogMgr::entryKeepsItsText_data()
{
    QTest::addColumn<QString>("text");
    // A null and an empty text are kept apart: the test checks that nullness survives as well as
    // equality.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << QString("");
    QTest::newRow("short") << QStringLiteral("short");
    QTest::newRow("as long as fits inside") << QString(TLogEntry::InlineChars, u'a');
    QTest::newRow("one longer") << QString(TLogEntry::InlineChars + 1, u'b');
    QTest::newRow("long") << QString(5000, u'c');
    QTest::newRow("non-ASCII and a surrogate pair") << QStringLiteral("año 😀\r\nü");
}

// The text of an entry, inside it or shared, whichever way it is made, also when the cache writes it.
void TestLogMgr::entryKeepsItsText()
{
    QFETCH(QString, text);
    // Built from a QString, the entry may share it. Built from a QStringView, the text must be
    // copied in, inline or not, depending on its length.
    const TLogEntry shared(0, lsInfo, 0, QString(), text);
    QCOMPARE(shared.GetLogString(), text);
    // A null text stays null and an empty one stays non-null, through GetLogString.
    QCOMPARE(shared.GetLogString().isNull(), text.isNull());
    QCOMPARE(shared.GetLogText(), QStringView(text));
    const TLogEntry copied(0, lsInfo, 0, QString(), QStringView(text));
    QCOMPARE(copied.GetLogString(), text);
    QCOMPARE(copied.GetLogText(), QStringView(text));

    Fixture f(llAll);
    f.log->SetIsCached(true);
    f.log->LogInfo(text);
    // A formatted entry of the same text; with the cache writing it, it must arrive as the text
    // followed by '|'.
    f.log->LogInfo(QStringLiteral("%s|"), {text});
    f.log->SetIsCached(false);
    // The cache was switched off first, so the flush writes straight to the writer.
    f.log->WriteCachedLog();
    const auto entries = f.writer->Entries();
    QCOMPARE(entries.size(), size_t(4));  // between the cache's two markers
    QCOMPARE(entries[1].Text, text);
    // Nullness also survives the trip through the cache.
    QCOMPARE(entries[1].Text.isNull(), text.isNull());
    QCOMPARE(entries[2].Text, text + u'|');
}

// An entry keeps the clock's reading and gives the stamp vornlog::Now gives; a fixed clock's time as it is.
void TestLogMgr::entryStampAsNowGivesIt()
{
    // A fixed time with milliseconds, 45, so the ISO string comparison also covers the fraction.
    const QDateTime fixed(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    // While a fixed time is set, the entry takes that time. It is cleared right after the one
    // entry so that the later entries read the real clock.
    rtl::Clock::SetFixed(&fixed);
    const TLogEntry atFixed(0, lsInfo, 0, QString(), QStringLiteral("x"));
    rtl::Clock::SetFixed(nullptr);
    vornlog::TClockReading reading;
    // An entry made under the fixed clock holds no clock reading, so GetClockReading returns
    // false, and its stamp is the fixed QDateTime itself.
    QVERIFY(!atFixed.GetClockReading(reading));
    QCOMPARE(atFixed.GetTimeStamp(), fixed);
    // QDateTime equality compares instants only; comparing the strings also checks the wall-clock
    // fields and the kind of time.
    QCOMPARE(atFixed.GetTimeStamp().toString(Qt::ISODateWithMs), fixed.toString(Qt::ISODateWithMs));  // still local

    const QDateTime before = vornlog::Now();
    const TLogEntry entry(0, lsInfo, 0, QString(), QStringLiteral("x"));
    const QDateTime after = vornlog::Now();
    QVERIFY(entry.GetClockReading(reading));
    const QDateTime stamp = entry.GetTimeStamp();
    // The stored reading converts through StampOf to exactly the stamp the entry reports.
    QCOMPARE(stamp, vornlog::StampOf(reading));
    // The stamp carries the local offset in force when it was taken.
    QCOMPARE(stamp.offsetFromUtc(), after.offsetFromUtc());
    QCOMPARE(stamp.toString(Qt::ISODateWithMs), vornlog::StampOf(reading).toString(Qt::ISODateWithMs));
    // Bracketed by two Now calls, which shows the entry takes its time when it is constructed.
    QVERIFY(before <= stamp && stamp <= after);
    // The entry records the id of the thread that built it.
    QCOMPARE(entry.GetThreadID(), vornlog::CurrentThreadID());
}

void TestLogMgr::includeTopicName()
{
    Fixture f(llAll);
    f.log->SetTopicName(4, QStringLiteral("DB"));
    // Before SetIncludeTopicName the name is not prefixed, although it is set.
    f.log->LogInfo(4, QStringLiteral("without"));
    f.log->SetIncludeTopicName(true);
    f.log->LogInfo(4, QStringLiteral("opened"));
    f.log->LogInfo(5, QStringLiteral("unnamed"));
    // With names included, the text gets "[name]" in front, and a topic with no name gets "[]".
    QCOMPARE(f.writer->Texts(), (QStringList{"without", "[DB]opened", "[]unnamed"}));
    QCOMPARE(f.log->TopicName(4), QStringLiteral("DB"));
}

void TestLogMgr::indent()
{
    Fixture f(llAll);
    // Each step adds two spaces: two calls give four.
    f.log->IncIndent();
    f.log->IncIndent();
    QCOMPARE(f.log->GetIndentSpaces(), QStringLiteral("    "));
    f.log->LogInfo(QStringLiteral("nested"));
    f.log->DecIndent();
    f.log->DecIndent();
    // One DecIndent more than IncIndent leaves the indent empty, not negative.
    f.log->DecIndent();
    QCOMPARE(f.log->GetIndentSpaces(), QString());
    f.log->LogInfo(QStringLiteral("flat"));
    // The indent travels in its own field and is not put in front of the text.
    QCOMPARE(f.writer->Entries()[0].Indent, QStringLiteral("    "));
    QCOMPARE(f.writer->Entries()[1].Indent, QString());
}

void TestLogMgr::inactiveLogAndWriter()
{
    Fixture f(llAll);
    auto* second = new TMemoryWriter;
    f.log->RegisterLogWriter(second);
    // The second writer is registered first and then made inactive.
    second->SetIsActive(false);
    f.log->LogInfo(QStringLiteral("one"));
    QCOMPARE(f.writer->Count(), 1);
    QCOMPARE(second->Count(), 0);
    // An inactive writer is not even opened, not just left unwritten.
    QCOMPARE(second->Opens(), 0);
    f.log->SetIsActive(false);
    f.log->LogInfo(QStringLiteral("two"));
    // An inactive log drops the entry before any writer sees it, so the active writer also stays
    // at 1.
    QCOMPARE(f.writer->Count(), 1);
}

void TestLogMgr::cacheKeepsAndWritesWithMarkers()
{
    Fixture f(llAll);
    // The second writer takes only lsError and worse, to show what the cache's flush gives to a
    // filtering writer.
    auto* errorsOnly = new TMemoryWriter(llError);
    f.log->RegisterLogWriter(errorsOnly);
    f.log->SetIsCached(true);
    // The indent of the moment of logging is stored with each cached entry.
    f.log->IncIndent();
    f.log->LogInfo(QStringLiteral("cached info"));
    uint32_t otherThread = 0;
    // An entry from another thread goes into the same cache. Its thread id is recorded inside the
    // thread so that it can be compared with the entry later.
    std::thread([&] {
        f.log->LogError(QStringLiteral("cached error"));
        otherThread = vornlog::CurrentThreadID();
    }).join();
    QCOMPARE(f.writer->Count(), 0);
    // Both entries are held and none has been written.
    QCOMPARE(f.log->CachedCount(), 2);

    f.log->SetIsCached(false);  // turning the cache off does not flush it
    QCOMPARE(f.writer->Count(), 0);
    QCOMPARE(f.log->CachedCount(), 2);

    f.log->WriteCachedLog();
    QCOMPARE(f.log->CachedCount(), 0);
    const QString begin = QStringLiteral("Cached LOG Write BEGIN ********************");
    const QString end = QStringLiteral("Cached LOG Write END **********************");
    // BEGIN plus its trailing space is 23 characters and 20 stars make 43; END plus its space is
    // 21 characters and 22 stars make 43.
    QCOMPARE(begin.size(), 43);
    QCOMPARE(end.size(), 43);
    QCOMPARE(f.writer->Texts(), (QStringList{begin, "cached info", "cached error", end}));
    // The filtering writer gets both markers, although the markers' severity is lsInfo, and
    // between them only the error.
    QCOMPARE(errorsOnly->Texts(), (QStringList{begin, "cached error", end}));

    const auto entries = f.writer->Entries();
    QCOMPARE(entries[0].Indent, QString());
    QCOMPARE(entries[1].Indent, QStringLiteral("  "));  // the indent of the moment it was logged
    QCOMPARE(entries[1].ThreadID, vornlog::CurrentThreadID());
    QCOMPARE(entries[2].ThreadID, otherThread);
    QVERIFY(otherThread != vornlog::CurrentThreadID());
    QCOMPARE(entries[0].Severity, lsInfo);
    // The END marker is logged under topic 0.
    QCOMPARE(entries[3].Topic, uint8_t(0));
    // One channel opening per writer for the whole cache; the indent is back.
    QCOMPARE(f.writer->Opens(), 1);
    QCOMPARE(f.writer->Closes(), 1);
    QCOMPARE(f.log->GetIndentSpaces(), QStringLiteral("  "));
}

void TestLogMgr::cacheWhenInactiveOnlyEmpties()
{
    Fixture f(llAll);
    // The two cached entries are made while the log is still active.
    f.log->SetIsCached(true);
    f.log->LogInfo(QStringLiteral("a"));
    f.log->LogInfo(QStringLiteral("b"));
    f.log->SetIsActive(false);
    // Writing the cache of an inactive log only empties it: the count goes to 0 and nothing
    // reaches the writer.
    f.log->WriteCachedLog();
    QCOMPARE(f.log->CachedCount(), 0);
    QCOMPARE(f.writer->Count(), 0);

    f.log->SetIsActive(true);
    f.log->LogInfo(QStringLiteral("c"));
    // CacheClear discards the cached entries without writing them.
    f.log->CacheClear();
    QCOMPARE(f.log->CachedCount(), 0);
}

void TestLogMgr::failingWriterLeavesOthersAndLogUsable()
{
    TvornLog log(llAll, 0);
    auto* first = new TMemoryWriter;
    auto* failing = new TMemoryWriter;
    auto* last = new TMemoryWriter;
    log.RegisterLogWriter(first);
    log.RegisterLogWriter(failing);
    log.RegisterLogWriter(last);
    // The writer is set to fail on the text "boom".
    failing->FailOn(QStringLiteral("boom"));
    // The failure is caught inside the log. The writers before and after the failing one still get
    // the entry.
    log.LogError(QStringLiteral("boom"));  // must not raise
    log.LogError(QStringLiteral("after"));
    QCOMPARE(first->Texts(), (QStringList{"boom", "after"}));
    QCOMPARE(last->Texts(), (QStringList{"boom", "after"}));
    // The failing writer loses only the entry it failed on.
    QCOMPARE(failing->Texts(), QStringList{"after"});
    QCOMPARE(failing->Closes(), 2);  // closed after the failed write too
}

// However a writer is given entries (one at a time, the cache, a write thread's batch), a write that fails
// still closes the channel it opened, and the next write opens it again.
void TestLogMgr::failedWriteClosesTheChannel_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("direct") << "direct";
    QTest::newRow("cached") << "cached";
    QTest::newRow("batch") << "batch";
}

void TestLogMgr::failedWriteClosesTheChannel()
{
    QFETCH(QString, way);
    // The fixture's level is llInfo, so LogError passes.
    Fixture f;
    f.writer->FailOn(QStringLiteral("boom"));
    if (way == "direct") {
        f.log->LogError(QStringLiteral("boom"));
    } else if (way == "cached") {
        f.log->SetIsCached(true);
        f.log->LogError(QStringLiteral("boom"));
        f.log->WriteCachedLog();
        // The cache is switched off only after the flush, so the later "after" entry is written
        // directly.
        f.log->SetIsCached(false);
    } else {
        TLogEntryQueue queue(8, 0, 0);
        queue.PushItem(NewLogEntry(0, lsError, 0, QString(), QStringLiteral("boom")));
        // Called on the writer directly, WriteQueue raises the failure to its caller, unlike the
        // log's own paths, which catch it.
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, f.writer->WriteQueue(queue));
    }
    // Each way opens the channel once and closes it once, although the write failed.
    QCOMPARE(f.writer->Opens(), 1);
    QCOMPARE(f.writer->Closes(), 1);
    f.writer->FailOn(QString());
    f.log->LogError(QStringLiteral("after"));
    // The next entry opens the channel again and closes it.
    QCOMPARE(f.writer->Opens(), 2);
    QCOMPARE(f.writer->Closes(), 2);
    QCOMPARE(f.writer->Texts().constLast(), QStringLiteral("after"));
}

void TestLogMgr::writerLookupByClass()
{
    TvornLog log(llInfo, 0);
    // Registered as a raw new pointer, so the log frees it.
    auto* disk = new TvornLogToDisk(llAll);
    log.RegisterLogWriter(disk);
    // Find returns nullptr when no writer of the class is registered, while Get raises instead.
    QVERIFY(log.FindLogWriterByClass<TvornLogToConsole>() == nullptr);
    try {
        log.GetLogWriterByClass<TvornLogToConsole>();
        QFAIL("no exception");
    } catch (const EvornLogNoWriterRegistered& e) {
        // The message names the class that was asked for.
        QCOMPARE(e.Message(), QStringLiteral("There's no writer of TvornLogToConsole class registered."));
        QCOMPARE(e.ClassName(), QStringLiteral("EvornLogNoWriterRegistered"));
        // The exception derives from EvornLogError.
        QVERIFY(dynamic_cast<const EvornLogError*>(&e));
    }
    auto* child = new TMemoryWriterChild;
    log.RegisterLogWriter(child);
    // Asking for the base class returns the first registered writer, the disk one, so registration
    // order decides the match.
    QCOMPARE(log.FindLogWriterByClass<TvornLogWriter>(), static_cast<TvornLogWriter*>(disk));
    QCOMPARE(log.GetLogWriterByClass<TMemoryWriter>(), static_cast<TMemoryWriter*>(child));  // derived counts
    QCOMPARE(log.GetLogWriterByClass<TvornLogToDisk>(), disk);
}

void TestLogMgr::registrationAndOwnership()
{
    bool keptDestroyed = false, ownedDestroyed = false;
    // Owned by the test through unique_ptr. The flag, passed to the writer, is checked after the
    // log is gone.
    auto kept = std::make_unique<TMemoryWriter>(llAll, &keptDestroyed);
    {
        TvornLog log(llAll, 0);
        auto* owned = new TMemoryWriter(llAll, &ownedDestroyed);
        log.RegisterLogWriter(owned);
        log.RegisterLogWriter(kept.get());
        log.RegisterLogWriter(owned);  // no second copy
        // The vector starts with one element, to show that the call appends to what is already
        // there.
        std::vector<TvornLogWriter*> writers{nullptr};
        log.GetRegisteredWriters(writers);  // appended, not cleared
        QCOMPARE(writers.size(), size_t(3));
        QCOMPARE(writers[1], static_cast<TvornLogWriter*>(owned));
        QCOMPARE(writers[2], static_cast<TvornLogWriter*>(kept.get()));
        // A registered writer reports the log it is registered with.
        QCOMPARE(kept->Log(), &log);

        log.LogInfo(QStringLiteral("both"));
        // Unregistering hands the writer back to the caller, so the log neither writes to it nor
        // destroys it afterwards.
        log.UnRegisterLogWriter(kept.get());
        log.LogInfo(QStringLiteral("owned only"));
        QCOMPARE(owned->Texts(), (QStringList{"both", "owned only"}));
        QCOMPARE(kept->Texts(), QStringList{"both"});
    }
    QVERIFY(ownedDestroyed);
    QVERIFY(!keptDestroyed);  // taken out again: the caller's
}

void TestLogMgr::wordWrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLen");
    QTest::addColumn<QStringList>("pieces");
    // An empty text still gives one piece, which is empty.
    QTest::newRow("empty") << "" << 10 << QStringList{""};
    QTest::newRow("exactly max") << "abc defghi" << 10 << QStringList{"abc defghi"};
    // Eleven characters against a maximum of 10 are cut at 10 characters, although there is a
    // blank after "abc".
    QTest::newRow("max+1 cut hard despite blank") << "abc defghij" << 10 << QStringList{"abc defghi", "j"};
    // Twelve characters: the break comes at the blank after "ab cd", and that blank belongs to
    // neither piece.
    QTest::newRow("max+2 wraps at last blank") << "ab cd efghij" << 10 << QStringList{"ab cd", "efghij"};
    QTest::newRow("long word cut hard") << "abcdefghijklmnopqrstuvwxy" << 10
                                        << QStringList{"abcdefghij", "klmnopqrst", "uvwxy"};
    // CRLF, a lone CR and a lone LF each end a piece once.
    QTest::newRow("crlf cr lf") << "a\r\nb\rc\nd" << 10 << QStringList{"a", "b", "c", "d"};
    // A final CRLF leaves no empty piece at the end.
    QTest::newRow("ends in crlf") << "one\r\n" << 10 << QStringList{"one"};
    // Two CRLF in a row leave one empty piece between the texts.
    QTest::newRow("two crlf in a row") << "one\r\n\r\ntwo" << 10 << QStringList{"one", "", "two"};
    QTest::newRow("short with line break") << "a\nb" << 80 << QStringList{"a", "b"};
    // Fourteen characters, max 9: the break comes at the blank after "aaaa", which is dropped. The
    // rest, "bbbb cccc", is exactly 9 characters and stays whole.
    QTest::newRow("blank consumed") << "aaaa bbbb cccc" << 9 << QStringList{"aaaa", "bbbb cccc"};
}

void TestLogMgr::wordWrap()
{
    QFETCH(QString, text);
    QFETCH(int, maxLen);
    QFETCH(QStringList, pieces);
    QCOMPARE(TvornLogWriter::WordWrap(text, uint16_t(maxLen)), pieces);
}

void TestLogMgr::friendlyNames()
{
    // Never registered, so it lives on the stack and is not handed to a log.
    TMemoryWriter memory;
    TvornLogToDisk disk(llAll);
    TvornLogToConsole console(llAll);
    QCOMPARE(memory.FriendlyName(), QStringLiteral("TMemoryWriter"));
    QCOMPARE(TMemoryWriterChild().FriendlyName(), QStringLiteral("TMemoryWriterChild"));
    // The disk and console writers give short names, while the memory writers give their class
    // names.
    QCOMPARE(disk.FriendlyName(), QStringLiteral("Disk"));
    QCOMPARE(console.FriendlyName(), QStringLiteral("Console"));
    // ClassName still gives the class, as distinct from FriendlyName.
    QCOMPARE(disk.ClassName(), QStringLiteral("TvornLogToDisk"));
}

void TestLogMgr::stampIsTheLocalTime_data()
{
    // POSIX TZ strings: a positive offset, as in EST5, is west of UTC. "<+0530>-5:30" names the
    // zone in angle brackets, and its negative offset puts it ahead of UTC.
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("five hours behind") << QByteArray("EST5");
    QTest::newRow("five and a half hours ahead") << QByteArray("<+0530>-5:30");
}

void TestLogMgr::stampIsTheLocalTime()
{
    QFETCH(QByteArray, zone);
    // Both the value and whether TZ was set at all are kept, so the variable can be restored
    // exactly, including left unset.
    const QByteArray saved = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    // tzset, right after, makes the C runtime read the new TZ.
    qputenv("TZ", zone);
    ::tzset();
    // A fresh thread: its stamps read the zone as it is now. The system's local time is compared before the
    // zone is put back, since it is read again whenever it is used.
    qint64 apart = 0, wallApart = 0;
    int offset = 0, systemOffset = 0;
    std::thread([&] {
        const QDateTime stamp = vornlog::Now();
        const QDateTime system = QDateTime::currentDateTime();
        // The distance between the instants, in milliseconds.
        apart = stamp.msecsTo(system);
        // Both date and time fields are read as if they were UTC. A wrong offset then shows up as
        // hours apart even when the instants agree.
        const QDateTime wall(stamp.date(), stamp.time(), Qt::UTC);
        wallApart = wall.msecsTo(QDateTime(system.date(), system.time(), Qt::UTC));
        offset = stamp.offsetFromUtc();
        systemOffset = system.offsetFromUtc();
    }).join();
    if (wasSet)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    ::tzset();
    // Both the instant and the wall-clock fields must agree with the system's local time to within
    // a second.
    QVERIFY(qAbs(apart) < 1000);
    QVERIFY(qAbs(wallApart) < 1000);
    QCOMPARE(offset, systemOffset);
}

// Builds main with a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestLogMgr)
#include "tst_logmgr.moc"
