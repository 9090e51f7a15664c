#pragma once
// A dataset over a whole table.
#include "platform/db/Dataset.h"

#include <QString>
#include <QVariant>

namespace db {

// A table by name.
class Table : public Dataset {
public:
    explicit Table(Connection* connection = nullptr) : Dataset(connection) {}
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& name);
    // Locates by the fields of IndexFieldNames (else the key field).
    bool FindKey(const QVariantList& values);

protected:
    QString SelectSQL() const override;

private:
    QString FTableName;
};

}  // namespace db
