// The disk writer: line layout, file naming and its checks, rotation, folder creation and failures.
#include "logging/uvornLogToDisk.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "support/MemoryWriter.h"
#include "support/TestFolder.h"

#include <QtTest>

#include <unistd.h>

// Registering TLogSeverity as a metatype lets it be a QTest data column and be read back with
// QFETCH in lineFormat.
Q_DECLARE_METATYPE(TLogSeverity)

namespace {

// The stamp used for every direct write; its 45 milliseconds show as ".045" in kTime.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
// kTime is 23 characters. Add a blank, the 8-digit thread ID, a blank and the 6-column severity
// tag ("Info  ", "Err   ") and the header is 39 characters. That is why continuation lines in
// lineFormat_data start with 39 blanks.
const QString kTime = QStringLiteral("2024-03-05 07:08:09.045");

// Gives an empty array when the file can't be opened, so a missing file fails a content comparison
// instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ReadLines(const QString& path)
{
    QByteArray bytes = ReadAll(path);
    // Splits on CR LF only, so a bare LF left by the writer would stay inside a line and make the
    // comparison fail.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // The last CR LF leaves an empty tail, which is dropped. An empty file splits into one empty
    // string and so yields an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // A failed QVERIFY returns from this helper only; the calling test goes on with the file
    // missing or stale.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A writer in `folder` named "app.log", written to directly as the manager does.
std::unique_ptr<TvornLogToDisk> MakeWriter(const QString& folder)
{
    // Built with llAll, so this writer drops none of the severities the tests write, lsDebug
    // included.
    auto w = std::make_unique<TvornLogToDisk>(llAll);
    w->SetBasePath(folder);
    w->SetFileNameMain(QStringLiteral("app"));
    return w;
}

void WriteOne(TvornLogToDisk& w, TLogSeverity severity, const QString& text, const QString& indent = QString(),
              uint32_t threadID = 0xAB)
{
    // Each entry gets its own open, write and close. The rotation tests therefore see the size
    // check and the flush once per entry.
    w.OpenLogChannel();
    w.Write(0, severity, 0, text, indent, threadID, kStamp);
    w.CloseLogChannel();
}

}  // namespace

// Each private slot runs as one test; a slot named X_data fills the rows that slot X runs once
// each.
class TestLogToDisk : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void lineFormat_data();
    void lineFormat();
    void lineThroughTheLog();
    void utf8WithCrLf();
    void otherTimeFormatKeepsColumns();
    void rotationBoundary_data();
    void rotationBoundary();
    void rotationChain();
    void rotationWithGap();
    void keptCount();
    void setters_data();
    void setters();
    void numericSetters();
    void fileNameParts();
    void folderCreatedAtFirstEntry();
    void failureIsSwallowedByTheLog();
    void openChannelKeepsItsFile();
    void stampOfEveryTimeKind_data();
    void stampOfEveryTimeKind();
    void entryStampedFromItsClockReading_data();
    void entryStampedFromItsClockReading();
    void bufferedLinesReachTheFile_data();
    void bufferedLinesReachTheFile();
    void writeFailureIsRaisedAtClose();
};

