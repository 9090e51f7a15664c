#pragma once
// A prepared insert of a fixed set of columns, run once per row with the values bound by position: for
// writers of many rows that need none of a dataset's row handling (copies), at the cost of the bind and run.
#include "platform/db/Dataset.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class Statement;

class Inserter {
public:
    // The insert into `dataset`'s table (open, so that its table is resolved) of `columns`, data fields of it,
    // in this order: the SQL the dataset's own post of those columns sends.
    Inserter(Dataset& dataset, std::vector<const Field*> columns);
    ~Inserter();
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // The value of column pos for the next row, of the type its field holds (a null binds NULL); bound
    // without conversion, so that a value read from a field of the same type goes as it is.
    void Bind(int pos, const QVariant& value);
    // Writes the row (raises EDatabaseError with the driver's text); returns the identity of the new row, or
    // 0 when the table's key is not an identity.
    qint64 Exec();

private:
    Dataset& FDataSet;
    std::vector<const Field*> FColumns;
    std::unique_ptr<Statement> FStatement;
};

}  // namespace db
