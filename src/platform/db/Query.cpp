/*
 * Changing the SQL closes the dataset and rebuilds its parameters. ExecSQL prepares the
 * connection's rewritten text into a QSqlQuery, which is kept for later runs while the text is
 * unchanged. It binds each placeholder from the parameter of the same name and runs the statement,
 * retrying once after a stale read.
 */
#include "platform/db/Query.h"

#include "platform/db/Statement.h"

#include <QSqlQuery>

namespace db {

Query::Query(Connection* connection) : Dataset(connection)
{
}

Query::~Query() = default;

void Query::SetSQL(const QString& sql)
{
    if (sql == FSQL) return;
    Close();
    FSQL = sql;
    FParams.Rebuild(Dialect::ParamNames(sql));
    // The kept query belongs to the old text, so the next ExecSQL prepares again.
    FExec.reset();
}

void Query::ConnectionClosing()
{
    // The kept query was made on this connection's database, so it is dropped before the base
    // class handles the closing.
    FExec.reset();
    Dataset::ConnectionClosing();
}

int Query::ExecSQL()
{
    Connection* c = GetConnection();
    if (!c) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    c->CheckConnected();
    if (!FExec || FExecText != FSQL) {
        FExec.reset();
        const QString text = Dialect::ExtractParams(c->RewriteSQL(FSQL), FExecNames);
        auto q = std::make_unique<QSqlQuery>(c->SqlDatabase());
        c->Prepare(*q, text);
        FExec = std::move(q);
        FExecText = FSQL;
    }
    // FExecNames holds the placeholder names in text order, so a name used twice is bound at each
    // of its positions.
    for (int i = 0; i < FExecNames.size(); ++i) {
        Param& p = FParams.ParamByName(FExecNames[i]);
        FExec->bindValue(i, DriverValue(*c, p.Value(), p.DataType()));
    }
    c->BeforeStatement();
    try {
        c->Exec(*FExec, FSQL);
    } catch (const EDatabaseError& e) {
        // Only an error the connection takes for a stale read gets a second try. Any other error,
        // and a failure of the retry, propagates.
        if (!c->RetryAfterStaleRead(e.Message())) throw;
        c->Exec(*FExec, FSQL);
    }
    FRowsAffected = FExec->numRowsAffected();
    FExec->finish();
    return FRowsAffected;
}

}  // namespace db
