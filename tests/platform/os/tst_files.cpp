// File lists, copying over a file in one step, the leftovers of copies that were killed midway, one file
// under two spellings, deleting by mask and creation dates.
#include "platform/os/Files.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

// When these variables are set, main runs SlowCopy instead of the tests, so the test binary serves
// as its own child process.
constexpr char kSlowCopySource[] = "VRX_SLOW_COPY_SOURCE";
constexpr char kSlowCopyTarget[] = "VRX_SLOW_COPY_TARGET";

// The child's side of a copy killed midway: it says when its first block is written, then stalls.
int SlowCopy()
{
    // The progress hook is replaced for this scope. It prints "copying" and flushes at once, so
    // the parent sees it through the pipe without waiting for a buffer to fill, then sleeps for 60
    // seconds so the parent has time to kill the child mid-copy.
    os::ScopedOverride<std::function<void(qint64)>, os::CopyProgressHook> pace([](qint64) {
        std::printf("copying\n");
        std::fflush(stdout);
        QThread::sleep(60);
    });
    os::CopyFileReplacing(qEnvironmentVariable(kSlowCopySource), qEnvironmentVariable(kSlowCopyTarget));
    // Reached only if the child is not killed.
    return 0;
}

QStringList Leftovers(const QString& folder)
{
    // Temporary files of copies start with ".vrx03-copia-". QDir::Hidden is needed because names
    // that start with a dot are hidden on Unix.
    return QDir(folder).entryList({".vrx03-copia-*"}, QDir::Files | QDir::Hidden);
}

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // Hidden files are listed, but folders are not and nothing below them; a missing folder gives
    // an empty list rather than an error.
    void listsPlainFilesOnly()
    {
        testsupport::TestFolder folder;
        folder.Write("a.txt", "1");
        folder.Write(".hidden", "1");
        QDir(folder.Path()).mkdir("sub");
        folder.Write("sub/inner.txt", "1");
        QStringList names = os::ListFiles(folder.Path());
        names.sort();
        QCOMPARE(names, (QStringList{".hidden", "a.txt"}));
        QVERIFY(os::ListFiles(folder.File("missing")).isEmpty());
    }

    void copyReplacesTheTargetAndKeepsPermissions()
    {
        testsupport::TestFolder folder;
        const QString source = folder.Write("source.pdf", QByteArray(200000, 'n'));  // several reads long
        // The source is made readable and writable by its owner and readable by its group. The
        // target must end with the same bits, and ReadOther is kept in the mask so the test sees
        // that no extra permission is added.
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString target = folder.Write("target.pdf", "earlier");
        os::CopyFileReplacing(source, target);
        QFile copied(target);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray(200000, 'n'));
        QCOMPARE(copied.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // Only the two named files remain, so the copy left no temporary file.
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"source.pdf", "target.pdf"}));
    }

    // A copy killed midway leaves its temporary file; the next copy into the folder removes it, and never
    // the file of a copy still in progress.
    void leftoversOfAKilledCopyGoWhenTheFolderIsUsed()
    {
        testsupport::TestFolder folder;
        QDir(folder.Path()).mkdir("shared");
        const QString shared = folder.File("shared");
        const QString source = folder.Write("large.pdf", QByteArray(1 << 20, 'g'));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kSlowCopySource, source);
        env.insert(kSlowCopyTarget, shared + "/large.pdf");
        child.setProcessEnvironment(env);
        // The child is this same executable; its environment steers main into SlowCopy.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // peek reads without consuming, and the wait allows up to 20 seconds for the child to
        // reach its hook.
        QTRY_VERIFY_WITH_TIMEOUT(child.peek(64).contains("copying"), 20000);
        // While the child stalls, its temporary file is the only leftover.
        QCOMPARE(Leftovers(shared).size(), 1);

        // in progress: left alone, by the cleaner and by another copy into the folder
        QCOMPARE(os::RemoveStaleCopies(shared), 0);
        os::CopyFileReplacing(folder.Write("small.pdf", "s"), shared + "/small.pdf");
        // The second copy removed its own temporary file but not the child's.
        QCOMPARE(Leftovers(shared).size(), 1);

        child.kill();  // SIGKILL: no clean-up of its own
        QVERIFY(child.waitForFinished(10000));
        // After SIGKILL the child's temporary file is still there, until some later copy into the
        // folder runs.
        QCOMPARE(Leftovers(shared).size(), 1);
        os::CopyFileReplacing(folder.Write("other.pdf", "o"), shared + "/other.pdf");
        QCOMPARE(Leftovers(shared), QStringList());
        // large.pdf never appears, because the killed copy never finished.
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"other.pdf", "small.pdf"}));
        QCOMPARE(os::RemoveStaleCopies(shared), 0);
    }

    // A copy to a new name never replaces a file there: the next name is asked for, and giving up leaves
    // no temporary file behind.
    void copyToANewNameNeverReplaces()
    {
        testsupport::TestFolder folder;
        const QString source = folder.Write("source.pdf", "new");
        const QString taken = folder.Write("taken.pdf", "earlier");
        QStringList asked;
        // The callback gets the target's name and returns a name to try. Returning the taken name
        // again leads to a second call, and the copy lands at the first free name: here free.pdf
        // after two calls.
        const QString placed = os::CopyFileNew(source, taken, [&](const QString& t) {
            asked << QFileInfo(t).fileName();
            return asked.size() == 1 ? taken : folder.File("free.pdf");
        });
        QCOMPARE(asked, (QStringList{"taken.pdf", "taken.pdf"}));
        QCOMPARE(placed, folder.File("free.pdf"));
        QFile earlier(taken), copied(placed);
        QVERIFY(earlier.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(copied.readAll(), QByteArray("new"));

        // An exception thrown by the callback reaches the caller unchanged, and the listing after
        // it shows that no temporary file was left.
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, os::CopyFileNew(source, taken, [](const QString&) -> QString {
                                     throw rtl::EOSError(EEXIST, "no other name");
                                 }));
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"free.pdf", "source.pdf", "taken.pdf"}));
    }

    void sameFileComparesIdentitiesNotTexts_data()
    {
        QTest::addColumn<QString>("a");  // relative to the test folder
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // The rows cover separators, "..", a symbolic link and a file reached through it, all of
        // which must count as the same file. A different folder, a missing path and an empty path
        // must not.
        QTest::newRow("one spelling") << "docs"
                                      << "docs" << true;
        QTest::newRow("trailing and doubled separators") << "docs/"
                                                         << ".//docs" << true;
        QTest::newRow("through ..") << "docs"
                                    << "other/../docs" << true;
        QTest::newRow("a link to the folder") << "docs"
                                              << "link" << true;
        QTest::newRow("a file through the link") << "docs/a.pdf"
                                                 << "link/a.pdf" << true;
        QTest::newRow("another folder") << "docs"
                                        << "other" << false;
        QTest::newRow("missing") << "docs"
                                 << "missing" << false;
        QTest::newRow("empty") << "docs"
                               << "" << false;
    }
    void sameFileComparesIdentitiesNotTexts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        testsupport::TestFolder folder;
        QDir(folder.Path()).mkdir("docs");
        QDir(folder.Path()).mkdir("other");
        folder.Write("docs/a.pdf", "a");
        // "link" is a symbolic link to "docs", created with POSIX symlink on names encoded for the
        // file system.
        QVERIFY(::symlink(QFile::encodeName(folder.File("docs")).constData(),
                          QFile::encodeName(folder.File("link")).constData()) == 0);
        // An empty spelling stays empty rather than becoming the test folder itself.
        const auto path = [&](const QString& p) { return p.isEmpty() ? p : folder.Path() + '/' + p; };
        QCOMPARE(os::SameFile(path(a), path(b)), same);
        // Both orders are checked, so the comparison must give the same answer either way.
        QCOMPARE(os::SameFile(path(b), path(a)), same);
    }

    void failedCopyLeavesTheEarlierFile_data()
    {
        QTest::addColumn<QString>("source");  // relative to the test folder
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("code");
        // Each row expects its own errno: a missing source or target folder gives ENOENT, and a
        // folder on either side gives EISDIR.
        QTest::newRow("missing source") << "missing.pdf"
                                        << "target.pdf" << ENOENT;
        QTest::newRow("source is a folder") << "sub"
                                            << "target.pdf" << EISDIR;
        QTest::newRow("missing target folder") << "source.pdf"
                                               << "nowhere/target.pdf" << ENOENT;
        QTest::newRow("target is a folder") << "source.pdf"
                                            << "sub" << EISDIR;
    }
    void failedCopyLeavesTheEarlierFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, code);
        testsupport::TestFolder folder;
        folder.Write("source.pdf", "new");
        folder.Write("target.pdf", "earlier");
        QDir(folder.Path()).mkdir("sub");
        try {
            os::CopyFileReplacing(folder.File(source), folder.File(target));
            // Reached only if the copy did not throw.
            QFAIL("copied");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), code);
        }
        QFile earlier(folder.File("target.pdf"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The failed copy must leave the earlier target untouched.
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // no temporary file is left behind
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"source.pdf", "target.pdf"}));
    }

    void deletesByMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("left");
        // Masks ignore case: "*.tmp" removes a1.tmp and B.TMP, "a?.tmp" removes only a1.tmp, "*.*"
        // removes all three files, and "*.doc" removes none.
        QTest::newRow("extension, any case") << "*.tmp" << QStringList{"keep.txt", "sub.tmp"};
        QTest::newRow("question mark") << "a?.tmp" << QStringList{"B.TMP", "keep.txt", "sub.tmp"};
        QTest::newRow("star dot star is everything") << "*.*" << QStringList{"sub.tmp"};
        QTest::newRow("no match") << "*.doc" << QStringList{"B.TMP", "a1.tmp", "keep.txt", "sub.tmp"};
    }
    void deletesByMask()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, left);
        testsupport::TestFolder folder;
        folder.Write("a1.tmp", "x");
        folder.Write("B.TMP", "x");
        folder.Write("keep.txt", "x");
        QDir(folder.Path()).mkdir("sub.tmp");  // a folder that matches is skipped
        folder.Write("sub.tmp/inner.tmp", "x");
        os::DeleteFiles(folder.Path(), mask);
        // AllEntries makes the folder sub.tmp show up in the listing, so the test sees that it was
        // kept.
        QStringList names = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(names, left);
        QVERIFY(QFile::exists(folder.File("sub.tmp/inner.tmp")));  // no recursion
    }

    void creationTimeOfANewFileIsNow()
    {
        testsupport::TestFolder folder;
        // Two seconds of slack on each side allow for timestamps rounded by the file system.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const QString f = folder.Write("new.txt", "x");
        const QDateTime created = os::CreationTime(f);
        // The result is returned in UTC.
        QCOMPARE(created.timeSpec(), Qt::UTC);
        QVERIFY(created >= before);
        QVERIFY(created <= QDateTime::currentDateTimeUtc().addSecs(2));
    }

    void creationTimeOfAMissingFileRaises()
    {
        // A missing file raises an error rather than returning an invalid date.
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, os::CreationTime("/nonexistent-vrx/file"));
    }
};

int main(int argc, char** argv)
{
    // Checked before any application object exists, so the child never runs the tests and exits
    // with SlowCopy's result.
    if (qEnvironmentVariableIsSet(kSlowCopySource)) return SlowCopy();
    QCoreApplication app(argc, argv);
    TestFiles t;
    // A hand-written main needs these steps, which QTEST_MAIN would otherwise provide, so that the
    // child check can come first.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_files.moc"