void TestLogToDisk::defaults()
{
    // The environment variable is saved here and put back at the end so later tests see it as
    // before. While it is unset, the base path falls back to GenericDataLocation plus "/log".
    const QByteArray saved = qgetenv("VRX_LOG_DIR");
    qunsetenv("VRX_LOG_DIR");
    {
        TvornLogToDisk w(llAll);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QCOMPARE(w.BasePath(), data + QStringLiteral("/log"));
        QCOMPARE(w.FileNameMain(), QStringLiteral("test_logging_logtodisk"));
        QCOMPARE(w.FileNameExtension(), QStringLiteral(".log"));
        QCOMPARE(w.LogFileName(), data + QStringLiteral("/log/test_logging_logtodisk.log"));
        // 20971520 is 20 × 1024 × 1024 bytes, the default limit at which rotation starts.
        QCOMPARE(w.MaxFileSize(), uint64_t(20971520));
        QCOMPARE(w.MaxLineSize(), uint16_t(255));
        QCOMPARE(w.FileCountToKeepInRotation(), 5);
        QCOMPARE(w.DateTimeFormat(), QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
        QCOMPARE(w.FriendlyName(), QStringLiteral("Disk"));
        QCOMPARE(w.LogLevel(200), llAll);
        QVERIFY(!w.IsOpen());
    }
    testsupport::TestFolder dir;
    // With VRX_LOG_DIR set, its folder becomes the base path as given, without "/log" appended.
    qputenv("VRX_LOG_DIR", dir.File("logs").toUtf8());
    QCOMPARE(TvornLogToDisk(llAll).LogFileName(), dir.File("logs/test_logging_logtodisk.log"));
    QVERIFY(!QFileInfo::exists(dir.File("logs")));  // creating the writer touches no file
    // qgetenv returns a null array for an unset variable, which tells unset apart from set to
    // empty.
    if (saved.isNull())
        qunsetenv("VRX_LOG_DIR");
    else
        qputenv("VRX_LOG_DIR", saved);
}

void TestLogToDisk::lineFormat_data()
{
    QTest::addColumn<TLogSeverity>("severity");
    QTest::addColumn<uint>("threadID");
    QTest::addColumn<QString>("indent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLine");
    QTest::addColumn<QStringList>("lines");

    // Width of the 39-character header, under which continuation lines are aligned.
    const QString blanks39(39, u' ');
    const QString x300(300, u'x');
    QTest::newRow("info: two blanks before the text") << lsInfo << 0xABu << ""
                                                      << "hello" << 255 << QStringList{kTime + " 000000AB Info  hello"};
    // Shows the thread ID printed as 8 uppercase hex digits.
    QTest::newRow("error: three blanks") << lsError << 0x1F2E3D4Cu << ""
                                         << "failed" << 255 << QStringList{kTime + " 1F2E3D4C Err   failed"};
    QTest::newRow("debug tag and zero thread") << lsDebug << 0u << ""
                                               << "d" << 255 << QStringList{kTime + " 00000000 Dbg   d"};
    // The indent goes after the tag's blanks and before the text: "Warn" plus two blanks plus four
    // gives six blanks.
    QTest::newRow("indent") << lsWarning << 0xABu << "    "
                            << "nested" << 255 << QStringList{kTime + " 000000AB Warn      nested"};
    // The width counts text only: 255 characters stay on the first line, and the other 45 follow
    // under the header.
    QTest::newRow("300 characters wrap at 255")
        << lsInfo << 0xABu << "" << x300 << 255
        << QStringList{kTime + " 000000AB Info  " + x300.left(255), blanks39 + x300.mid(255)};
    // The indent is written again on the continuation and is not counted in the 255.
    QTest::newRow("continuation keeps the indent")
        << lsInfo << 0xABu << "  " << x300 << 255
        << QStringList{kTime + " 000000AB Info    " + x300.left(255), blanks39 + "  " + x300.mid(255)};
    // Line breaks in the text start new output lines, each aligned under the header.
    QTest::newRow("two CR LF give three lines")
        << lsNotice << 0xABu << ""
        << "one\r\ntwo\r\nthree" << 255
        << QStringList{kTime + " 000000AB Noti  one", blanks39 + "two", blanks39 + "three"};
    // Among the first 10 characters the only blank is at index 5, so the break falls there and
    // that blank is dropped. The rest, "beta gamma", is exactly 10 characters and fits.
    QTest::newRow("wrap at a blank within the width")
        << lsInfo << 0xABu << ""
        << "alpha beta gamma" << 10 << QStringList{kTime + " 000000AB Info  alpha", blanks39 + "beta gamma"};
    // Empty text still writes the full header, ending in the tag's two blanks.
    QTest::newRow("empty text") << lsAlert << 0xABu << ""
                                << "" << 255 << QStringList{kTime + " 000000AB Aler  "};
}

void TestLogToDisk::lineFormat()
{
    QFETCH(TLogSeverity, severity);
    QFETCH(uint, threadID);
    QFETCH(QString, indent);
    QFETCH(QString, text);
    QFETCH(int, maxLine);
    QFETCH(QStringList, lines);
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    // The table holds an int; the setter takes uint16_t.
    w->SetMaxLineSize(uint16_t(maxLine));
    WriteOne(*w, severity, text, indent, threadID);
    const QStringList written = ReadLines(w->LogFileName());
    QCOMPARE(written, lines);
}

void TestLogToDisk::lineThroughTheLog()
{
    testsupport::TestFolder dir;
    // Fixing the clock makes the log stamp its entries with kStamp. It is reset before the
    // comparison, so a failure can't leave the clock fixed for later tests.
    rtl::Clock::SetFixed(&kStamp);
    // At llInfo the log drops the LogDebug call below before any writer sees it.
    TvornLog log(llInfo, 0);
    auto w = MakeWriter(dir.Path());
    const QString file = w->LogFileName();
    // release hands the writer to the log; only the file name kept above is used afterwards.
    log.RegisterLogWriter(w.release());
    // One IncIndent adds the two extra blanks seen after "Info  " in the expected line.
    log.IncIndent();
    log.LogInfo(QStringLiteral("through the log"));
    log.LogDebug(QStringLiteral("dropped"));
    rtl::Clock::SetFixed(nullptr);
    // Entries made through the log carry the calling thread's gettid value, formatted as 8
    // zero-padded uppercase hex digits.
    const QString tid = QString::number(uint(::gettid()), 16).toUpper().rightJustified(8, u'0');
    QCOMPARE(ReadLines(file), QStringList{kTime + " " + tid + " Info    through the log"});
}

void TestLogToDisk::utf8WithCrLf()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    // A bare LF in the text is written out as CR LF.
    WriteOne(*w, lsInfo, QStringLiteral("año\nüber"));
    const QByteArray bytes = ReadAll(w->LogFileName());
    QVERIFY(bytes.startsWith("2024"));  // no byte-order mark
    // The non-ASCII letters appear as their UTF-8 byte pairs, with no conversion to another
    // encoding.
    QVERIFY(bytes.contains("Info  a\xc3\xb1o\r\n"));
    QVERIFY(
        bytes.endsWith("\xc3\xbc"
                       "ber\r\n"));
    // Two CR LF pairs and two LF bytes mean every LF in the file is preceded by CR.
    QCOMPARE(bytes.count("\r\n"), 2);
    QCOMPARE(bytes.count('\n'), 2);
}

