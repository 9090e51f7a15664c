// Data-aware controls in a real window: typing edits the dataset, the controls follow it, nullable dates and
// money, the lookup box moving its list first, the exception guard, and modal windows with their buttons.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageBox.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ui;

namespace {

struct Fixture {
    db::MemTable rows;
    db::DataSource src{&rows};
    db::MemTable list;
    db::DataSource listSrc{&list};
    Fixture()
    {
        rows.SetName(QStringLiteral("rows"));
        rows.AddField(QStringLiteral("Descripcion"), db::FieldType::String, 10);
        rows.AddField(QStringLiteral("Fecha"), db::FieldType::DateTime);
        rows.AddField(QStringLiteral("Total"), db::FieldType::Currency);
        rows.AddField(QStringLiteral("id_cliente"), db::FieldType::LargeInt);
        rows.AddField(QStringLiteral("Activo"), db::FieldType::Boolean);
        rows.AddField(QStringLiteral("Notas"), db::FieldType::Memo);
        rows.AddField(QStringLiteral("Avance"), db::FieldType::Float);
        rows.Open();
        for (const char* d : {"uno", "dos"}) {
            rows.Append();
            rows.FieldByName(QStringLiteral("Descripcion")).SetAsString(QString::fromLatin1(d));
            rows.Post();
        }
        rows.First();
        list.AddField(QStringLiteral("id_cliente"), db::FieldType::LargeInt);
        list.AddField(QStringLiteral("razon_social"), db::FieldType::String, 50);
        list.Open();
        const QList<QPair<int, QString>> clients = {
            {10, QStringLiteral("Aceros")}, {20, QStringLiteral("Bombas")}, {30, QStringLiteral("Cables")}};
        for (const auto& [id, name] : clients) {
            list.Append();
            list.FieldByName(QStringLiteral("id_cliente")).SetAsLargeInt(id);
            list.FieldByName(QStringLiteral("razon_social")).SetAsString(name);
            list.Post();
        }
        list.First();
    }
    db::Field& F(const char* n) { return rows.FieldByName(QString::fromLatin1(n)); }
};

// A shown, active window holding one control.
template <typename Control>
struct Host {
    QWidget window;
    Control* control;
    QLineEdit* other;
    Host()
    {
        auto* lay = new QVBoxLayout(&window);
        control = new Control(&window);
        other = new QLineEdit(&window);
        lay->addWidget(control);
        lay->addWidget(other);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        control->setFocus();
    }
};

// A list of 2,000 rows in an SQLite table, read as a query reads it: id 1 to 2,000, "Fila 0001" on, the last
// one "Zeta".
struct LongList {
    testsupport::TestFolder folder;
    testsupport::TestDatabase db{folder, QStringLiteral("create table L (id integer primary key, nombre varchar(20))")};
    std::unique_ptr<db::Connection> conn;
    db::Query list;
    db::DataSource src{&list};
    LongList()
    {
        db.Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
            "insert into L select i, case when i = 2000 then 'Zeta' else printf('Fila %04d', i) end from n"));
        conn = db.Connect();
        list.SetConnection(conn.get());
        list.SetSQL(QStringLiteral("select id, nombre from L order by id"));
        list.Open();
    }
};

QString TextProperty(QObject* o)
{
    return o->property("text").toString();
}

}  // namespace

class TestDataControls : public QObject {
    Q_OBJECT

private slots:
    void typingEditsTheDatasetAndTheControlFollowsIt()
    {
        Fixture fx;
        Host<DBEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Descripcion"));
        QCOMPARE(h.control->text(), QStringLiteral("uno"));
        QCOMPARE(h.control->maxLength(), 10);  // the field's width

        h.control->selectAll();
        QTest::keyClicks(h.control, QStringLiteral("tres"));
        QCOMPARE(fx.rows.State(), db::DataSetState::Edit);
        QCOMPARE(fx.F("Descripcion").AsString(), QStringLiteral("tres"));
        QCOMPARE(TextProperty(h.control), QStringLiteral("tres"));
        QCOMPARE(h.control->cursorPosition(), 4);  // the echo does not reset the caret

        fx.rows.Next();  // posts, moves
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QCOMPARE(h.control->text(), QStringLiteral("dos"));
        fx.rows.Edit();
        fx.F("Descripcion").SetAsString(QStringLiteral("cambio"));  // a rule writing the field
        QCOMPARE(h.control->text(), QStringLiteral("cambio"));
        fx.rows.Cancel();
        QCOMPARE(h.control->text(), QStringLiteral("dos"));
        fx.rows.First();
        QCOMPARE(h.control->text(), QStringLiteral("tres"));

        // without AutoEdit, typing does not edit and the box stays read-only
        fx.src.SetAutoEdit(false);
        h.control->SetDataField(QStringLiteral("Descripcion"));
        QVERIFY(h.control->isReadOnly());
        QTest::keyClicks(h.control, QStringLiteral("x"));
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QCOMPARE(fx.F("Descripcion").AsString(), QStringLiteral("tres"));

        fx.rows.Close();
        QCOMPARE(h.control->text(), QString());
    }

