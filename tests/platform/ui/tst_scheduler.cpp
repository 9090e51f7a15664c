// The scheduler over a real dataset: events read through the field mapping, boxes side by side where they
// overlap, the time range and the events selected with the mouse and the keyboard, double click and Enter
// reported to the window (or swallowed by it), built-in operations that can be turned off, the window's own
// pop-up menus, and the date navigator moving the day view. Also the spin box and track bar pair.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/SpinTrack.h"
#include "support/LocalZone.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

const char* kDdl = R"(
create table Eventos (id integer primary key autoincrement, Inicio datetime, Fin datetime, Titulo varchar(50),
  Lugar varchar(50), Tipo int, Opciones int);
insert into Eventos (Inicio, Fin, Titulo, Lugar, Tipo, Opciones) values
  ('2026-11-02T08:00:00.000', '2026-11-02T17:00:00.000', 'Armado', 'María', 0, 0),
  ('2026-11-02T09:00:00.000', '2026-11-02T11:30:00.000', 'Trazo', 'Ernesto', 0, 0),
  ('2026-11-02T13:00:00.000', '2026-11-02T14:00:00.000', 'Inspección', 'Roberto', 1, 2),
  ('2026-11-02T18:00:00.000', '2026-11-02T19:00:00.000', 'Limpieza', NULL, 0, 0),
  ('2026-11-01T22:00:00.000', '2026-11-02T01:00:00.000', 'Nocturno', NULL, 0, 0),
  ('2026-11-03T10:00:00.000', '2026-11-03T11:00:00.000', 'Otro día', NULL, 0, 0);
)";

struct Fixture {
    testsupport::TestFolder folder;
    testsupport::TestDatabase database{folder, QString::fromUtf8(kDdl)};
    std::unique_ptr<db::Connection> conn = database.Connect();
    db::Query eventos{conn.get()};
    db::DataSource dts{&eventos};
    QWidget window;
    Scheduler* sch = nullptr;
    SchedulerDBStorage storage;
    Fixture()
    {
        eventos.SetSQL(QStringLiteral("select * from Eventos order by id"));
        eventos.Open();
        storage.Fields = {QStringLiteral("id"),      QStringLiteral("Inicio"), QStringLiteral("Fin"),
                          QStringLiteral("Titulo"),  QStringLiteral("Lugar"),  QStringLiteral("Tipo"),
                          QStringLiteral("Opciones")};
        storage.SetDataSource(&dts);
        auto* lay = new QVBoxLayout(&window);
        sch = new Scheduler(&window);
        lay->addWidget(sch);
        sch->SetStorage(&storage);
        window.resize(900, 700);
        window.show();
        sch->GoToDate(QDate(2026, 11, 2));
    }
    ~Fixture() { storage.SetDataSource(nullptr); }
    SchedulerDayCanvas* Canvas() const { return sch->DayView(); }
    QPoint At(const QTime& t) const { return {Canvas()->width() - 10, Canvas()->YOf(t) + Canvas()->SlotHeight() / 2}; }
    QString Caption(const QVariant& id) const
    {
        const SchedulerEvent* e = storage.Find(id);
        return e ? e->Caption : QString();
    }
};

QDateTime T(int day, int h, int m = 0)
{
    return QDateTime(QDate(2026, 11, day), QTime(h, m));
}

// A click as a person makes it: press, a moment, release.
void Click(QWidget* w, const QPoint& p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::qWait(100);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

QStringList Captions(const SchedulerDayCanvas* c)
{
    QStringList r;
    for (const auto& b : c->Boxes()) r << b.Event.Caption;
    return r;
}

}  // namespace

class TestScheduler : public QObject {
    Q_OBJECT

private slots:
    // The mapping reads every part; a day's events include one that began the day before.
    void storageReadsTheMapping()
    {
        Fixture fx;
        QCOMPARE(fx.storage.Events().size(), 6);
        const SchedulerEvent* e = fx.storage.Find(3);
        QVERIFY(e);
        QCOMPARE(e->Start, T(2, 13));
        QCOMPARE(e->Finish, T(2, 14));
        QCOMPARE(e->Caption, QStringLiteral("Inspección"));
        QCOMPARE(e->Location, QStringLiteral("Roberto"));
        QCOMPARE(e->EventType, 1);
        QCOMPARE(e->Options, 2);
        QStringList day;
        for (const SchedulerEvent& ev : fx.storage.EventsOfDay(QDate(2026, 11, 2))) day << ev.Caption;
        QCOMPARE(day, (QStringList{"Nocturno", "Armado", "Trazo", "Inspección", "Limpieza"}));
        // a row posted elsewhere shows once the dataset tells; FullRefresh at once
        fx.conn->ExecSQL(QStringLiteral("delete from Eventos where id = 6"));
        fx.eventos.Refresh();
        fx.storage.FullRefresh();
        QVERIFY(!fx.storage.Find(6));
    }

