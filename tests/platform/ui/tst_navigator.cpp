// The navigator's counter as the user reads it ("[RecordIndex] de [RecordCount]" in its label): the rows of
// the level it shows, whatever was done before — moving between master rows, adding, posting, deleting or
// cancelling detail rows, in a nested detail level and on a dataset linked to its master by range — and a
// detail level's count read without reading the rows of the other master rows.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDetail.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "support/GridWindow.h"

#include <sqlite3.h>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace ui;

namespace {

// Three lines: the first with three sub-items, the second with one, the third with none; and a sub-item
// of no line.
const char* kDdl = R"(
create table Lineas (id_linea integer primary key autoincrement, Notas varchar(50));
create table Sub (id_sub integer primary key autoincrement, id_linea bigint, Texto text);
create index IX_Sub_id_linea on Sub (id_linea);
insert into Lineas (Notas) values ('uno'), ('dos'), ('tres');
insert into Sub (id_linea, Texto) values (1, 'a de uno'), (2, 'a de dos'), (1, 'b de uno'), (9, 'de ninguna'),
  (1, 'c de uno');
)";

// The statements SQLite runs on a connection, as sent, while it lives.
struct StatementLog {
    explicit StatementLog(db::Connection* conn) : handle(static_cast<sqlite3*>(conn->SqliteHandle()))
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementLog::Trace, &sent);
    }
    ~StatementLog() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    static int Trace(unsigned, void* ctx, void* st, void*)
    {
        static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st))));
        return 0;
    }
    sqlite3* handle;
    QStringList sent;
};

