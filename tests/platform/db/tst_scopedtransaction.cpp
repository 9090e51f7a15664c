// The scoped transaction: its own transaction or a caller's, ended by Commit, by an exception or by the end
// of the scope; each case run on QSQLITE and again through the SQLite3 ODBC driver.
#include "platform/db/ScopedTransaction.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <stdexcept>

using namespace db;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// An autoincrement key and one text column, so each test can count its rows by Descripcion.
const char* const kSchema =
    "create table Costeo (id_costeo integer primary key autoincrement, Descripcion varchar(50))";

// None: the scope starts its own transaction; the other two: a transaction is already open and the
// scope joins it, in the Joined mode chosen when it is built.
enum class Caller { None, LeavesItToCaller, CommitsRetaining };
// Commit called, an exception thrown out of the scope, or the scope left without Commit.
enum class Ending { Committed, Raised, ScopeEnd };

}  // namespace

// The enums must be declared as metatypes before QTest::addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Caller)
Q_DECLARE_METATYPE(Ending)

class TestScopedTransaction : public QObject {
    Q_OBJECT

    static bool SkipOdbc(bool odbc) { return odbc && !TestDatabase::OdbcAvailable(); }

private slots:
    void endings_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("openAfter");     // a transaction is open once the scope has ended
        QTest::addColumn<bool>("workStored");    // the scope's row is in the file after the caller rolls back
        QTest::addColumn<bool>("callerStored");  // so is the row the caller wrote before the scope
        QTest::addColumn<bool>("actionRan");     // OnUncommitted ran
        struct Row {
            const char* name;
            Caller caller;
            Ending ending;
            bool openAfter, workStored, callerStored, actionRan;
        };
        // For example, "caller's retained, committed": committing with retain stores both rows
        // while the transaction stays open, so both survive the rollback at the end; "caller's,
        // committed" leaves both to the caller, and that rollback drops them.
        const Row rows[] = {
            {"own, committed", Caller::None, Ending::Committed, false, true, false, false},
            {"own, exception", Caller::None, Ending::Raised, false, false, false, true},
            {"own, scope end", Caller::None, Ending::ScopeEnd, false, false, false, true},
            {"caller's, committed", Caller::LeavesItToCaller, Ending::Committed, true, false, false, false},
            {"caller's, exception", Caller::LeavesItToCaller, Ending::Raised, true, false, false, true},
            {"caller's, scope end", Caller::LeavesItToCaller, Ending::ScopeEnd, true, false, false, true},
            {"caller's retained, committed", Caller::CommitsRetaining, Ending::Committed, true, true, true, false},
            {"caller's retained, exception", Caller::CommitsRetaining, Ending::Raised, true, false, false, true},
            {"caller's retained, scope end", Caller::CommitsRetaining, Ending::ScopeEnd, true, false, false, true},
        };
        // Every case runs on both drivers, its name starting with "sqlite" or "odbc".
        for (bool odbc : {false, true})
            for (const Row& r : rows)
                QTest::addRow("%s %s", odbc ? "odbc" : "sqlite", r.name)
                    << odbc << r.caller << r.ending << r.openAfter << r.workStored << r.callerStored << r.actionRan;
    }
    void endings()
    {
        QFETCH(bool, odbc);
        QFETCH(Caller, caller);
        QFETCH(Ending, ending);
        QFETCH(bool, openAfter);
        QFETCH(bool, workStored);
        QFETCH(bool, callerStored);
        QFETCH(bool, actionRan);
        if (SkipOdbc(odbc)) QSKIP("SQLite3 ODBC driver not registered");
        TestFolder folder;
        TestDatabase base(folder, QString::fromLatin1(kSchema));
        std::unique_ptr<Connection> c = base.Connect(odbc);
        // Counts the rows with this Descripcion that base.FileTexts finds in the file.
        auto filas = [&base](const char* descripcion) {
            return base
                .FileTexts(QStringLiteral("select Descripcion from Costeo where Descripcion = '%1'")
                               .arg(QLatin1String(descripcion)))
                .size();
        };

        // The caller writes a row before the scope, so each joined case shows whether the caller's
        // work is kept or lost.
        if (caller != Caller::None) {
            c->StartTransaction();
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('del llamador')"));
        }
        bool ran = false;
        bool rolledBackFirst = false;
        bool raised = false;
        try {
            // For Caller::None the mode goes unused: no transaction is open, so the scope starts
            // its own, as checked next.
            ScopedTransaction t(*c, caller == Caller::CommitsRetaining ? ScopedTransaction::Joined::CommitRetaining
                                                                       : ScopedTransaction::Joined::LeftToCaller);
            QCOMPARE(t.Own(), caller == Caller::None);
            QVERIFY(c->InTransaction());
            t.SetOnUncommitted([&] {
                ran = true;
                // an own transaction is undone before the action reads the rows again
                rolledBackFirst = caller != Caller::None || (!c->InTransaction() && filas("del alcance") == 0);
            });
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('del alcance')"));
            // A std::runtime_error, not a database error: any exception leaving the scope must end
            // it.
            if (ending == Ending::Raised) throw std::runtime_error("falla");
            if (ending == Ending::Committed) {
                t.Commit();
                QVERIFY(t.Committed());
            }
        } catch (const std::runtime_error&) {
            raised = true;
        }
        QCOMPARE(raised, ending == Ending::Raised);
        QCOMPARE(ran, actionRan);
        if (ran) QVERIFY(rolledBackFirst);
        QCOMPARE(c->InTransaction(), openAfter);
        // The caller rolls back, so after this only rows that were really committed remain.
        if (c->InTransaction()) c->Rollback();  // the caller's decision
        QCOMPARE(filas("del alcance"), workStored ? 1 : 0);
        QCOMPARE(filas("del llamador"), callerStored ? 1 : 0);
    }

    // The failure that left the scope is the one the caller sees: a failing action after it is dropped, and
    // the rollback still happened.
    void theFirstFailureIsKept_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::newRow("sqlite") << false;
        QTest::newRow("odbc") << true;
    }
    void theFirstFailureIsKept()
    {
        QFETCH(bool, odbc);
        if (SkipOdbc(odbc)) QSKIP("SQLite3 ODBC driver not registered");
        TestFolder folder;
        TestDatabase base(folder, QString::fromLatin1(kSchema));
        std::unique_ptr<Connection> c = base.Connect(odbc);
        QString seen;
        try {
            ScopedTransaction t(*c);
            // The action throws too; the test expects the message from the failing insert, not "al
            // releer".
            t.SetOnUncommitted([] { throw EDatabaseError(QStringLiteral("al releer")); });
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('x')"));
            // Table Nada does not exist, so this statement fails inside the scope.
            c->ExecSQL(QStringLiteral("insert into Nada values (1)"));
        } catch (const EDatabaseError& e) {
            seen = e.Message();
        }
        QVERIFY2(seen.contains(QStringLiteral("Nada")), qPrintable(seen));
        QVERIFY(!c->InTransaction());
        // Zero rows: the insert of 'x' was rolled back as well.
        QCOMPARE(base.FileTexts(QStringLiteral("select count(*) from Costeo")), QStringList{QStringLiteral("0")});
    }

    // A transaction the database rolls back itself (a trigger's raise(rollback)) is over on both drivers:
    // the statement's own error is the one raised, and the next transaction starts.
    void theDatabaseEndingTheTransactionEndsIt_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::newRow("sqlite") << false;
        QTest::newRow("odbc") << true;
    }
    void theDatabaseEndingTheTransactionEndsIt()
    {
        QFETCH(bool, odbc);
        if (SkipOdbc(odbc)) QSKIP("SQLite3 ODBC driver not registered");
        TestFolder folder;
        // raise(rollback) makes SQLite end the transaction itself, not the scope.
        TestDatabase base(folder, QString::fromLatin1(kSchema) +
                                      QStringLiteral(";create trigger t_falla before insert on Costeo "
                                                     "when new.Descripcion = 'no' begin select raise(rollback, "
                                                     "'rechazado'); end"));
        std::unique_ptr<Connection> c = base.Connect(odbc);
        QString seen;
        try {
            ScopedTransaction t(*c);
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('x')"));
            // The trigger refuses 'no' and takes 'x' with it; Commit is never reached.
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('no')"));
            t.Commit();
        } catch (const EDatabaseError& e) {
            seen = e.Message();
        }
        QVERIFY2(seen.contains(QStringLiteral("rechazado")), qPrintable(seen));
        QVERIFY(!c->InTransaction());
        QCOMPARE(base.FileTexts(QStringLiteral("select count(*) from Costeo")), QStringList{QStringLiteral("0")});
        {
            // This scope has to start a new transaction, which it can do only if the connection
            // knows the first one is over.
            ScopedTransaction t(*c);
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('y')"));
            t.Commit();
        }
        QVERIFY(!c->InTransaction());
        // One row: only 'y' from the second scope.
        QCOMPARE(base.FileTexts(QStringLiteral("select count(*) from Costeo")), QStringList{QStringLiteral("1")});
    }

    // A commit that fails leaves the transaction to be rolled back by the scope, not open behind it.
    void aFailedCommitIsRolledBack()
    {
        TestFolder folder;
        // A deferred foreign key is checked at commit, not at the insert.
        TestDatabase base(folder, QString::fromLatin1(kSchema) +
                                      QStringLiteral(";create table Hijo (id integer primary key, id_costeo int "
                                                     "references Costeo(id_costeo) deferrable initially deferred)"));
        std::unique_ptr<Connection> c = base.Connect(false);
        c->ExecSQL(QStringLiteral("pragma foreign_keys = on"));
        {
            ScopedTransaction t(*c);
            c->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('x')"));
            // No Costeo has id 99, so the check at commit fails.
            c->ExecSQL(QStringLiteral("insert into Hijo (id_costeo) values (99)"));  // checked at commit
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, t.Commit());
            QVERIFY(!t.Committed());
        }
        // The scope rolled back the failed transaction on leaving, so none is left open.
        QVERIFY(!c->InTransaction());
        QCOMPARE(base.FileTexts(QStringLiteral("select count(*) from Costeo")), QStringList{QStringLiteral("0")});
    }
};

QTEST_MAIN(TestScopedTransaction)
#include "tst_scopedtransaction.moc"