void TestLogToDisk::otherTimeFormatKeepsColumns()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    // In this format "nn" is minutes: 07:08:09 prints as "07:08".
    w->SetDateTimeFormat(QStringLiteral("hh:nn"));
    // The text has no blanks, so it is cut hard at 5 characters: "abcde", then "fgh".
    w->SetMaxLineSize(5);
    WriteOne(*w, lsInfo, QStringLiteral("abcdefgh"));
    // Header "07:08 000000AB Info " is 20 characters: the text starts in column 22 on every line.
    QCOMPARE(ReadLines(w->LogFileName()), (QStringList{"07:08 000000AB Info  abcde", QString(21, u' ') + "fgh"}));
}

void TestLogToDisk::rotationBoundary_data()
{
    QTest::addColumn<qint64>("maxFileSize");  // 0 keeps the default
    QTest::addColumn<qint64>("existing");
    QTest::addColumn<bool>("rotated");
    // Rotation happens once the live file has reached the limit, not only after it passes it.
    QTest::newRow("exactly the limit") << qint64(100) << qint64(100) << true;
    QTest::newRow("one byte below") << qint64(100) << qint64(99) << false;
    QTest::newRow("above") << qint64(100) << qint64(150) << true;
    // An empty file is never rotated.
    QTest::newRow("empty file") << qint64(100) << qint64(0) << false;
    // maxFileSize 0 leaves the default limit of 20971520 in place.
    QTest::newRow("default: exactly 20971520") << qint64(0) << qint64(20971520) << true;
    QTest::newRow("default: 20971519") << qint64(0) << qint64(20971519) << false;
}

