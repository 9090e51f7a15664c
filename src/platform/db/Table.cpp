/*
 * Builds the select over the whole table from its name, quoted by the connection when there is
 * one, and closes the dataset when the name changes. FindKey locates by the index field names or,
 * when there are none, by the key field.
 */
#include "platform/db/Table.h"

namespace db {

void Table::SetTableName(const QString& name)
{
    if (name == FTableName) return;
    Close();
    FTableName = name;
}

QString Table::SelectSQL() const
{
    // Without a table name the select is empty.
    if (FTableName.isEmpty()) return {};
    const Connection* c = GetConnection();
    return QStringLiteral("select * from ") + (c ? c->QuoteIdentifier(FTableName) : FTableName);
}

bool Table::FindKey(const QVariantList& values)
{
    const QString fields = IndexFieldNames().isEmpty() ? KeyFieldName() : IndexFieldNames();
    // With neither index fields nor a key field, there is nothing to locate by.
    if (fields.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No index fields to find a key"));
    return Locate(fields, values);
}

}  // namespace db
