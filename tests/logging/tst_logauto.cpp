// The global log as the library's load code creates it, and the console writer.
#include "logging/uvornLogAuto.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "support/TestFolder.h"

#include <QScopeGuard>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <future>
#include <thread>

namespace {

// Standard output sent to a file while it lives.
class StdoutCapture {
public:
    // Flushing first sends anything still buffered to the real standard output rather than into
    // the file; the saved duplicate of descriptor 1 is what Finish puts back.
    explicit StdoutCapture(const QString& path) : FPath(path)
    {
        std::fflush(stdout);
        FSaved = ::dup(STDOUT_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    // Restores standard output even when a failed check leaves the test early.
    ~StdoutCapture() { Finish(); }
    QString Finish()
    {
        // FSaved at -1 makes a second call, such as the destructor's after an explicit Finish,
        // only read the file again.
        if (FSaved >= 0) {
            // This flush must come before dup2, or text still buffered would land on the terminal
            // instead of in the file.
            std::fflush(stdout);
            ::dup2(FSaved, STDOUT_FILENO);
            ::close(FSaved);
            FSaved = -1;
        }
        QFile f(FPath);
        // A file that cannot be opened yields an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString FPath;
    int FSaved = -1;
};

QStringList Lines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // Output that ends in a newline leaves an empty last piece: "a\nb\n" gives a and b, not a, b
    // and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Seven milliseconds print zero-padded, as .007, in the expected time strings.
const QDateTime kStamp(QDate(2025, 11, 30), QTime(23, 59, 58, 7));

}  // namespace

class TestLogAuto : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void globalLogFileAppearsAtFirstEntry();
    void consoleProgramWritesToBoth();
    void consoleHeaderAndWrap();
    void consoleAndDiskWriteOneHeader_data();
    void consoleAndDiskWriteOneHeader();

private:
    std::unique_ptr<testsupport::TestFolder> FDir;
};

void TestLogAuto::init()
{
    FDir = std::make_unique<testsupport::TestFolder>();
    // The log folder lies inside a fresh empty folder and is not created in advance, so a test can
    // tell whether anything has reached disk.
    qputenv("VRX_LOG_DIR", FDir->File("data/log").toUtf8());
}

void TestLogAuto::cleanup()
{
    // Freeing the global log and the fixed clock here lets each test start with no log and the
    // real clock, which globalLogFileAppearsAtFirstEntry checks first.
    FreeGlobalLog();
    rtl::Clock::SetFixed(nullptr);
    qunsetenv("VRX_LOG_DIR");
    FDir.reset();
}

void TestLogAuto::globalLogFileAppearsAtFirstEntry()
{
    QVERIFY(!GlobalLog);
    CreateGlobalLog();
    QVERIFY(GlobalLog);
    std::vector<TvornLogWriter*> writers;
    GlobalLog->GetRegisteredWriters(writers);
    QCOMPARE(writers.size(), size_t(1));  // the library is no console program: the file alone
    QCOMPARE(writers[0], static_cast<TvornLogWriter*>(DiskLogWriter));
    QVERIFY(!ConsoleLogWriter);
    QVERIFY(!GlobalLog->UseSeparateThreadToWrite());
    QVERIFY(!GlobalLog->IsCached());
    QCOMPARE(GlobalLog->DefaultTopic(), uint8_t(0));
    // The log filters at info while the disk writer takes everything, so the debug entry below is
    // dropped before any writer sees it and no file appears.
    QCOMPARE(GlobalLog->LogLevel(123), llInfo);
    QCOMPARE(DiskLogWriter->LogLevel(123), llAll);

    const QString file = FDir->File("data/log/test_logging_logauto.log");
    QCOMPARE(DiskLogWriter->LogFileName(), file);
    QVERIFY(!QFileInfo::exists(FDir->File("data")));  // nothing on disk before the first entry

    GlobalLog->LogDebug(QStringLiteral("not written"));
    QVERIFY(!QFileInfo::exists(file));
    GlobalLog->LogInfo(QStringLiteral("Proyecto abierto"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    // A single CR LF shows that only the info entry was written.
    QCOMPARE(content.count("\r\n"), 1);
    QVERIFY(content.endsWith(" Info  Proyecto abierto\r\n"));

    FreeGlobalLog();
    QVERIFY(!GlobalLog);
    QVERIFY(!DiskLogWriter);
    // A second free must do nothing once the log is gone.
    FreeGlobalLog();  // nothing left to free
}

void TestLogAuto::consoleProgramWritesToBoth()
{
    CreateGlobalLog(true);
    std::vector<TvornLogWriter*> writers;
    GlobalLog->GetRegisteredWriters(writers);
    QCOMPARE(writers.size(), size_t(2));
    QCOMPARE(writers[0], static_cast<TvornLogWriter*>(DiskLogWriter));
    // The console writer is registered after the disk writer.
    QCOMPARE(writers[1], static_cast<TvornLogWriter*>(ConsoleLogWriter));

    StdoutCapture capture(FDir->File("stdout.txt"));
    GlobalLog->LogWarning(QStringLiteral("to both"));
    // Finish must come before the read, since it flushes and restores standard output.
    const QStringList console = Lines(capture.Finish());
    QCOMPARE(console.size(), 1);
    QVERIFY(console[0].endsWith(QStringLiteral(" Warn  to both")));
    QFile f(DiskLogWriter->LogFileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().endsWith(" Warn  to both\r\n"));
}

void TestLogAuto::consoleHeaderAndWrap()
{
    // With the clock fixed, the console prints kStamp and not the entry's otherStamp.
    rtl::Clock::SetFixed(&kStamp);  // the console prints the time of printing
    TvornLogToConsole console(llAll);
    const QString time = QStringLiteral("2025-11-30 23:59:58.007");
    const QDateTime otherStamp(QDate(2000, 1, 1), QTime(0, 0));

    // The console leaves out the thread id only while the process has run a single thread; an
    // earlier test may already have started one, hence the check.
    if (!IsMultiThread()) {
        StdoutCapture capture(FDir->File("single.txt"));
        console.Write(0, lsInfo, 0, QStringLiteral("single"), QString(), 0x1234, otherStamp);
        QCOMPARE(Lines(capture.Finish()), QStringList{time + " Info  single"});
    }
    {
        std::promise<void> release;
        // The second thread blocks on the future until IsMultiThread has been asked, so it is
        // surely alive at that moment.
        std::thread second([f = release.get_future()]() mutable { f.wait(); });
        const bool seen = IsMultiThread();
        release.set_value();
        second.join();
        QVERIFY(seen);
    }
    QVERIFY(IsMultiThread());  // stays so once a second thread has been seen

    const QString text = QString(60, u'a') + u' ' + QString(40, u'b');
    StdoutCapture capture(FDir->File("multi.txt"));
    console.Write(0, lsError, 0, text, QStringLiteral("  "), 0x1234, otherStamp);
    console.Write(0, lsInfo, 0, QString(85, u'c'), QString(), 0xFFFFFFFF, otherStamp);
    const QStringList lines = Lines(capture.Finish());
    const QString blanks(39, u' ');
    // Time, thread id and a six-character severity field take 39 characters, then comes the
    // indent, then the text. The 85 c's have no space and break after 80; the a's and b's break at
    // their space, which is dropped. Each continuation repeats 39 blanks and the indent, and the
    // thread id prints as eight uppercase hex digits.
    QCOMPARE(lines, (QStringList{time + " 00001234 Err     " + QString(60, u'a'), blanks + "  " + QString(40, u'b'),
                                 time + " FFFFFFFF Info  " + QString(80, u'c'), blanks + QString(5, u'c')}));
}

void TestLogAuto::consoleAndDiskWriteOneHeader_data()
{
    QTest::addColumn<int>("severity");
    QTest::addColumn<QChar>("separator");  // the locale's time separator
    QTest::addColumn<QString>("indent");
    QTest::newRow("info") << int(lsInfo) << QChar(u':') << QString();
    QTest::newRow("error, indented") << int(lsError) << QChar(u':') << QStringLiteral("    ");
    // A separator outside ASCII checks that both writers encode the same non-ASCII character in
    // the header.
    QTest::newRow("debug, non-ASCII separator") << int(lsDebug) << QChar(u'\u00B7') << QStringLiteral("  ");
}

// One entry on both writers of a console program: the lines differ only in their end (CR LF on disk), the
// continuation line included.
void TestLogAuto::consoleAndDiskWriteOneHeader()
{
    QFETCH(int, severity);
    QFETCH(QChar, separator);
    QFETCH(QString, indent);
    {
        // the console shows the thread id once the process runs a second thread, as the file always does
        std::thread second([] {});
        // A thread that has been started and joined is enough, because the multi-thread state
        // stays once it has been seen.
        second.join();
        QVERIFY(IsMultiThread());
    }
    rtl::Clock::SetFixed(&kStamp);  // the console's time of printing is the entry's stamp
    QChar& localSeparator = rtl::LocaleSettings().TimeSeparator;
    const QChar saved = localSeparator;
    localSeparator = separator;
    // The guard restores the locale's separator even when a failed check leaves early, so later
    // tests see the usual one.
    const auto restore = qScopeGuard([&] { localSeparator = saved; });
    TvornLogToConsole console(llAll);
    TvornLogToDisk disk(llAll);
    disk.SetBasePath(FDir->Path());
    // The CR inside the text starts a continuation line, so each writer gives two lines.
    const QString text = QStringLiteral("Partida 7 cerrada\rcon avance 100 %");
    const uint32_t thread = 0xA1B2C3;

    StdoutCapture capture(FDir->File("both.txt"));
    console.Write(0, TLogSeverity(severity), 0, text, indent, thread, kStamp);
    const QStringList onConsole = Lines(capture.Finish());
    disk.OpenLogChannel();
    disk.Write(0, TLogSeverity(severity), 0, text, indent, thread, kStamp);
    disk.CloseLogChannel();
    QFile f(disk.LogFileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList onDisk = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // The file ends in CR LF, so splitting leaves one empty piece, which is checked and removed
    // here.
    QCOMPARE(onDisk.takeLast(), QString());
    QCOMPARE(onConsole.size(), 2);
    QCOMPARE(onDisk, onConsole);
    const QString stamp = QStringLiteral("2025-11-30 23") + separator + QStringLiteral("59") + separator + "58.007";
    // 0xA1B2C3 is padded to eight digits, and the time carries the row's separator in both places.
    QVERIFY(onConsole[0].startsWith(stamp + QStringLiteral(" 00A1B2C3 ")));
}

QTEST_GUILESS_MAIN(TestLogAuto)
#include "tst_logauto.moc"
