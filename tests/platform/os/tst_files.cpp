// File lists, copying over a file in one step, deleting by mask and creation dates.
#include "platform/os/Files.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

class TestFiles : public QObject {
    Q_OBJECT

private slots:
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
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString target = folder.Write("target.pdf", "earlier");
        os::CopyFileReplacing(source, target);
        QFile copied(target);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray(200000, 'n'));
        QCOMPARE(copied.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"source.pdf", "target.pdf"}));
    }

    void failedCopyLeavesTheEarlierFile_data()
    {
        QTest::addColumn<QString>("source");  // relative to the test folder
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("code");
        QTest::newRow("missing source") << "missing.pdf" << "target.pdf" << ENOENT;
        QTest::newRow("source is a folder") << "sub" << "target.pdf" << EISDIR;
        QTest::newRow("missing target folder") << "source.pdf" << "nowhere/target.pdf" << ENOENT;
        QTest::newRow("target is a folder") << "source.pdf" << "sub" << EISDIR;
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
            QFAIL("copied");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), code);
        }
        QFile earlier(folder.File("target.pdf"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        // no temporary file is left behind
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"source.pdf", "target.pdf"}));
    }

    void deletesByMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("left");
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
        QStringList names = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(names, left);
        QVERIFY(QFile::exists(folder.File("sub.tmp/inner.tmp")));  // no recursion
    }

    void creationTimeOfANewFileIsNow()
    {
        testsupport::TestFolder folder;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const QString f = folder.Write("new.txt", "x");
        const QDateTime created = os::CreationTime(f);
        QCOMPARE(created.timeSpec(), Qt::UTC);
        QVERIFY(created >= before);
        QVERIFY(created <= QDateTime::currentDateTimeUtc().addSecs(2));
    }

    void creationTimeOfAMissingFileRaises()
    {
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, os::CreationTime("/nonexistent-vrx/file"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