    // A scheduler on a page not shown reads none of its dataset's rows, whatever happens to them; once its page
    // shows it reads them all, an event posted meanwhile on a later day among them, shown when that day is
    // chosen; shown, it reads again what changed elsewhere as soon as the dataset tells.
    void readsOnceShown()
    {
        testsupport::TestFolder folder;
        testsupport::TestDatabase database{folder, QString::fromUtf8(kDdl)};
        std::unique_ptr<db::Connection> conn = database.Connect();
        db::Query eventos{conn.get()};
        eventos.SetFetchBlockSize(2);
        eventos.SetSQL(QStringLiteral("select * from Eventos order by id"));
        eventos.Open();
        db::DataSource dts{&eventos};
        SchedulerDBStorage storage;
        storage.Fields = {QStringLiteral("id"),      QStringLiteral("Inicio"), QStringLiteral("Fin"),
                          QStringLiteral("Titulo"),  QStringLiteral("Lugar"),  QStringLiteral("Tipo"),
                          QStringLiteral("Opciones")};
        storage.SetDataSource(&dts);
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Avance"));
        auto* sch = new Scheduler;
        tabs.addTab(sch, QStringLiteral("Calendario"));
        sch->SetStorage(&storage);
        sch->GoToDate(QDate(2026, 11, 2));
        tabs.resize(900, 700);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        eventos.Append();
        eventos.FieldByName(QStringLiteral("Inicio")).SetValue(T(4, 10));
        eventos.FieldByName(QStringLiteral("Fin")).SetValue(T(4, 11));
        eventos.FieldByName(QStringLiteral("Titulo")).SetValue(QStringLiteral("Pintura"));
        eventos.Post();
        QTest::qWait(20);
        QVERIFY(!storage.IsRead());
        QVERIFY(!eventos.FetchedAll());

        Click(tabs.tabBar(), tabs.tabBar()->tabRect(1).center());
        QCOMPARE(tabs.currentIndex(), 1);
        QVERIFY(storage.IsRead());
        QVERIFY(eventos.FetchedAll());
        QCOMPARE(storage.Events().size(), 7);
        QCOMPARE(Captions(sch->DayView()), (QStringList{"Nocturno", "Armado", "Trazo", "Inspección", "Limpieza"}));
        Click(sch->Navigator(), sch->Navigator()->DayRect(QDate(2026, 11, 4)).center());
        QCOMPARE(sch->Date(), QDate(2026, 11, 4));
        QCOMPARE(Captions(sch->DayView()), QStringList{"Pintura"});

        conn->ExecSQL(QStringLiteral("update Eventos set Titulo = 'Pintura final' where Titulo = 'Pintura'"));
        eventos.Refresh();
        QTRY_COMPARE(Captions(sch->DayView()), QStringList{"Pintura final"});
        storage.SetDataSource(nullptr);
    }

