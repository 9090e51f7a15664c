#pragma once
// A settings table in a database of the test's own: the file, a connection and a table over "config", with
// the folder where "config.ini" goes for the settings kept there.
#include "platform/db/Dataset.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <memory>

namespace testsupport {

struct ConfigTable {
    // `ddl` as TestDatabase takes it: none runs the project schema.
    explicit ConfigTable(const QString& ddl = QString())
        : database(folder, ddl), conn(database.Connect()), table(conn.get())
    {
        table.SetTableName(QStringLiteral("config"));
    }
    QString IniPath() const { return folder.File(QStringLiteral("config.ini")); }

    TestFolder folder;
    TestDatabase database;
    std::unique_ptr<db::Connection> conn;
    db::Table table;
};

}  // namespace testsupport