struct Fixture : testsupport::GridDatabase {
    StatementLog log{conn.get()};  // before the datasets: every statement they run is in it
    testsupport::OpenQuery lineas{conn.get(), QStringLiteral("select * from Lineas order by id_linea")};
    db::Query subs{conn.get()};
    db::DataSource dtsSubs{&subs};
    QWidget window;
    DBTableView* view = testsupport::AddGrid(window);
    GridDetailLevel* level = nullptr;
    explicit Fixture(int bloque = 50) : GridDatabase(kDdl)
    {
        // the whole table, as the module's sub-item datasets are, with its fields declared as theirs are
        subs.SetSQL(QStringLiteral("select * from Sub order by id_sub"));
        subs.AddField(QStringLiteral("id_sub"), db::FieldType::LargeInt);
        subs.AddField(QStringLiteral("id_linea"), db::FieldType::LargeInt);
        subs.AddField(QStringLiteral("Texto"), db::FieldType::WideMemo);
        subs.SetFetchBlockSize(bloque);
        subs.Open();
        view->SetDataSource(&lineas.source);
        view->AddColumn(QStringLiteral("id_linea")).Visible = false;
        view->AddColumn(QStringLiteral("Notas"), QStringLiteral("Notas"));
        view->SetNewItemRowVisible(true);
        level = new GridDetailLevel(view);
        DBTableView* s = level->View();
        s->AddColumn(QStringLiteral("Texto"), QStringLiteral("Texto"));
        s->SetDataSource(&dtsSubs);
        s->SetNavigatorVisible(true);
        s->Navigator()->SetVisibleButtons({nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
        level->SetKeys(QStringLiteral("id_linea"), QStringLiteral("id_linea"));
        testsupport::ShowGridWindow(window, 560, 380);
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    DBNavigator* Nav() const { return level->View()->Navigator(); }
    // What the user reads in the counter.
    QString Counter() const
    {
        settle();
        return Nav()->findChild<QLabel*>()->text();
    }
    int ShownRows() const
    {
        DatasetModel* m = level->View()->Model();
        int n = 0;
        for (int r = 0; r < m->rowCount(); ++r)
            if (!m->IsNewItemRow(r)) ++n;
        return n;
    }
    void Open(int row)
    {
        QHeaderView* h = view->Table()->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, level->ExpanderRect(row).center());
        settle();
    }
    void Click(int button)
    {
        QToolButton* b = Nav()->ButtonWidget(button);
        QTest::mousePress(b, Qt::LeftButton);
        QTest::qWait(100);
        QTest::mouseRelease(b, Qt::LeftButton);
        settle();
    }
    void TypeInCurrent(const QString& text)
    {
        QTableView* st = level->View()->Table();
        st->setFocus();
        st->setCurrentIndex(level->View()->Model()->index(subs.RecNo() - 1, 0));
        QTest::keyClick(st, Qt::Key_F2);
        QWidget* editor = st->indexWidget(st->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
};

}  // namespace

class TestNavigator : public testsupport::GridTestCase {
    Q_OBJECT

private slots:
    void init() { FBoxes.Clear(); }

    // After each way of reaching the rows, the counter counts the rows the open line shows.
    void detailCounterCountsTheRowsShown_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("counter");
        QTest::newRow("first line open") << "open0" << 50 << "1 de 3";
        QTest::newRow("another line, then back") << "open1 open0" << 50 << "1 de 3";
        QTest::newRow("a line of one row") << "open0 open1" << 50 << "1 de 1";
        QTest::newRow("a line of none") << "open2" << 50 << "0 de 0";
        QTest::newRow("down the rows") << "open0 down down" << 50 << "3 de 3";
        QTest::newRow("added and posted") << "open0 insert type post" << 50 << "1 de 4";
        QTest::newRow("added, posted, another line and back") << "open0 insert type post open1 open0" << 50 << "1 de 4";
        QTest::newRow("added and cancelled") << "open0 insert cancel" << 50 << "1 de 3";
        QTest::newRow("added untouched, another line, back") << "open0 insert open1 open0" << 50 << "1 de 3";
        QTest::newRow("deleted") << "open0 delete" << 50 << "1 de 2";
        QTest::newRow("deleted, another line and back") << "open0 delete open1 open0" << 50 << "1 de 2";
        // rows read one at a time: the count is never the rows read so far
        QTest::newRow("one row a block") << "open0" << 1 << "1 de 3";
        QTest::newRow("one row a block, another line and back") << "open1 open0" << 1 << "1 de 3";
        QTest::newRow("one row a block, added and posted") << "open0 insert type post" << 1 << "1 de 4";
        QTest::newRow("one row a block, deleted") << "open0 delete" << 1 << "1 de 2";
        QTest::newRow("one row a block, added and cancelled") << "open0 insert cancel" << 1 << "1 de 3";
    }
    void detailCounterCountsTheRowsShown()
    {
        QFETCH(QString, steps);
        QFETCH(int, block);
        QFETCH(QString, counter);
        Fixture fx(block);
        for (const QString& s : steps.split(u' ')) {
            if (s.startsWith(QLatin1String("open")))
                fx.Open(s.mid(4).toInt());
            else if (s == QLatin1String("down")) {
                QTableView* st = fx.level->View()->Table();
                st->setFocus();
                if (!st->currentIndex().isValid()) st->setCurrentIndex(fx.level->View()->Model()->index(0, 0));
                QTest::keyClick(st, Qt::Key_Down);
                Fixture::settle();
            } else if (s == QLatin1String("insert"))
                fx.Click(nbInsert);
            else if (s == QLatin1String("type"))
                fx.TypeInCurrent(QStringLiteral("nueva"));
            else if (s == QLatin1String("post"))
                fx.Click(nbPost);
            else if (s == QLatin1String("cancel"))
                fx.Click(nbCancel);
            else if (s == QLatin1String("delete"))
                fx.Click(nbDelete);
        }
        QCOMPARE(FBoxes.Records().size(), 0);
        const QString shown = fx.Counter();
        // the index is where the dataset stands; the count is the rows the view shows
        QCOMPARE(shown.section(u' ', 2), counter.section(u' ', 2));
        QCOMPARE(shown.section(u' ', 2).toInt(), fx.ShownRows());
        QCOMPARE(shown.section(u' ', 0, 0).toInt(), fx.subs.RecNo());
    }

    // The open line's rows are the only ones read, for its rows and its count, one block or more; once the
    // level goes, the dataset holds its whole select again, as its other users know it.
    void detailCountReadsOnlyItsOwnRows_data()
    {
        QTest::addColumn<int>("block");
        QTest::newRow("one block") << 50;
        QTest::newRow("one row a block") << 1;
    }
    void detailCountReadsOnlyItsOwnRows()
    {
        QFETCH(int, block);
        auto fx = std::make_unique<Fixture>(block);
        fx->Open(0);
        QCOMPARE(fx->Counter(), QStringLiteral("1 de 3"));
        QVERIFY(fx->subs.HeldRowCount() <= 3);
        // the table's rows were never counted: every count is of one line's
        const QStringList counts = fx->log.sent.filter(QStringLiteral("count(*)"));
        for (const QString& c : counts) QVERIFY2(c.contains(QStringLiteral(" is ?")), qPrintable(c));
        fx->Open(1);
        QCOMPARE(fx->Counter(), QStringLiteral("1 de 1"));
        QVERIFY(fx->subs.HeldRowCount() <= 1);
        db::Query& subs = fx->subs;
        delete fx->level;
        fx->level = nullptr;
        QCOMPARE(subs.RecordCount(), 5);
        QCOMPARE(subs.FieldByName(QStringLiteral("Texto")).AsString(), QStringLiteral("a de uno"));
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