    void memoTextAndLabel()
    {
        Fixture fx;
        Host<DBMemo> h;
        h.control->Bind(&fx.src, QStringLiteral("Notas"));
        QTest::keyClicks(h.control, QStringLiteral("linea"));
        QCOMPARE(fx.F("Notas").AsString(), QStringLiteral("linea"));
        QCOMPARE(TextProperty(h.control), QStringLiteral("linea"));
        DBText label;
        label.Bind(&fx.src, QStringLiteral("Descripcion"));
        QCOMPARE(TextProperty(&label), QStringLiteral("uno"));
        fx.rows.Next();
        QCOMPARE(label.text(), QStringLiteral("dos"));
        QCOMPARE(TextProperty(h.control), QString());
    }

    // A bound label reads money as money (as the grids and money boxes do); a format of the field's own wins,
    // and an empty value stays empty.
    void labelShowsMoney_data()
    {
        QTest::addColumn<QString>("stored");  // empty: null
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four decimals") << QStringLiteral("128520.8475") << QString() << QStringLiteral("$128,520.85");
        QTest::newRow("one decimal") << QStringLiteral("108234.5") << QString() << QStringLiteral("$108,234.50");
        QTest::newRow("zero") << QStringLiteral("0") << QString() << QStringLiteral("$0.00");
        QTest::newRow("negative") << QStringLiteral("-2500.75") << QString() << QStringLiteral("-$2,500.75");
        QTest::newRow("null") << QString() << QString() << QString();
        QTest::newRow("field's format") << QStringLiteral("2500.75") << QStringLiteral("0.0")
                                        << QStringLiteral("2500.8");
    }
    void labelShowsMoney()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        Fixture fx;
        fx.F("Total").SetDisplayFormat(format);
        fx.rows.Edit();
        if (stored.isEmpty())
            fx.F("Total").Clear();
        else
            fx.F("Total").SetAsCurrency(rtl::Currency::FromString(stored));
        fx.rows.Post();
        DBText label;
        label.Bind(&fx.src, QStringLiteral("Total"));
        QCOMPARE(label.text(), shown);
    }

    // A text wider than the label ends in an ellipsis and shows whole in the tool tip; bound or given by the
    // window, and again in full once there is room.
    void labelCutsLongTexts()
    {
        Fixture fx;
        QWidget window;
        auto* lay = new QHBoxLayout(&window);
        auto* bound = new DBText(&window);
        auto* given = new DBText(&window);
        lay->addWidget(bound);
        lay->addWidget(given);
        bound->Bind(&fx.src, QStringLiteral("Descripcion"));
        fx.rows.Edit();
        fx.F("Descripcion").SetAsString(QStringLiteral("Refrigera"));
        fx.rows.Post();
        const QString largo = QStringLiteral("Cámaras de conservación para Refrigerados del Centro");
        given->setText(largo);
        window.resize(200, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();  // paints: an unbound text is measured as it is drawn
        QVERIFY2(given->ShownText().endsWith(u'\u2026'), qPrintable(given->ShownText()));
        QVERIFY(given->ShownText().size() < largo.size());
        QCOMPARE(given->toolTip(), largo);

        window.resize(1200, 40);
        QTRY_COMPARE(given->width() > QFontMetrics(given->font()).horizontalAdvance(largo) + 4, true);
        window.grab();
        QCOMPARE(given->ShownText(), largo);
        QCOMPARE(given->toolTip(), QString());
        QCOMPARE(bound->ShownText(), QStringLiteral("Refrigera"));
        QCOMPARE(bound->toolTip(), QString());
    }

    // A button's caption keeps some room from its edges, however long it is.
    void buttonCaptionsKeepAMargin()
    {
        for (const QString& t :
             {QStringLiteral("Seleccionar"), QStringLiteral("Generar partidas de avance"), QStringLiteral("Ok")}) {
            Button b(t);
            const int texto = b.fontMetrics().horizontalAdvance(t);
            QVERIFY2(b.sizeHint().width() - texto >= 2 * b.fontMetrics().averageCharWidth(), qPrintable(t));
        }
    }

    void nullableDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");  // invalid: null
        QTest::newRow("full date") << QStringLiteral("14/03/2026") << QDate(2026, 3, 14);
        QTest::newRow("short day and month") << QStringLiteral("1/2/2026") << QDate(2026, 2, 1);
        QTest::newRow("empty is null") << QString() << QDate();
    }
    void nullableDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        Fixture fx;
        fx.rows.Edit();
        fx.F("Fecha").SetAsQDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        fx.rows.Post();
        Host<DBDateEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Fecha"));
        QCOMPARE(h.control->text(), QStringLiteral("01/01/2020"));
        h.control->selectAll();
        QTest::keyClick(h.control, Qt::Key_Backspace);
        QTest::keyClicks(h.control, typed);
        QCOMPARE(fx.F("Fecha").AsQDateTime().date(), QDate(2020, 1, 1));  // taken when the box is left
        QTest::keyClick(h.control, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), h.other);
        QCoreApplication::processEvents();
        if (expected.isValid())
            QCOMPARE(fx.F("Fecha").AsQDateTime().date(), expected);
        else
            QVERIFY(fx.F("Fecha").IsNull());
        QCOMPARE(TextProperty(h.control).isEmpty(), !expected.isValid());
    }

    void dateThatIsNoDateIsRefusedOnLeaving()
    {
        Fixture fx;
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        Host<DBDateEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Fecha"));
        QTest::keyClicks(h.control, QStringLiteral("31/02/2026"));
        QVERIFY(fx.F("Fecha").IsNull());
        h.other->setFocus();
        QTRY_COMPARE(boxes.Records().size(), 1);  // right after the focus change, not inside it
        QCOMPARE(boxes.Last().Icon, BoxIcon::Error);
        QVERIFY(boxes.Last().Text.contains(QStringLiteral("31/02/2026")));
        QCOMPARE(h.control->text(), QStringLiteral("31/02/2026"));  // kept for the user to mend
        QVERIFY(fx.F("Fecha").IsNull());                            // the field as it was
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QCOMPARE(QApplication::focusWidget(), h.control);  // and the focus with it
    }

    // the calendar button draws the style's own down arrow, at every size and in every mode it is drawn in
    void calendarArrowIsTheStylesArrow_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QIcon::Mode>("mode");
        for (int side : {16, 20, 32, 48, 128, 200})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                QTest::addRow("%d px, mode %d", side, int(mode)) << side << mode;
    }
    void calendarArrowIsTheStylesArrow()
    {
        QFETCH(int, side);
        QFETCH(QIcon::Mode, mode);
        Host<DBDateEdit> h;
        QCOMPARE(h.control->actions().size(), 1);
        const QIcon shown = h.control->actions().first()->icon();
        const QIcon style = h.control->style()->standardIcon(QStyle::SP_ArrowDown);
        const QSize size(side, side);
        QCOMPARE(shown.actualSize(size, mode), style.actualSize(size, mode));
        QCOMPARE(shown.pixmap(size, mode).toImage(), style.pixmap(size, mode).toImage());
        QCOMPARE(shown.availableSizes(mode), style.availableSizes(mode));
        QVERIFY(!shown.isNull());
    }

    void currencyIsExact()
    {
        Fixture fx;
        Host<DBCurrencyEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Total"));
        QTest::keyClicks(h.control, QStringLiteral("1234.5678"));
        QVERIFY(fx.F("Total").IsNull());  // written when the box is left
        QTest::keyClick(h.control, Qt::Key_Tab);
        QTRY_COMPARE(fx.F("Total").AsCurrency().Raw(), qint64(12345678));
        QCOMPARE(h.control->text(), QStringLiteral("$1,234.57"));  // shown with the money format
        h.control->setFocus();
        QCOMPARE(h.control->text(), QStringLiteral("1234.5678"));  // edited as the exact number
        h.control->selectAll();
        QTest::keyClick(h.control, Qt::Key_Backspace);
        h.other->setFocus();
        QTRY_VERIFY(fx.F("Total").IsNull());  // clearing gives null
        h.control->setFocus();
        QTest::keyClicks(h.control, QStringLiteral("0.1"));
        h.other->setFocus();
        QTRY_COMPARE(fx.F("Total").AsCurrency().Raw(), qint64(1000));
    }

    // Tab through every bound control, twice round, types nothing and so writes nothing: the row stays as it
    // was loaded, to the millisecond and the ten-thousandth, and the dataset never goes into edit.
    void tabbingThroughWritesNothing()
    {
        Fixture fx;
        const QDateTime fecha(QDate(2026, 3, 14), QTime(9, 0, 30, 500));
        fx.rows.Edit();
        fx.F("Fecha").SetAsQDateTime(fecha);
        fx.F("Total").SetAsCurrency(rtl::Currency::FromRaw(12345678));
        fx.F("id_cliente").SetAsLargeInt(20);
        fx.F("Notas").SetAsString(QStringLiteral("linea"));
        fx.F("Avance").SetAsFloat(42.4);
        fx.rows.Post();
        QWidget window;
        auto* lay = new QVBoxLayout(&window);
        auto* texto = new DBEdit(&window);
        auto* dia = new DBDateEdit(&window);
        auto* diaHora = new DBDateTimeEdit(&window);
        auto* dinero = new DBCurrencyEdit(&window);
        auto* lista = new DBLookupComboBox(&window);
        auto* spin = new DBSpinEdit(&window);
        auto* memo = new DBMemo(&window);
        memo->setTabChangesFocus(true);
        for (QWidget* w : std::initializer_list<QWidget*>{texto, dia, diaHora, dinero, lista, spin, memo})
            lay->addWidget(w);
        texto->Bind(&fx.src, QStringLiteral("Descripcion"));
        dia->Bind(&fx.src, QStringLiteral("Fecha"));
        diaHora->Bind(&fx.src, QStringLiteral("Fecha"));
        dinero->Bind(&fx.src, QStringLiteral("Total"));
        lista->Bind(&fx.src, QStringLiteral("id_cliente"));
        lista->SetListSource(&fx.listSrc, QStringLiteral("id_cliente"), QStringLiteral("razon_social"));
        spin->Bind(&fx.src, QStringLiteral("Avance"));
        memo->Bind(&fx.src, QStringLiteral("Notas"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        texto->setFocus(Qt::TabFocusReason);
        QList<QWidget*> vistos;
        for (int i = 0; i < 14; ++i) {
            vistos << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QVERIFY(vistos.contains(dinero) && vistos.contains(diaHora) && vistos.contains(memo));
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QCOMPARE(fx.F("Fecha").AsQDateTime(), fecha);
        QCOMPARE(fx.F("Total").AsCurrency().Raw(), qint64(12345678));
        QCOMPARE(fx.F("Avance").AsFloat(), 42.4);
        QCOMPARE(dia->text(), QStringLiteral("14/03/2026"));
        QCOMPARE(dinero->text(), QStringLiteral("$1,234.57"));

        // a date typed the other way, or an amount typed as it reads, is still no change
        dia->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dia, QStringLiteral("14/3/26"));
        QTest::keyClick(dia, Qt::Key_Tab);
        dinero->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dinero, QStringLiteral("1234.5678"));
        QTest::keyClick(dinero, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QCOMPARE(fx.F("Fecha").AsQDateTime(), fecha);

        // what is typed is written, once the box is left
        diaHora->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(diaHora, QStringLiteral("15/03/2026 10:15"));
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
        QTest::keyClick(diaHora, Qt::Key_Tab);
        QTRY_COMPARE(fx.F("Fecha").AsQDateTime(), QDateTime(QDate(2026, 3, 15), QTime(10, 15)));
    }

    // A text that is no amount is refused and stores nothing: the field keeps the value it had before the
    // typing, the box keeps the whole typed text, and the box names all of it.
    void refusedAmountStoresNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("seventeen digits") << QStringLiteral("12345678901234567");
        QTest::newRow("twenty nines") << QString(20, u'9');
        QTest::newRow("letters after digits") << QStringLiteral("12x");
        QTest::newRow("two points") << QStringLiteral("1.2.3");
    }
    void refusedAmountStoresNothing()
    {
        QFETCH(QString, typed);
        Fixture fx;
        fx.rows.Edit();
        fx.F("Total").SetAsCurrency(rtl::Currency::FromRaw(1000000));
        fx.rows.Post();
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        Host<DBCurrencyEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Total"));
        h.other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.other, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), h.control);
        QTest::keyClicks(h.control, typed);
        QTest::keyClick(h.control, Qt::Key_Tab);
        QTRY_COMPARE(boxes.Records().size(), 1);
        QCOMPARE(boxes.Last().Text, QStringLiteral("'%1' no es un importe válido").arg(typed));
        QCOMPARE(h.control->text(), typed);
        QCOMPARE(QApplication::focusWidget(), h.control);
        QCOMPARE(fx.F("Total").AsCurrency().Raw(), qint64(1000000));
        QCOMPARE(fx.rows.State(), db::DataSetState::Browse);
    }

    // Tab into a money box selects its amount, so typing replaces it.
    void tabIntoMoneySelectsIt()
    {
        Fixture fx;
        fx.rows.Edit();
        fx.F("Total").SetAsCurrency(rtl::Currency::FromRaw(1000000));
        fx.rows.Post();
        Host<DBCurrencyEdit> h;
        h.control->Bind(&fx.src, QStringLiteral("Total"));
        h.other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.other, Qt::Key_Backtab);
        QCOMPARE(h.control->selectedText(), QStringLiteral("100"));
        QTest::keyClicks(h.control, QStringLiteral("10"));
        QTest::keyClick(h.control, Qt::Key_Tab);
        QTRY_COMPARE(fx.F("Total").AsCurrency().Raw(), qint64(100000));
    }

    void lookupMovesItsListBeforeTheFieldChanges()
    {
        Fixture fx;
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&fx.listSrc, QStringLiteral("id_cliente"), QStringLiteral("razon_social"));
        QCOMPARE(h.control->count(), 3);
        QCOMPARE(TextProperty(h.control), QString());  // null field: nothing chosen

        QString listRowSeenByRule;
        fx.F("id_cliente").SetOnChange([&](db::Field&) {
            listRowSeenByRule = fx.list.FieldByName(QStringLiteral("razon_social")).AsString();
        });
        h.control->SetKeyValue(20);
        QCOMPARE(listRowSeenByRule, QStringLiteral("Bombas"));
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(20));
        QCOMPARE(TextProperty(h.control), QStringLiteral("Bombas"));
        QCOMPARE(fx.rows.State(), db::DataSetState::Edit);

        // the user's choice from the keyboard goes the same way
        QTest::keyClick(h.control, Qt::Key_Down);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(30));
        QCOMPARE(listRowSeenByRule, QStringLiteral("Cables"));

        // the box follows the field, and Delete clears it
        fx.F("id_cliente").SetAsLargeInt(10);
        QCOMPARE(h.control->text(), QStringLiteral("Aceros"));
        QTest::keyClick(h.control, Qt::Key_Delete);
        QVERIFY(fx.F("id_cliente").IsNull());
        QCOMPARE(TextProperty(h.control), QString());

        // a key the list does not hold shows nothing; the list reloads when its dataset changes
        fx.F("id_cliente").SetAsLargeInt(40);
        QCOMPARE(h.control->text(), QString());
        fx.list.Append();
        fx.list.FieldByName(QStringLiteral("id_cliente")).SetAsLargeInt(40);
        fx.list.FieldByName(QStringLiteral("razon_social")).SetAsString(QStringLiteral("Duelas"));
        fx.list.Post();
        QCOMPARE(h.control->count(), 4);
        QCOMPARE(h.control->text(), QStringLiteral("Duelas"));
    }

    // The closed box shows the chosen row's column and searches it as the user types; the drop-down is a
    // table of every row with every list column, the chosen row current, and it follows the list's rows.
    void lookupListIsATableOfEveryRow_data()
    {
        QTest::addColumn<QString>("listFields");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("typedKey");
        QTest::addColumn<QString>("typedShown");
        QTest::newRow("one column") << QStringLiteral("razon_social") << 0 << QStringLiteral("Bombas")
                                    << QStringLiteral("c") << qint64(30) << QStringLiteral("Cables");
        QTest::newRow("second of two") << QStringLiteral("id_cliente;razon_social") << 1 << QStringLiteral("Bombas")
                                       << QStringLiteral("a") << qint64(10) << QStringLiteral("Aceros");
        QTest::newRow("first of two") << QStringLiteral("id_cliente;razon_social") << 0 << QStringLiteral("20")
                                      << QStringLiteral("3") << qint64(30) << QStringLiteral("30");
    }
    void lookupListIsATableOfEveryRow()
    {
        QFETCH(QString, listFields);
        QFETCH(int, shownIndex);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(qint64, typedKey);
        QFETCH(QString, typedShown);
        Fixture fx;
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&fx.listSrc, QStringLiteral("id_cliente"), listFields);
        h.control->SetListFieldIndex(shownIndex);
        h.control->SetKeyValue(20);
        QCOMPARE(h.control->text(), shown);

        QTest::keyClicks(h.control, typed);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), typedKey);
        QCOMPARE(h.control->text(), typedShown);

        const int columns = int(listFields.split(u';').size());
        QTest::keyClick(h.control, Qt::Key_F4);  // opened as the user opens it
        auto* table = qobject_cast<QTableView*>(h.control->view());
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->model()->columnCount(), columns);
        QCOMPARE(table->currentIndex().row(), h.control->currentIndex());
        QCOMPARE(table->model()->index(2, columns - 1).data().toString(), QStringLiteral("Cables"));
        h.control->hidePopup();

        fx.list.Append();
        fx.list.FieldByName(QStringLiteral("id_cliente")).SetAsLargeInt(40);
        fx.list.FieldByName(QStringLiteral("razon_social")).SetAsString(QStringLiteral("Duelas"));
        fx.list.Post();
        QTest::keyClick(h.control, Qt::Key_F4);
        QCOMPARE(h.control->view(), table);
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(table->model()->index(3, columns - 1).data().toString(), QStringLiteral("Duelas"));
        h.control->hidePopup();
        QCOMPARE(h.control->text(), typedShown);  // the reloaded list still shows the field's row
    }

    // A long list costs the box the rows it shows: it counts the list, reads the first block, then as far as
    // the key it shows; the drop-down reads the rows it scrolls to, and a typed search goes through every row.
    void lookupReadsTheRowsItShows()
    {
        testsupport::TestFolder folder;
        testsupport::TestDatabase db(folder,
                                     QStringLiteral("create table L (id integer primary key, nombre varchar(20))"));
        db.Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
            "insert into L select i, case when i = 2000 then 'Zeta' else printf('Fila %04d', i) end from n"));
        auto conn = db.Connect();
        db::Query list(conn.get());
        list.SetSQL(QStringLiteral("select id, nombre from L order by id"));
        list.Open();
        db::DataSource listSrc(&list);
        Fixture fx;
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&listSrc, QStringLiteral("id"), QStringLiteral("nombre"));
        QVERIFY(list.FetchedRowCount() <= 2 * list.FetchBlockSize());
        QCOMPARE(h.control->text(), QString());

        fx.rows.Edit();
        fx.F("id_cliente").SetAsLargeInt(700);
        QCOMPARE(h.control->text(), QStringLiteral("Fila 0700"));
        QVERIFY(list.FetchedRowCount() < 800);
        h.control->SetKeyValue(3);
        QCOMPARE(list.FieldByName(QStringLiteral("id")).AsLargeInt(), qint64(3));  // the list moved first
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(3));

        QTest::keyClick(h.control, Qt::Key_F4);
        auto* table = qobject_cast<QTableView*>(h.control->view());
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 2000);                                   // every row, counted
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());  // scrolled to the bottom
        QCOMPARE(table->model()->index(1999, 0).data().toString(), QStringLiteral("Zeta"));
        h.control->hidePopup();

        QTest::keyClicks(h.control, QStringLiteral("z"));
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(2000));
        QCOMPARE(h.control->text(), QStringLiteral("Zeta"));
    }

    // The closed box finds the text of its key by the key: a key far down a long list, or missing from it,
    // reads no more of the list than its first block, and the list stays on its row.
    void lookupFindsItsTextByTheKey_data()
    {
        QTest::addColumn<qint64>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("far down") << qint64(1990) << QStringLiteral("Fila 1990");
        QTest::newRow("last") << qint64(2000) << QStringLiteral("Zeta");
        QTest::newRow("first block") << qint64(7) << QStringLiteral("Fila 0007");
        QTest::newRow("missing") << qint64(5000) << QString();
    }
    void lookupFindsItsTextByTheKey()
    {
        QFETCH(qint64, key);
        QFETCH(QString, shown);
        LongList l;
        Fixture fx;
        fx.rows.Edit();
        fx.F("id_cliente").SetAsLargeInt(key);
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&l.src, QStringLiteral("id"), QStringLiteral("id;nombre"));
        h.control->SetListFieldIndex(1);
        QCOMPARE(h.control->text(), shown);
        QCOMPARE(TextProperty(h.control), shown);  // what the required-field check reads
        QCOMPARE(h.control->ShownText(), shown);
        QCOMPARE(h.control->KeyValue(), shown.isEmpty() ? QVariant() : QVariant(key));
        QVERIFY2(l.list.FetchedRowCount() <= l.list.FetchBlockSize(),
                 qPrintable(QString::number(l.list.FetchedRowCount())));
        QCOMPARE(l.list.RecNo(), 1);
        QCOMPARE(l.list.State(), db::DataSetState::Browse);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), key);  // showing writes nothing
        // the other column of the same row, by the key again
        h.control->SetListFieldIndex(0);
        QCOMPARE(h.control->text(), shown.isEmpty() ? QString() : QString::number(key));
        QVERIFY(l.list.FetchedRowCount() <= l.list.FetchBlockSize());
    }

    // From the text found by the key, the keyboard moves from the key's row: the arrows choose its
    // neighbours (the list's row first, then the field), the drop-down opens on it, Esc leaves it chosen.
    void lookupMovesFromTheKeyFoundByTheKey()
    {
        LongList l;
        Fixture fx;
        fx.rows.Edit();
        fx.F("id_cliente").SetAsLargeInt(1990);
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&l.src, QStringLiteral("id"), QStringLiteral("nombre"));
        QCOMPARE(h.control->text(), QStringLiteral("Fila 1990"));
        qint64 listRowSeenByRule = 0;
        fx.F("id_cliente").SetOnChange([&](db::Field&) {
            listRowSeenByRule = l.list.FieldByName(QStringLiteral("id")).AsLargeInt();
        });

        QTest::keyClick(h.control, Qt::Key_Down);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(1991));
        QCOMPARE(listRowSeenByRule, qint64(1991));
        QCOMPARE(h.control->text(), QStringLiteral("Fila 1991"));
        QTest::keyClick(h.control, Qt::Key_Up);
        QTest::keyClick(h.control, Qt::Key_Up);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(1989));
        QCOMPARE(h.control->text(), QStringLiteral("Fila 1989"));

        // the field moves far down again: the drop-down opens on its row, Esc closes it choosing nothing
        fx.F("id_cliente").SetAsLargeInt(1500);
        QCOMPARE(h.control->text(), QStringLiteral("Fila 1500"));
        QTest::keyClick(h.control, Qt::Key_Down, Qt::AltModifier);
        auto* table = qobject_cast<QTableView*>(h.control->view());
        QVERIFY(table);
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 2000);
        QCOMPARE(table->currentIndex().row(), 1499);
        QCOMPARE(h.control->currentIndex(), 1499);
        QTest::keyClick(table, Qt::Key_Escape);
        QTRY_VERIFY(!table->isVisible());
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(1500));
        QCOMPARE(h.control->text(), QStringLiteral("Fila 1500"));
        QTest::keyClick(h.control, Qt::Key_End);
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(2000));
        QCOMPARE(h.control->text(), QStringLiteral("Zeta"));

        // a key the list lacks shows nothing; choosing from it stores the chosen row's key
        fx.F("id_cliente").SetAsLargeInt(5000);
        QCOMPARE(h.control->text(), QString());
        QCOMPARE(h.control->KeyValue(), QVariant());
        QTest::keyClicks(h.control, QStringLiteral("z"));
        QCOMPARE(fx.F("id_cliente").AsLargeInt(), qint64(2000));
        QCOMPARE(l.list.FieldByName(QStringLiteral("id")).AsLargeInt(), qint64(2000));
    }

    void checkToggleSpinAndProgress()
    {
        Fixture fx;
        Host<DBCheckBox> h;
        h.control->Bind(&fx.src, QStringLiteral("Activo"));
        QVERIFY(!h.control->isChecked());  // null shows unchecked
        QTest::mouseClick(h.control, Qt::LeftButton, {}, QPoint(6, h.control->height() / 2));
        QCOMPARE(fx.F("Activo").AsBoolean(), true);
        QVERIFY(h.control->isChecked());

        DBToggleSwitch toggle(QStringLiteral("Tiene accceso"));
        toggle.Bind(&fx.src, QStringLiteral("Activo"));
        QVERIFY(toggle.isChecked());
        QCOMPARE(toggle.StateText(), QStringLiteral("Si"));
        toggle.click();
        QCOMPARE(fx.F("Activo").AsBoolean(), false);
        QCOMPARE(toggle.StateText(), QStringLiteral("No"));
        QVERIFY(!h.control->isChecked());  // the check box follows

        DBProgressBar bar;
        bar.Bind(&fx.src, QStringLiteral("Avance"));
        fx.F("Avance").SetAsFloat(42.4);
        QCOMPARE(bar.value(), 42);

        DBSpinEdit spin;
        spin.Bind(&fx.src, QStringLiteral("Avance"));
        QCOMPARE(spin.value(), 42.0);
        spin.setValue(7);
        QCOMPARE(fx.F("Avance").AsFloat(), 7.0);
    }

    void ruleExceptionShowsOneBoxAndQtNeverSeesIt()
    {
        Fixture fx;
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        fx.F("id_cliente").SetOnChange([](db::Field&) { throw rtl::Exception(QStringLiteral("Cliente bloqueado")); });
        Host<DBLookupComboBox> h;
        h.control->Bind(&fx.src, QStringLiteral("id_cliente"));
        h.control->SetListSource(&fx.listSrc, QStringLiteral("id_cliente"), QStringLiteral("razon_social"));
        QTest::keyClick(h.control, Qt::Key_Down);
        QCOMPARE(boxes.Records().size(), 1);
        QCOMPARE(boxes.Last().Text, QStringLiteral("Cliente bloqueado"));
        QCOMPARE(boxes.Last().Icon, BoxIcon::Error);
        QCOMPARE(boxes.Last().Buttons, QList<int>{IDOK});
        QVERIFY(h.window.isVisible());

        // Guard itself: false after showing; non-rtl exceptions too
        QVERIFY(!Guard([] { throw std::runtime_error("roto"); }));
        QCOMPARE(boxes.Last().Text, QStringLiteral("roto"));
        QVERIFY(Guard([] {}));
        QCOMPARE(boxes.Records().size(), 2);
    }

    void formClosesWithTheButtonsResult()
    {
        ScriptedMessageBoxService boxes;
        ScopedMessageBoxService scope(&boxes);
        Form form;
        auto* lay = new QVBoxLayout(&form);
        auto* edit = new QLineEdit(&form);
        auto* ok = new Button(QStringLiteral("Aceptar"), &form);
        auto* cancel = new Button(QStringLiteral("Cancelar"), &form);
        lay->addWidget(edit);
        lay->addWidget(ok);
        lay->addWidget(cancel);
        ok->SetDefault(true);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        int clicks = 0;
        ok->SetOnClick([&] {
            if (++clicks == 1) throw rtl::Exception(QStringLiteral("Falta algo"));
            form.SetModalResult(mrOk);
        });

        // first Enter: the handler raises, one box, the window stays; second Enter closes with OK
        QTimer::singleShot(0, &form, [&] {
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(form.isVisible());
            QCOMPARE(boxes.Records().size(), 1);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(form.ShowModal(), int(mrOk));
        QCOMPARE(clicks, 2);

        QTimer::singleShot(0, &form, [&] { QTest::keyClick(edit, Qt::Key_Escape); });
        QCOMPARE(form.ShowModal(), int(mrCancel));

        // without a cancel button Escape does nothing; the close box gives Cancel
        cancel->SetCancel(false);
        QTimer::singleShot(0, &form, [&] {
            QTest::keyClick(edit, Qt::Key_Escape);
            QVERIFY(form.isVisible());
            form.close();
        });
        QCOMPARE(form.ShowModal(), int(mrCancel));
    }
};

QTEST_MAIN(TestDataControls)
#include "tst_datacontrols.moc"