void TestLogToDisk::rotationBoundary()
{
    QFETCH(qint64, maxFileSize);
    QFETCH(qint64, existing);
    QFETCH(bool, rotated);
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    if (maxFileSize) w->SetMaxFileSize(uint64_t(maxFileSize));
    {
        QFile f(w->LogFileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(existing));  // sparse: cheap even at 20 MiB
    }
    WriteOne(*w, lsInfo, QStringLiteral("next"));
    // 39-character header plus "next" plus CR LF gives 45 bytes.
    const qint64 lineSize = 38 + 1 + 4 + 2;
    if (rotated) {
        // The rotated file keeps the old bytes unchanged; the new live file holds only the new
        // line.
        QCOMPARE(QFileInfo(dir.File("app.1.log")).size(), existing);
        QCOMPARE(QFileInfo(w->LogFileName()).size(), lineSize);
    } else {
        QVERIFY(!QFileInfo::exists(dir.File("app.1.log")));
        QCOMPARE(QFileInfo(w->LogFileName()).size(), existing + lineSize);
    }
}

void TestLogToDisk::rotationChain()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    // With a 1-byte limit, any non-empty live file is rotated at the next entry.
    w->SetMaxFileSize(1);
    WriteFile(dir.File("app.log"), "live");
    // Fills all five kept slots, so the oldest content must be dropped.
    for (int i = 1; i <= 5; ++i) WriteFile(dir.File(QStringLiteral("app.%1.log").arg(i)), QByteArray::number(i));
    WriteOne(*w, lsInfo, QStringLiteral("fresh"));
    QCOMPARE(ReadLines(dir.File("app.log")).size(), 1);
    QCOMPARE(ReadAll(dir.File("app.1.log")), QByteArray("live"));
    for (int i = 2; i <= 5; ++i)
        QCOMPARE(ReadAll(dir.File(QStringLiteral("app.%1.log").arg(i))), QByteArray::number(i - 1));
    QVERIFY(!QFileInfo::exists(dir.File("app.6.log")));
    // The live file plus five kept files; no sixth numbered file is made.
    QCOMPARE(QDir(dir.Path()).entryList(QDir::Files).size(), 6);
}

void TestLogToDisk::rotationWithGap()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    WriteFile(dir.File("app.log"), "live");
    WriteFile(dir.File("app.2.log"), "2");
    WriteFile(dir.File("app.3.log"), "3");
    // Called directly without a write, RotateLogs renames the live file and creates no new one.
    w->RotateLogs();
    QVERIFY(!QFileInfo::exists(dir.File("app.log")));
    QCOMPARE(ReadAll(dir.File("app.1.log")), QByteArray("live"));
    // Only existing files shift: app.2 moves to app.3 and app.3 to app.4, and the gap is not
    // closed.
    QVERIFY(!QFileInfo::exists(dir.File("app.2.log")));  // the gap moved up one step
    QCOMPARE(ReadAll(dir.File("app.3.log")), QByteArray("2"));
    QCOMPARE(ReadAll(dir.File("app.4.log")), QByteArray("3"));
}

void TestLogToDisk::keptCount()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    w->SetMaxFileSize(1);
    w->SetFileCountToKeepInRotation(2);
    // With a 1-byte limit, each entry after the first rotates the previous file. Of entries 0 to
    // 4, only the last three survive.
    for (int i = 0; i < 5; ++i) WriteOne(*w, lsInfo, QStringLiteral("entry %1").arg(i));
    // Sorted by name, "app.1.log" and "app.2.log" come before "app.log" because digits sort before
    // 'l'.
    QCOMPARE(QDir(dir.Path()).entryList(QDir::Files, QDir::Name), (QStringList{"app.1.log", "app.2.log", "app.log"}));
    QVERIFY(ReadLines(dir.File("app.log"))[0].endsWith("entry 4"));
    QVERIFY(ReadLines(dir.File("app.1.log"))[0].endsWith("entry 3"));
    QVERIFY(ReadLines(dir.File("app.2.log"))[0].endsWith("entry 2"));
}

