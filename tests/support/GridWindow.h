#pragma once
// What the grid suites share: a database of the test's own made from a script, a window holding one grid,
// and message boxes answered by a script. Header only: it needs the platform's ui.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MessageBox.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace testsupport {

// The database and its connection; a suite's fixture derives from it and declares its datasets after it,
// and its window after those, so that the grids go first.
struct GridDatabase {
    explicit GridDatabase(const char* ddl) : database(folder, QString::fromUtf8(ddl)), conn(database.Connect()) {}

    // Rows of a table as the file has them, past every dataset.
    int DbCount(const QString& table, const QString& where = QString()) const
    {
        QSqlQuery q(conn->SqlDatabase());
        q.exec(QStringLiteral("select count(*) from ") + table +
               (where.isEmpty() ? QString() : QStringLiteral(" where ") + where));
        q.next();
        return q.value(0).toInt();
    }

    TestFolder folder;
    TestDatabase database;
    std::unique_ptr<db::Connection> conn;
};

// A query open on a select, with the data source grids are bound to.
struct OpenQuery : db::Query {
    OpenQuery(db::Connection* connection, const QString& sql) : db::Query(connection)
    {
        SetSQL(sql);
        Open();
    }
    db::DataSource source{this};
};

// A grid filling `window`.
inline ui::DBTableView* AddGrid(QWidget& window)
{
    auto* lay = new QVBoxLayout(&window);
    auto* view = new ui::DBTableView(&window);
    lay->addWidget(view);
    return view;
}

// Shows the window at that size and waits until it is the active one.
inline void ShowGridWindow(QWidget& window, int width, int height)
{
    window.resize(width, height);
    window.show();
    (void)QTest::qWaitForWindowActive(&window);
}

// Base of the grid suites: every box of the suite is answered by FBoxes (a suite's init() clears it).
class GridTestCase : public QObject {
protected:
    GridTestCase() : FScope(&FBoxes) {}

    ui::ScriptedMessageBoxService FBoxes;

private:
    ui::ScopedMessageBoxService FScope;  // after the service it points at
};

}  // namespace testsupport
