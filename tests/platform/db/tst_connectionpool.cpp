// Handles kept between connections: a connection opened after another closed gets the handle it left, and
// sees what a new handle sees: another user's commits, a file put in the old one's place, the schema as it is
// now; no transaction or halfway read of the last user goes on; no two connections or threads share one.
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <thread>

using namespace db;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// more rows than a dataset reads at its opening
constexpr char kSchema[] =
    "create table T (id integer primary key, n int);"
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < 1000) "
    "insert into T (n) select i from s;";

qlonglong Count(Connection& c)
{
    Query q(&c);
    q.SetSQL(QStringLiteral("select count(*) as n from T"));
    q.Open();
    const qlonglong n = q.FieldByName(QStringLiteral("n")).Value().toLongLong();
    q.Close();
    return n;
}

}  // namespace

class TestConnectionPool : public QObject {
    Q_OBJECT

private slots:
    void init() { Connection::CloseIdleHandles(); }
    void cleanup() { Connection::CloseIdleHandles(); }

    // However the last user left it, the next connection on the file gets the kept handle only when nothing of
    // the last user goes on, and always sees the row another program committed in between (through the
    // statement the last user had kept, too).
    void nextOpenSeesAFreshView_data()
    {
        QTest::addColumn<QString>("leftWith");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a finished read") << "read" << true;
        QTest::newRow("a list read halfway") << "halfway" << true;
        QTest::newRow("a transaction open with a write") << "transaction" << true;
        QTest::newRow("a statement of its own running") << "running" << false;
    }
    void nextOpenSeesAFreshView()
    {
        QFETCH(QString, leftWith);
        QFETCH(bool, kept);
        TestFolder folder;
        TestDatabase db(folder, QLatin1String(kSchema));
        void* handle = nullptr;
        {
            auto c = db.Connect();
            handle = c->SqliteHandle();
            QCOMPARE(Count(*c), 1000);
            Query list(c.get());
            list.SetSQL(QStringLiteral("select id from T order by id"));
            std::unique_ptr<QSqlQuery> running;
            if (leftWith == QLatin1String("halfway")) {
                list.Open();
                QVERIFY(!list.FetchedAll());
            } else if (leftWith == QLatin1String("transaction")) {
                c->StartTransaction();
                c->ExecSQL(QStringLiteral("insert into T (n) values (-99)"));
            } else if (leftWith == QLatin1String("running")) {
                running = std::make_unique<QSqlQuery>(c->SqlDatabase());
                QVERIFY(running->exec(QStringLiteral("select id from T")));
                QVERIFY(running->next());
            }
            c->Close();
        }
        QCOMPARE(Connection::IdleHandleCount(), kept ? 1 : 0);
        db.Exec(QStringLiteral("insert into T (n) values (4)"));

        auto next = db.Connect();
        if (kept) QCOMPARE(next->SqliteHandle(), handle);  // (a new one may come at the same address)
        QVERIFY(!next->InTransaction());
        QCOMPARE(Count(*next), 1001);  // the other program's row, never the rolled-back one
        QCOMPARE(next->ExecSQLScalar(QStringLiteral("select count(*) from T where n = -99")).toLongLong(), 0);
        // and it writes at once: the last user's snapshot holds nothing
        QCOMPARE(next->ExecSQL(QStringLiteral("update T set n = n + 1")), 1001);
    }

    // A file put in the old one's place (a restored copy) is read through a handle of its own, and none of
    // the old file's pages reach it; the handle kept for the old file is closed, not left for anyone.
    void aReplacedFileIsNotServedByTheOldHandle()
    {
        TestFolder folder;
        TestDatabase db(folder, QLatin1String(kSchema));
        TestDatabase other(folder, QStringLiteral("create table T (id integer primary key, n int);"),
                           QStringLiteral("other.db"));
        db.Connect()->ExecSQL(QStringLiteral("insert into T (n) values (4)"));
        QCOMPARE(Connection::IdleHandleCount(), 1);
        QVERIFY(QFile::remove(db.FilePath()));
        QVERIFY(QFile::rename(other.FilePath(), db.FilePath()));

        auto c = db.Connect();
        QCOMPARE(Count(*c), 0);
        QCOMPARE(Connection::IdleHandleCount(), 0);
        c->ExecSQL(QStringLiteral("insert into T (n) values (7)"));
        c->Close();
        QCOMPARE(db.FileTexts(QStringLiteral("select n from T")), QStringList{QStringLiteral("7")});
    }