void TestLogToDisk::setters_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");   // null when refused
    QTest::addColumn<QString>("message");  // of the refusal
    // The message shows the value trimmed, so trimming happens before the character check.
    QTest::newRow("base path with |") << "BasePath"
                                      << " /tmp/a|b " << QString() << "Invalid characters in base file path: /tmp/a|b";
    QTest::newRow("base path with *") << "BasePath"
                                      << "/tmp/*" << QString() << "Invalid characters in base file path: /tmp/*";
    QTest::newRow("base path with ?") << "BasePath"
                                      << "/tmp/a?" << QString() << "Invalid characters in base file path: /tmp/a?";
    // A tab counts as a control character and is refused.
    QTest::newRow("base path with control")
        << "BasePath"
        << "/tmp/a\tb" << QString() << "Invalid characters in base file path: /tmp/a\tb";
    QTest::newRow("base path trimmed") << "BasePath"
                                       << "  /tmp/x \t"
                                       << "/tmp/x"
                                       << "";
    // The base path accepts ':' and '\', which the main name refuses (see "main with :").
    QTest::newRow("base path may hold : and \\") << "BasePath"
                                                 << "/tmp/a:b\\c"
                                                 << "/tmp/a:b\\c"
                                                 << "";
    QTest::newRow("prefix with \\") << "FileNamePrefix"
                                    << "a\\b" << QString() << "Invalid characters in file name prefix: a\\b";
    QTest::newRow("prefix with /") << "FileNamePrefix"
                                   << "a/b" << QString() << "Invalid characters in file name prefix: a/b";
    QTest::newRow("main with :") << "FileNameMain"
                                 << " a:b " << QString() << "Invalid characters in file name: a:b";
    QTest::newRow("main with quote") << "FileNameMain"
                                     << "a\"b" << QString() << "Invalid characters in file name: a\"b";
    // An empty main name is accepted and stored empty.
    QTest::newRow("main empty") << "FileNameMain"
                                << ""
                                << ""
                                << "";
    QTest::newRow("suffix with <") << "FileNameSuffix"
                                   << "a<" << QString() << "Invalid characters in file name suffix: a<";
    QTest::newRow("suffix trimmed") << "FileNameSuffix"
                                    << " -x "
                                    << "-x"
                                    << "";
    QTest::newRow("extension with |") << "FileNameExtension"
                                      << "lo|g" << QString() << "Invalid characters in file name extension: lo|g";
    // A missing leading dot is added.
    QTest::newRow("extension without dot") << "FileNameExtension"
                                           << "txt"
                                           << ".txt"
                                           << "";
    QTest::newRow("extension with dot") << "FileNameExtension"
                                        << " .txt "
                                        << ".txt"
                                        << "";
    // An empty extension stays empty; no lone dot is added.
    QTest::newRow("extension empty") << "FileNameExtension"
                                     << ""
                                     << ""
                                     << "";
}

void TestLogToDisk::setters()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TvornLogToDisk w(llAll);
    // Starts from a complete name, so a refused call can be checked for changing nothing.
    w.SetBasePath(QStringLiteral("/tmp/logs"));
    w.SetFileNameMain(QStringLiteral("app"));
    using Setter = void (TvornLogToDisk::*)(const QString&);
    using Getter = QString (TvornLogToDisk::*)() const;
    // Maps each row's property name to its setter and getter member pointers, so one test body
    // covers all five string properties.
    const QMap<QString, QPair<Setter, Getter>> props{
        {"BasePath", {&TvornLogToDisk::SetBasePath, &TvornLogToDisk::BasePath}},
        {"FileNamePrefix", {&TvornLogToDisk::SetFileNamePrefix, &TvornLogToDisk::FileNamePrefix}},
        {"FileNameMain", {&TvornLogToDisk::SetFileNameMain, &TvornLogToDisk::FileNameMain}},
        {"FileNameSuffix", {&TvornLogToDisk::SetFileNameSuffix, &TvornLogToDisk::FileNameSuffix}},
        {"FileNameExtension", {&TvornLogToDisk::SetFileNameExtension, &TvornLogToDisk::FileNameExtension}},
    };
    const auto [set, get] = props.value(property);
    const QString before = (w.*get)();
    const QString fileBefore = w.LogFileName();
    if (stored.isNull()) {
        try {
            (w.*set)(value);
            // Reached only if the setter returns normally instead of raising.
            QFAIL("accepted");
        } catch (const EInvalidCharsInFileName& e) {
            QCOMPARE(e.Message(), message);
            QCOMPARE(e.ClassName(), QStringLiteral("EInvalidCharsInFileName"));
        }
        // A refused value leaves both the property and the composed file name as they were.
        QCOMPARE((w.*get)(), before);
        QCOMPARE(w.LogFileName(), fileBefore);
    } else {
        (w.*set)(value);
        QCOMPARE((w.*get)(), stored);
    }
}