    // Where the clock changes (Madrid: forward on 28 March, back on 31 October 2021, the hour from 2:00 coming
    // twice), each day holds the events that touch it, by start, the list in order of start across the change.
    void daysAcrossClockChanges()
    {
        testsupport::LocalZone madrid("Europe/Madrid");
        testsupport::TestFolder folder;
        testsupport::TestDatabase database{folder, QStringLiteral(R"(
create table Eventos (id integer primary key, Inicio datetime, Fin datetime, Titulo varchar(20));
insert into Eventos (Inicio, Fin, Titulo) values
  ('2021-10-31 22:00:00', '2021-11-01 00:00:00', 'D'), ('2021-10-31 02:15:00', '2021-10-31 03:15:00', 'B'),
  ('2021-06-15 10:00:00', '2021-06-15 11:00:00', 'H'), ('2021-10-30 23:00:00', '2021-10-31 02:30:00', 'A'),
  ('2021-11-01 00:00:00', '2021-11-01 00:00:00', 'E'), ('2021-03-28 03:00:00', '2021-03-28 04:00:00', 'G'),
  ('2021-10-31 01:00:00', '2021-10-31 01:45:00', 'C'), ('2021-01-10 10:00:00', null, 'I'),
  ('2021-03-27 23:30:00', '2021-03-28 03:30:00', 'F');
)")};
        std::unique_ptr<db::Connection> conn = database.Connect();
        db::Query eventos{conn.get()};
        eventos.SetSQL(QStringLiteral("select * from Eventos order by id"));
        eventos.Open();
        db::DataSource dts{&eventos};
        SchedulerDBStorage storage;
        storage.Fields = {QStringLiteral("id"),
                          QStringLiteral("Inicio"),
                          QStringLiteral("Fin"),
                          QStringLiteral("Titulo"),
                          {},
                          {},
                          {}};
        storage.SetDataSource(&dts);
        QStringList all;
        for (const SchedulerEvent& e : storage.Events()) all << e.Caption;
        QCOMPARE(all, (QStringList{"I", "F", "G", "H", "A", "C", "B", "D", "E"}));
        const struct {
            QDate day;
            QStringList events;
        } days[] = {{QDate(2021, 3, 27), {"F"}},  {QDate(2021, 3, 28), {"F", "G"}},
                    {QDate(2021, 10, 30), {"A"}}, {QDate(2021, 10, 31), {"A", "C", "B", "D"}},
                    {QDate(2021, 11, 1), {"E"}},  {QDate(2021, 1, 10), {"I"}},
                    {QDate(2021, 6, 15), {"H"}},  {QDate(2021, 6, 16), {}}};
        for (const auto& d : days) {
            QStringList got;
            for (const SchedulerEvent& e : storage.EventsOfDay(d.day)) got << e.Caption;
            QVERIFY2(got == d.events, qPrintable(d.day.toString(Qt::ISODate) + u' ' + got.join(u',')));
        }
        storage.SetDataSource(nullptr);
    }

    // Overlapping events share the width: the day-long one and each of the two inside it take half; the
    // evening one, apart from all, the whole width.
    void overlappingEventsSideBySide()
    {
        Fixture fx;
        QMap<QString, QRect> r;
        for (const auto& b : fx.Canvas()->Boxes()) r.insert(b.Event.Caption, b.Rect);
        QCOMPARE(r.size(), 5);
        const QRect armado = r.value("Armado"), trazo = r.value("Trazo"), insp = r.value("Inspección"),
                    limpieza = r.value("Limpieza"), nocturno = r.value("Nocturno");
        QVERIFY(!armado.intersects(trazo));
        QVERIFY(!armado.intersects(insp));
        QCOMPARE(trazo.left(), insp.left());
        QVERIFY(trazo.left() > armado.right());
        QVERIFY(qAbs(armado.width() - trazo.width()) <= 2);
        QVERIFY(limpieza.width() > 2 * armado.width() - 10);
        // heights follow the hours; the night event is cut at midnight
        QCOMPARE(trazo.top(), fx.Canvas()->YOf(QTime(9, 0)) + 1);
        QCOMPARE(trazo.height(), fx.Canvas()->YOf(QTime(11, 30)) - fx.Canvas()->YOf(QTime(9, 0)) - 2);
        QCOMPARE(nocturno.top(), 1);
        QVERIFY(!nocturno.intersects(armado));
        QVERIFY(fx.window.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/scheduler_day.png")));
    }

    // Mouse: a press selects a slot, a drag or a Shift+click extends it; a click on an event selects it and
    // clears nothing else, Ctrl+click adds. Keyboard: arrows move the slot, Shift+arrows extend it.
    void selectionByMouseAndKeys()
    {
        Fixture fx;
        SchedulerDayCanvas* c = fx.Canvas();
        QTest::mouseClick(c, Qt::LeftButton, {}, fx.At(QTime(20, 0)));
        QCOMPARE(fx.sch->SelStart(), T(2, 20));
        QCOMPARE(fx.sch->SelFinish(), T(2, 20, 30));
        QTest::mouseClick(c, Qt::LeftButton, Qt::ShiftModifier, fx.At(QTime(21, 30)));
        QCOMPARE(fx.sch->SelStart(), T(2, 20));
        QCOMPARE(fx.sch->SelFinish(), T(2, 22));
        QTest::mousePress(c, Qt::LeftButton, {}, fx.At(QTime(6, 0)));
        QTest::mouseMove(c, fx.At(QTime(7, 0)));
        QTest::mouseRelease(c, Qt::LeftButton, {}, fx.At(QTime(7, 0)));
        QCOMPARE(fx.sch->SelStart(), T(2, 6));
        QCOMPARE(fx.sch->SelFinish(), T(2, 7, 30));
        QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(fx.sch->SelStart(), T(2, 7, 30));
        QCOMPARE(fx.sch->SelFinish(), T(2, 8));
        QTest::keyClick(c, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(c, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(fx.sch->SelStart(), T(2, 7, 30));
        QCOMPARE(fx.sch->SelFinish(), T(2, 9));
        QTest::keyClick(c, Qt::Key_Up);
        QCOMPARE(fx.sch->SelStart(), T(2, 7));

        QTest::mouseClick(c, Qt::LeftButton, {}, c->EventRect(2).center());
        QCOMPARE(fx.sch->SelectedEventIDs(), QList<QVariant>{2});
        QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, c->EventRect(3).center());
        QCOMPARE(fx.sch->SelectedEventCount(), 2);
        QTest::mouseClick(c, Qt::LeftButton, {}, fx.At(QTime(22, 0)));
        QCOMPARE(fx.sch->SelectedEventCount(), 0);
    }

    // Esc in the day view, with a range or an event selected, reaches the window: a dialog closes.
    void escapeReachesTheWindow()
    {
        Fixture fx;
        QDialog dialog;
        auto* lay = new QVBoxLayout(&dialog);
        fx.sch->setParent(&dialog);
        lay->addWidget(fx.sch);
        dialog.show();
        SchedulerDayCanvas* c = fx.Canvas();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->EventRect(2).center());
        QCOMPARE(fx.sch->SelectedEventCount(), 1);
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Double click and Enter reach the window's handlers; a handler that swallows Enter stops the built-in
    // operation, one that does not leaves it to run.
    void windowHandlersFirst_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("swallow");
        QTest::addColumn<int>("events");  // after
        QTest::newRow("double click") << false << false << 6;
        QTest::newRow("Enter swallowed") << true << true << 6;
        QTest::newRow("Enter left to the scheduler") << true << false << 7;
    }
    void windowHandlersFirst()
    {
        QFETCH(bool, enter);
        QFETCH(bool, swallow);
        QFETCH(int, events);
        Fixture fx;
        int dbl = 0;
        QList<int> keys;
        QDateTime seen;
        fx.sch->OnDblClick = [&] {
            ++dbl;
            seen = fx.sch->SelStart();
        };
        fx.sch->OnKeyPress = [&](int& key) {
            keys << key;
            if (swallow) key = 0;
        };
        SchedulerDayCanvas* c = fx.Canvas();
        QTest::mouseClick(c, Qt::LeftButton, {}, fx.At(QTime(20, 0)));
        if (enter)
            QTest::keyClick(c, Qt::Key_Return);
        else
            QTest::mouseDClick(c, Qt::LeftButton, {}, fx.At(QTime(20, 0)));
        QCOMPARE(dbl, enter ? 0 : 1);
        QCOMPARE(keys, enter ? QList<int>{13} : QList<int>{});
        if (!enter) QCOMPARE(seen, T(2, 20));
        QCOMPARE(fx.storage.Events().size(), events);
    }

    // Built-in operations: on, the Delete key removes the selected event and Enter on a free range adds
    // one; off, neither does anything.
    void builtInOperationsCanBeTurnedOff_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void builtInOperationsCanBeTurnedOff()
    {
        QFETCH(bool, on);
        Fixture fx;
        if (!on) fx.sch->Operations = {false, false, false, false, false};
        SchedulerDayCanvas* c = fx.Canvas();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->EventRect(4).center());
        QTest::keyClick(c, Qt::Key_Delete);
        QCOMPARE(fx.storage.Find(4) != nullptr, !on);
        QTest::mouseClick(c, Qt::LeftButton, {}, fx.At(QTime(21, 0)));
        QTest::keyClick(c, Qt::Key_Return);
        int added = 0;
        for (const SchedulerEvent& e : fx.storage.Events()) added += e.Start == T(2, 21) ? 1 : 0;
        QCOMPARE(added, on ? 1 : 0);
        QCOMPARE(fx.eventos.RecordCount(), 6);  // on: one removed, one added
    }

    // The window's menu replaces the built-in one for events and for empty cells; a right click on an
    // event selects it first.
    void popupMenusReplaced()
    {
        Fixture fx;
        QMenu own;
        own.addAction(QStringLiteral("Agregar"));
        SchedulerDayCanvas* c = fx.Canvas();
        fx.sch->SetEventPopupMenu(&own);
        fx.sch->SetCellPopupMenu(&own);
        const QPoint p = c->EventRect(3).center();
        QTest::mouseClick(c, Qt::RightButton, {}, p);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, c->mapToGlobal(p));
        QApplication::sendEvent(c, &ev);
        QVERIFY(own.isVisible());
        QVERIFY(!fx.sch->BuiltInMenu()->isVisible());
        QCOMPARE(fx.sch->SelectedEventIDs(), QList<QVariant>{3});
        own.hide();
        fx.sch->SetCellPopupMenu(nullptr);
        const QPoint free = fx.At(QTime(22, 0));
        QContextMenuEvent ev2(QContextMenuEvent::Mouse, free, c->mapToGlobal(free));
        QApplication::sendEvent(c, &ev2);
        QVERIFY(fx.sch->BuiltInMenu()->isVisible());
        fx.sch->BuiltInMenu()->hide();
    }

