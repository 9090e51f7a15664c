// File lists, deleting by mask and creation dates.
#include "platform/os/Files.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