void TestLogToDisk::numericSetters()
{
    TvornLogToDisk w(llAll);
    // Each refused count leaves the default of 5. Of the values tried, 1 and 99 are kept, while 0,
    // -1, 100 and 1000 are not.
    for (int refused : {0, -1, 100, 1000}) {
        w.SetFileCountToKeepInRotation(refused);
        QCOMPARE(w.FileCountToKeepInRotation(), 5);
    }
    w.SetFileCountToKeepInRotation(99);
    QCOMPARE(w.FileCountToKeepInRotation(), 99);
    w.SetFileCountToKeepInRotation(1);
    QCOMPARE(w.FileCountToKeepInRotation(), 1);
    // 0 leaves the size at the default; a positive value is kept as given.
    w.SetMaxFileSize(0);
    QCOMPARE(w.MaxFileSize(), uint64_t(20971520));
    w.SetMaxFileSize(4096);
    QCOMPARE(w.MaxFileSize(), uint64_t(4096));
    // 0 leaves the line width at 255.
    w.SetMaxLineSize(0);
    QCOMPARE(w.MaxLineSize(), uint16_t(255));
    w.SetMaxLineSize(80);
    QCOMPARE(w.MaxLineSize(), uint16_t(80));
}

void TestLogToDisk::fileNameParts()
{
    TvornLogToDisk w(llAll);
    // A trailing slash on the base path is not doubled when the name is composed.
    w.SetBasePath(QStringLiteral("/var/tmp/x/"));
    w.SetFileNamePrefix(QStringLiteral("pre-"));
    w.SetFileNameMain(QStringLiteral("host"));
    w.SetFileNameSuffix(QStringLiteral("-suf"));
    // Composed as base path, slash, prefix, main name, suffix, then the default ".log".
    QCOMPARE(w.LogFileName(), QStringLiteral("/var/tmp/x/pre-host-suf.log"));
    w.SetBasePath(QStringLiteral("/var/tmp/x"));
    // An empty extension leaves the name with no dot at all.
    w.SetFileNameExtension(QString());
    QCOMPARE(w.LogFileName(), QStringLiteral("/var/tmp/x/pre-host-suf"));
    // An empty base path gives the bare name, without a leading slash.
    w.SetBasePath(QString());
    QCOMPARE(w.LogFileName(), QStringLiteral("pre-host-suf"));

    // Without an extension the older files are numbered after the whole name.
    testsupport::TestFolder dir;
    w.SetBasePath(dir.Path());
    w.SetMaxFileSize(1);
    WriteOne(w, lsInfo, QStringLiteral("a"));
    // The second entry finds the first file at the 1-byte limit and rotates it.
    WriteOne(w, lsInfo, QStringLiteral("b"));
    QVERIFY(QFileInfo::exists(dir.File("pre-host-suf.1")));
}

void TestLogToDisk::folderCreatedAtFirstEntry()
{
    testsupport::TestFolder dir;
    TvornLog log(llInfo, 0);
    // Three folder levels that don't exist yet.
    auto w = MakeWriter(dir.File("a/b/c"));
    const QString file = w->LogFileName();
    log.RegisterLogWriter(w.release());
    // Registering the writer creates no folder.
    QVERIFY(!QFileInfo::exists(dir.File("a")));
    log.LogDebug(QStringLiteral("dropped by the log"));
    // An entry dropped by the log's level never reaches the writer, so the folder is still absent.
    QVERIFY(!QFileInfo::exists(dir.File("a")));
    // The first entry that reaches the writer creates the whole folder chain.
    log.LogInfo(QStringLiteral("first"));
    QCOMPARE(ReadLines(file).size(), 1);
    log.LogInfo(QStringLiteral("second"));
    // The second entry is appended to the same file.
    QCOMPARE(ReadLines(file).size(), 2);
}