    // A click on a day of the navigator moves the day view there; the arrows page the months; holidays and
    // Sundays are told apart from working days.
    void navigatorMovesTheDay()
    {
        Fixture fx;
        DateNavigator* nav = fx.sch->Navigator();
        QCOMPARE(nav->RowCount(), 4);
        QCOMPARE(nav->FirstMonth(), QDate(2026, 11, 1));
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->DayRect(QDate(2026, 11, 3)).center());
        QCOMPARE(fx.sch->Date(), QDate(2026, 11, 3));
        QStringList day;
        for (const auto& b : fx.Canvas()->Boxes()) day << b.Event.Caption;
        QCOMPARE(day, QStringList{"Otro día"});
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->DayRect(QDate(2027, 2, 1)).center());
        QCOMPARE(fx.sch->Date(), QDate(2027, 2, 1));
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->NextButtonRect().center());
        QCOMPARE(nav->FirstMonth(), QDate(2026, 12, 1));
        QVERIFY(!nav->DayRect(QDate(2026, 11, 30)).isValid());
        // a date outside the months shown brings its month to the top
        fx.sch->GoToDate(QDate(2027, 8, 15));
        QCOMPARE(nav->FirstMonth(), QDate(2027, 8, 1));
        // holidays come from their rule for whatever year is shown, each year asked once
        QList<int> asked;
        nav->SetHolidayRule([&asked](int year) {
            asked << year;
            return QSet<QDate>{QDate(year, 9, 16)};
        });
        QVERIFY(nav->IsHoliday(QDate(2027, 9, 16)));
        QVERIFY(!nav->IsHoliday(QDate(2027, 9, 15)));
        QVERIFY(nav->IsHoliday(QDate(2090, 9, 16)));
        QVERIFY(nav->IsHoliday(QDate(1990, 9, 16)));
        fx.window.grab();
        QVERIFY(nav->IsHoliday(QDate(2027, 9, 16)));
        QCOMPARE(asked, (QList<int>{2027, 2090, 1990}));
        QVERIFY(DateNavigator::IsWorkDay(QDate(2027, 8, 14)));   // a Saturday
        QVERIFY(!DateNavigator::IsWorkDay(QDate(2027, 8, 15)));  // a Sunday
        // a selected event that is gone is no longer selected
        fx.sch->GoToDate(QDate(2026, 11, 2));
        fx.sch->SelectEvent(5);
        fx.conn->ExecSQL(QStringLiteral("delete from Eventos where id = 5"));
        fx.eventos.Refresh();
        QTRY_COMPARE(fx.sch->SelectedEventCount(), 0);
    }

    // The spin box keeps a value set in code below its minimum (nothing chosen yet) while the arrows keep
    // to the limits; both controls report changes made in code, and a handler set to null stays quiet.
    void spinAndTrackBar()
    {
        SpinEdit spe;
        TrackBar tbr;
        int changes = 0, values = 0, moves = 0;
        spe.OnChange = [&] { ++changes; };
        spe.OnEditValueChanged = [&] { ++values; };
        tbr.OnChange = [&] { ++moves; };
        spe.SetValue(0);
        spe.SetMinValue(1);
        spe.SetMaxValue(60);
        QCOMPARE(spe.Value(), 0);
        QTest::keyClick(&spe, Qt::Key_Up);
        QCOMPARE(spe.Value(), 1);
        QTest::keyClick(&spe, Qt::Key_Down);
        QCOMPARE(spe.Value(), 1);
        spe.SetValue(60);
        QTest::keyClick(&spe, Qt::Key_Up);
        QCOMPARE(spe.Value(), 60);
        QCOMPARE(values, 2);
        QVERIFY(changes >= 2);
        tbr.SetMax(100);
        tbr.SetPageSize(5);
        tbr.SetPosition(30);
        QTest::keyClick(&tbr, Qt::Key_PageUp);
        QCOMPARE(tbr.Position(), 35);
        QCOMPARE(moves, 2);
        spe.OnEditValueChanged = nullptr;
        spe.SetValue(10);
        QCOMPARE(values, 2);
    }
};

QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