    // Another user's change of the schema between two opens: the next one describes the table as it is now,
    // both in its selects and in the table's columns.
    void theNextOpenSeesTheSchemaAsItIsNow()
    {
        TestFolder folder;
        TestDatabase db(folder, QLatin1String(kSchema));
        {
            auto c = db.Connect();
            QCOMPARE(int(c->TableColumns(QStringLiteral("T")).size()), 2);
            Query q(c.get());
            q.SetSQL(QStringLiteral("select * from T"));
            q.Open();
            QCOMPARE(q.FieldCount(), 2);
        }
        db.Exec(QStringLiteral("alter table T add column nombre varchar(20) default 'x'"));
        auto c = db.Connect();
        QCOMPARE(int(c->TableColumns(QStringLiteral("T")).size()), 3);
        Query q(c.get());
        q.SetSQL(QStringLiteral("select * from T"));
        q.Open();
        QCOMPARE(q.FieldCount(), 3);
        QCOMPARE(q.FieldByName(QStringLiteral("nombre")).AsString(), QStringLiteral("x"));
    }

    // Connections open at the same time have handles of their own, and so does another thread's: a handle
    // kept by the application's thread is never handed to another thread, nor one of another thread kept.
    void noTwoUsersShareAHandle()
    {
        TestFolder folder;
        TestDatabase db(folder, QLatin1String(kSchema));
        auto a = db.Connect();
        auto b = db.Connect();
        QVERIFY(a->SqliteHandle() != b->SqliteHandle());
        a->Close();
        b->Close();
        QCOMPARE(Connection::IdleHandleCount(), 2);
        auto c = db.Connect();
        auto d = db.Connect();
        QVERIFY(c->SqliteHandle() != d->SqliteHandle());
        QCOMPARE(Connection::IdleHandleCount(), 0);
        c->Close();
        QCOMPARE(Connection::IdleHandleCount(), 1);

        void* theirs = nullptr;
        qlonglong counted = -1;
        int idleSeen = -1;
        // a thread ThreadSanitizer sees joined (QThread::wait syncs inside Qt, which it cannot see)
        std::thread thread([&] {
            auto e = db.Connect();
            theirs = e->SqliteHandle();
            idleSeen = Connection::IdleHandleCount();
            counted = Count(*e);
            e->Close();
        });
        thread.join();
        QCOMPARE(counted, 1000);
        QCOMPARE(idleSeen, 1);  // the kept one stayed where it was
        QVERIFY(theirs != d->SqliteHandle());
        QCOMPARE(Connection::IdleHandleCount(), 1);  // and theirs was not kept
    }

    // Closing the kept handles closes the file for good: the last handle's close folds the write-ahead log
    // into the file and removes it.
    void closeIdleHandlesClosesTheFile()
    {
        TestFolder folder;
        TestDatabase db(folder, QLatin1String(kSchema));
        {
            auto c = db.Connect();
            c->ExecSQL(QStringLiteral("insert into T (n) values (5)"));
        }
        QCOMPARE(Connection::IdleHandleCount(), 1);
        QVERIFY(QFile::exists(db.FilePath() + QStringLiteral("-wal")));
        Connection::CloseIdleHandles();
        QCOMPARE(Connection::IdleHandleCount(), 0);
        QVERIFY(!QFile::exists(db.FilePath() + QStringLiteral("-wal")));
    }
};

QTEST_MAIN(TestConnectionPool)
#include "tst_connectionpool.moc"