void TestLogToDisk::failureIsSwallowedByTheLog()
{
    testsupport::TestFolder dir;
    // A regular file where a folder is needed makes folder creation for the disk writer fail.
    dir.Write(QStringLiteral("plain-file"), "x");
    TvornLog log(llInfo, 0);
    auto* disk = MakeWriter(dir.File("plain-file/sub")).release();
    auto* memory = new TMemoryWriter;
    log.RegisterLogWriter(disk);
    log.RegisterLogWriter(memory);
    log.LogError(QStringLiteral("lost for the disk only"));  // must not raise
    // The memory writer still gets the entry, so one writer failing does not stop the others.
    QCOMPARE(memory->Texts(), QStringList{"lost for the disk only"});
    // After the failure the disk writer is left closed.
    QVERIFY(!disk->IsOpen());
    // Called directly rather than through the log, the same failure raises EInOutError.
    QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, disk->OpenLogChannel());
}

void TestLogToDisk::openChannelKeepsItsFile()
{
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.File("first"));
    const QString first = w->LogFileName();
    w->OpenLogChannel();
    // Changing the base path while the channel is open does not move the open file; the write
    // below still lands in "first".
    w->SetBasePath(dir.File("second"));
    w->Write(0, lsInfo, 0, QStringLiteral("x"), QString(), 1, kStamp);
    w->CloseLogChannel();
    QCOMPARE(ReadLines(first).size(), 1);
    QVERIFY(!QFileInfo::exists(dir.File("second")));
    // The next open uses the new path and creates the "second" folder.
    WriteOne(*w, lsInfo, QStringLiteral("y"));
    QCOMPARE(ReadLines(dir.File("second/app.log")).size(), 1);
}

void TestLogToDisk::stampOfEveryTimeKind_data()
{
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<QStringList>("times");  // the stamp's wall time and that of one millisecond later

    const QDate d(2024, 3, 5);
    const QTime t(7, 8, 9, 45);
    const QStringList same{kTime, QStringLiteral("2024-03-05 07:08:09.046")};
    QTest::newRow("local time") << QDateTime(d, t) << same;
    // UTC and offset stamps print their own wall time, not a conversion to local time.
    QTest::newRow("UTC") << QDateTime(d, t, Qt::UTC) << same;
    QTest::newRow("an hour ahead of UTC") << QDateTime(d, t, Qt::OffsetFromUTC, 3600) << same;
    // At offset -5 h, adding 1 ms rolls the day and the year in the stamp's own offset.
    QTest::newRow("five hours behind, the next day one millisecond later")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -5 * 3600)
        << QStringList{QStringLiteral("2024-12-31 23:59:59.999"), QStringLiteral("2025-01-01 00:00:00.000")};
}

void TestLogToDisk::stampOfEveryTimeKind()
{
    QFETCH(QDateTime, stamp);
    QFETCH(QStringList, times);
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    w->OpenLogChannel();
    w->Write(0, lsInfo, 0, QStringLiteral("a"), QString(), 1, stamp);
    // addMSecs keeps the time kind, so the second line is in the same zone as the first.
    w->Write(0, lsInfo, 0, QStringLiteral("b"), QString(), 1, stamp.addMSecs(1));
    w->CloseLogChannel();
    QCOMPARE(ReadLines(w->LogFileName()), (QStringList{times[0] + QStringLiteral(" 00000001 Info  a"),
                                                       times[1] + QStringLiteral(" 00000001 Info  b")}));
}

