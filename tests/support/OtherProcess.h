#pragma once
// Another user on the same SQLite file: this test program started again as a child process, which opens a
// connection of its own, runs statements and says how long they took. A test program that uses it starts
// its main with `if (testsupport::IsOtherProcess()) return testsupport::RunOtherProcess(argc, argv);`.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace testsupport {

inline constexpr char kOtherProcessDb[] = "VRX_OTHER_PROCESS_DB";
inline constexpr char kOtherProcessSql[] = "VRX_OTHER_PROCESS_SQL";
inline constexpr char kOtherProcessOdbc[] = "VRX_OTHER_PROCESS_ODBC";

struct OtherProcessResult {
    bool Ok = false;  // every statement ran
    qint64 Ms = -1;   // how long they took inside the child (its start-up left out)
    QString Output;   // the error's text when one failed
};

inline bool IsOtherProcess()
{
    return qEnvironmentVariableIsSet(kOtherProcessDb);
}

// The child's side: one connection (native or ODBC), the statements one per line, each as a statement
// of its own ("sleep N" waits N ms; "hold SELECT" opens the select as a window's list and reads its first
// row only, leaving the rest pending until the child ends); after each it prints "done N". Then prints the milliseconds
// the statements took, or the error; exits 0 when every statement ran.
inline int RunOtherProcess(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        db::Connection c;
        c.SetSqlDialect(db::DialectKind::SQLite);
        c.SetDatabase(qEnvironmentVariable(kOtherProcessDb));
        const bool odbc = qEnvironmentVariable(kOtherProcessOdbc) == QStringLiteral("1");
        c.SetUseOdbc(odbc);
        if (odbc) c.SetOdbcDriver(QStringLiteral("SQLite3"));
        c.Open();
        QElapsedTimer t;
        t.start();
        int n = 0;
        std::vector<std::unique_ptr<db::Query>> held;
        for (const QString& sql : qEnvironmentVariable(kOtherProcessSql).split(u'\n', Qt::SkipEmptyParts)) {
            if (sql.startsWith(QStringLiteral("sleep "))) {
                QThread::msleep(sql.mid(6).toULong());
            } else if (sql.startsWith(QStringLiteral("hold "))) {
                held.push_back(std::make_unique<db::Query>(&c));
                held.back()->SetFetchBlockSize(1);
                held.back()->SetSQL(sql.mid(5));
                held.back()->Open();
            } else {
                c.ExecSQL(sql);
            }
            std::printf("done %d\n", ++n);
            std::fflush(stdout);
        }
        std::printf("%lld\n", static_cast<long long>(t.elapsed()));
        return 0;
    } catch (const rtl::Exception& e) {
        std::printf("%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}

// The parent's side, started without waiting: `statements` one per line, on `dbPath`.
inline std::unique_ptr<QProcess> StartOtherProcess(const QString& dbPath, const QString& statements, bool odbc = false)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOtherProcessDb), dbPath);
    env.insert(QString::fromLatin1(kOtherProcessSql), statements);
    env.insert(QString::fromLatin1(kOtherProcessOdbc), odbc ? QStringLiteral("1") : QStringLiteral("0"));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    child->start(QCoreApplication::applicationFilePath(), {});
    return child;
}

// Waits until the child has run its statement number n (from 1); false when it ended or failed first.
inline bool WaitUntilDone(QProcess& child, int n, int ms = 30000)
{
    const QByteArray mark = "done " + QByteArray::number(n) + '\n';
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (child.peek(1 << 20).contains(mark)) return true;
        if (child.state() == QProcess::NotRunning) return false;
        child.waitForReadyRead(50);
    }
    return false;
}

// Waits for the child's end and gives what it said.
inline OtherProcessResult FinishOtherProcess(QProcess& child)
{
    OtherProcessResult r;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        r.Output = QStringLiteral("the other process did not end");
        return r;
    }
    r.Output = QString::fromUtf8(child.readAll()).trimmed();
    r.Ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (r.Ok) r.Ms = r.Output.section(u'\n', -1).toLongLong();
    return r;
}

// Runs `statements` (one per line) in a child on `dbPath` and waits for it.
inline OtherProcessResult RunInOtherProcess(const QString& dbPath, const QString& statements, bool odbc = false)
{
    const std::unique_ptr<QProcess> child = StartOtherProcess(dbPath, statements, odbc);
    return FinishOtherProcess(*child);
}

}  // namespace testsupport
