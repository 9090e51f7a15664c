#include "platform/db/Inserter.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

namespace db {

Inserter::Inserter(Dataset& dataset, std::vector<const Field*> columns)
    : FDataSet(dataset), FColumns(std::move(columns))
{
    const QString sql = dataset.InsertSQL(FColumns);  // raises without a connection or a table
    FStatement = dataset.GetConnection()->TakeStatement(sql);
}

Inserter::~Inserter()
{
    if (FStatement) FDataSet.GetConnection()->ReleaseStatement(std::move(FStatement));
}

void Inserter::Bind(int pos, const QVariant& value)
{
    FStatement->Bind(pos, value, FColumns[size_t(pos)]->DataType());
}

qint64 Inserter::Exec()
{
    // SQL Server: the readers' pending rows first, as before any post
    FDataSet.GetConnection()->BeforeStatement();
    FStatement->Exec();
    return FDataSet.KeyIsIdentity() ? FStatement->LastIdentity().toLongLong() : 0;
}

}  // namespace db
