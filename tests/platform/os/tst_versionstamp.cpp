// The version stamp lies in every binary of ours and reads back from the file.
#include "platform/os/VersionStamp.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>

class TestVersionStamp : public QObject {
    Q_OBJECT

private slots:
    // Major must be at least 1, so a zeroed stamp fails here; the epoch is only bounded between a
    // fixed past time and the present.
    void ownStampHoldsTheBuildsNumbers()
    {
        const os::VersionStamp s = os::OwnVersionStamp();
        QVERIFY(s.Major >= 1);
        // Built at some point before now, and not before this code was written.
        QVERIFY(s.BuildEpoch > QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
        QVERIFY(s.BuildEpoch <= QDateTime::currentSecsSinceEpoch());
    }

    // ReadVersionStamp parses the stamp out of a file on disk; for the test's own executable it
    // must match, field by field, what OwnVersionStamp reads in memory.
    void readsTheSameStampFromThisExecutable()
    {
        const os::VersionStamp own = os::OwnVersionStamp();
        const os::VersionStamp file = os::ReadVersionStamp(QCoreApplication::applicationFilePath());
        QCOMPARE(file.Major, own.Major);
        QCOMPARE(file.Minor, own.Minor);
        QCOMPARE(file.Patch, own.Patch);
        QCOMPARE(file.Build, own.Build);
        QCOMPARE(file.BuildEpoch, own.BuildEpoch);
    }

    void filesWithoutAStampRaise_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not elf") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("truncated elf") << "truncated";
        QTest::newRow("elf of someone else") << "system";
    }
    // Each row leaves the file in a different state: absent, plain text, empty, the test's own
    // executable cut to its first 200 bytes, or a system binary. All must raise EOSError with a
    // nonzero code and the path in the message.
    void filesWithoutAStampRaise()
    {
        QFETCH(QString, kind);
        testsupport::TestFolder folder;
        QString path = folder.File("x");
        if (kind == "text") folder.Write("x", "hola, no soy un binario");
        if (kind == "empty") folder.Write("x", "");
        if (kind == "truncated") {
            QFile self(QCoreApplication::applicationFilePath());
            QVERIFY(self.open(QIODevice::ReadOnly));
            folder.Write("x", self.read(200));
        }
        // The system shell is a complete ELF file that carries no stamp of ours; path is replaced
        // so the message check looks for the shell's path.
        if (kind == "system") path = "/bin/sh";
        try {
            os::ReadVersionStamp(path);
            QFAIL("no error");
        } catch (const rtl::EOSError& e) {
            QVERIFY(e.ErrorCode() != 0);
            QVERIFY(e.Message().contains(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestVersionStamp)
#include "tst_versionstamp.moc"