void TestLogToDisk::entryStampedFromItsClockReading_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QChar>("separator");  // the locale's time separator from the second line on
    QTest::newRow("default format") << QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz") << QChar(u':');
    QTest::newRow("default format, the separator changed") << QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz") << QChar(u'.');
    QTest::newRow("non-ASCII separator") << QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz") << QChar(u'\u00B7');
    QTest::newRow("other format") << QStringLiteral("dd/mm hh:nn:ss") << QChar(u'.');
}

// An entry made on the system clock writes the stamp of its QDateTime, as Write does, also when the time
// separator changes within the second.
void TestLogToDisk::entryStampedFromItsClockReading()
{
    QFETCH(QString, format);
    QFETCH(QChar, separator);
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    w->SetDateTimeFormat(format);
    // The entry gets its stamp and thread ID when it is built; "  " is its indent, giving "Info
    // text".
    const auto entry = std::make_shared<TLogEntry>(0, lsInfo, 0, QStringLiteral("  "), QStringLiteral("text"));
    vornlog::TClockReading reading;
    // The entry must carry a clock reading, as an entry made on the system clock does.
    QVERIFY(entry->GetClockReading(reading));
    const QDateTime stamp = entry->GetTimeStamp();
    const QString tail = u' ' + vornlog::FormatThreadID(entry->GetThreadID()) + QStringLiteral(" Info    text");

    // The locale's separator is changed in place by reference, and the old value is restored
    // before the comparison.
    QChar& localSeparator = rtl::LocaleSettings().TimeSeparator;
    const QChar saved = localSeparator;
    QStringList expected{vornlog::FormatLogDateTime(format, stamp) + tail};
    w->OpenLogChannel();
    w->WriteEntry(entry);
    // Changed between two writes of the same entry. The second line must show the new separator,
    // so the stamp text is formatted again for each write.
    localSeparator = separator;
    expected << vornlog::FormatLogDateTime(format, stamp) + tail;
    w->WriteEntry(entry);
    w->Write(0, lsInfo, 0, QStringLiteral("text"), QStringLiteral("  "), entry->GetThreadID(), stamp);
    localSeparator = saved;
    w->CloseLogChannel();
    // Write, given the entry's own QDateTime and fields, must produce the same line as the second
    // WriteEntry.
    expected << expected.last();
    QCOMPARE(ReadLines(w->LogFileName()), expected);
}

void TestLogToDisk::bufferedLinesReachTheFile_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("channel closed") << true;
    QTest::newRow("writer destroyed with the channel open") << false;
}

void TestLogToDisk::bufferedLinesReachTheFile()
{
    QFETCH(bool, closed);
    testsupport::TestFolder dir;
    auto w = MakeWriter(dir.Path());
    const QString file = w->LogFileName();
    constexpr int kLines = 5000;  // several times the write buffer
    w->OpenLogChannel();
    for (int i = 0; i < kLines; ++i) w->Write(0, lsInfo, 0, QStringLiteral("line %1").arg(i), QString(), 1, kStamp);
    // Closing and destroying the writer with the channel open must both write out every buffered
    // line.
    if (closed)
        w->CloseLogChannel();
    else
        w.reset();
    const QStringList lines = ReadLines(file);
    QCOMPARE(lines.size(), kLines);
    // All 5000 lines arrive, in the order written.
    for (int i = 0; i < kLines; ++i) QCOMPARE(lines[i], kTime + QStringLiteral(" 00000001 Info  line %1").arg(i));
}

void TestLogToDisk::writeFailureIsRaisedAtClose()
{
    TvornLogToDisk w(llAll);
    w.SetBasePath(QStringLiteral("/dev"));
    // Writes to /dev/full fail for lack of space.
    w.SetFileNameMain(QStringLiteral("full"));  // no room on the device
    // No extension, so the file name is exactly /dev/full.
    w.SetFileNameExtension(QString());
    w.OpenLogChannel();
    w.Write(0, lsInfo, 0, QStringLiteral("x"), QString(), 1, kStamp);
    // The failure is raised at close, where the buffered line is written out, not at Write.
    QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, w.CloseLogChannel());
    // The channel is closed even though closing raised.
    QVERIFY(!w.IsOpen());
}

// Builds main on a QCoreApplication. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLogToDisk)
#include "tst_logtodisk.moc"
