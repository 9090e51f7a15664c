// What a user meets in the data-aware controls, driven with real keys and clicks: dates typed as people type
// them, Cancel that always cancels, a refused text that keeps the focus, long texts that open at their start
// and end in an ellipsis, the calendar in Spanish, money in grids, the arrows of a search box, focus marks.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Scheduler.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ui;

namespace {

const QString kLargo = QStringLiteral("Pedido 1201 de cliente Transportes Refrigerados del Centro, S.A. de C.V.");

struct Rows {
    db::MemTable rows;
    db::DataSource src{&rows};
    Rows()
    {
        rows.AddField(QStringLiteral("Descripcion"), db::FieldType::String, 100);
        rows.AddField(QStringLiteral("Fecha"), db::FieldType::DateTime);
        rows.AddField(QStringLiteral("Total"), db::FieldType::Currency);
        rows.Open();
        const QList<QPair<QString, qint64>> filas = {{QStringLiteral("Remolque"), 5559590000},
                                                     {QStringLiteral("Caja seca"), 1201296000},
                                                     {QStringLiteral("Remolque cama baja"), -15000}};
        for (const auto& [d, total] : filas) {
            rows.Append();
            rows.FieldByName(QStringLiteral("Descripcion")).SetAsString(d);
            rows.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
            rows.FieldByName(QStringLiteral("Total")).SetAsCurrency(rtl::Currency::FromRaw(total));
            rows.Post();
        }
        rows.First();
    }
    db::Field& F(const char* n) { return rows.FieldByName(QString::fromLatin1(n)); }
};

// A modal window as the module's are: a date box, a money box, another box, "Aceptar" and "Cancelar".
struct Ventana {
    Form form;
    DBDateEdit* fecha;
    DBCurrencyEdit* total;
    QLineEdit* otro;
    Button* aceptar;
    Button* cancelar;
    explicit Ventana(Rows& r, DBDateEdit::Kind kind = DBDateEdit::Kind::Date)
    {
        auto* lay = new QVBoxLayout(&form);
        fecha = new DBDateEdit(&form, kind);
        total = new DBCurrencyEdit(&form);
        otro = new QLineEdit(&form);
        aceptar = new Button(QStringLiteral("Aceptar"), &form);
        cancelar = new Button(QStringLiteral("Cancelar"), &form);
        for (QWidget* w : {static_cast<QWidget*>(fecha), static_cast<QWidget*>(total), static_cast<QWidget*>(otro),
                           static_cast<QWidget*>(aceptar), static_cast<QWidget*>(cancelar)})
            lay->addWidget(w);
        aceptar->SetDefault(true);
        aceptar->SetModalResult(mrOk);
        cancelar->SetCancel(true);
        cancelar->SetModalResult(mrCancel);
        fecha->Bind(&r.src, QStringLiteral("Fecha"));
        total->Bind(&r.src, QStringLiteral("Total"));
    }
    // Shows the window modally and runs `steps` inside it, with the date box holding the focus first.
    int Run(const std::function<void()>& steps)
    {
        QTimer::singleShot(0, &form, [this, steps] {
            form.activateWindow();
            if (!QTest::qWaitForWindowActive(&form)) qWarning("the window never became active");
            fecha->setFocus(Qt::OtherFocusReason);
            steps();
            if (form.isVisible()) form.done(-1);  // the steps left it open
        });
        return form.ShowModal();
    }
    // Types over the whole text, as a person who selected it first.
    void Teclear(QLineEdit* e, const QString& t)
    {
        e->selectAll();
        if (t.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, t);
    }
};

}  // namespace

class TestUserInput : public QObject {
    Q_OBJECT

    ScriptedMessageBoxService FCajas;
    std::unique_ptr<ScopedMessageBoxService> FServicio;

private slots:
    void initTestCase()
    {
        FServicio = std::make_unique<ScopedMessageBoxService>(&FCajas);
        QLocale::setDefault(QLocale::c());  // as under the C.UTF-8 locale
        QVERIFY(EnsureApplication());
    }
    void init() { FCajas.Clear(); }

    // Day first; two-digit years within the century window around today; what was typed is written when the
    // box is left and shown at once in the box's format; a refused text stays in the box to mend. Nothing is
    // written while typing.
    void datesAsPeopleTypeThem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");  // invalid: refused
        QTest::addColumn<QString>("shown");
        const int yy = QDate::currentDate().year() % 100;
        const QTime t0(0, 0);
        QTest::newRow("1/3/27") << "1/3/27" << QDateTime(QDate(2027, 3, 1), t0) << "01/03/2027";
        QTest::newRow("01/03/27") << "01/03/27" << QDateTime(QDate(2027, 3, 1), t0) << "01/03/2027";
        QTest::newRow("1-3-2027") << "1-3-2027" << QDateTime(QDate(2027, 3, 1), t0) << "01/03/2027";
        QTest::newRow("1.3.27") << "1.3.27" << QDateTime(QDate(2027, 3, 1), t0) << "01/03/2027";
        QTest::newRow("31/12/80, last century") << "31/12/80" << QDateTime(QDate(yy < 30 ? 1980 : 2080, 12, 31), t0)
                                                << (yy < 30 ? "31/12/1980" : "31/12/2080");
        QTest::newRow("29/2/28, a leap day") << "29/2/28" << QDateTime(QDate(2028, 2, 29), t0) << "29/02/2028";
        QTest::newRow("empty is null") << "" << QDateTime() << "";
        QTest::newRow("29/2/27, no such day") << "29/2/27" << QDateTime() << "29/2/27";
        QTest::newRow("mixed separators") << "1/3-27" << QDateTime() << "1/3-27";
        QTest::newRow("three-digit year") << "1/3/202" << QDateTime() << "1/3/202";
        QTest::newRow("month first is no date") << "12/31/27" << QDateTime() << "12/31/27";
        QTest::newRow("a time in a date box") << "1/3/27 10:00" << QDateTime() << "1/3/27 10:00";
    }
    void datesAsPeopleTypeThem()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        QFETCH(QString, shown);
        const bool refused = !expected.isValid() && !typed.isEmpty();
        Rows r;
        Ventana v(r);
        v.Run([&] {
            v.Teclear(v.fecha, typed);
            if (typed == u"1/3/27")  // not yet: "27" may be the start of "2027"
                QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 15));
            QTest::keyClick(v.fecha, Qt::Key_Tab);
            QTRY_COMPARE(v.fecha->text(), shown);
            QCoreApplication::processEvents();
            QCOMPARE(FCajas.Records().size(), refused ? 1 : 0);
            QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget*>(v.fecha) : v.total);
            if (refused) QCOMPARE(FCajas.Last().Text, QStringLiteral("'%1' no es una fecha válida").arg(typed));
        });
        if (!refused)
            QCOMPARE(r.F("Fecha").AsQDateTime(), expected);
        else
            QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 15));
    }

    void dateAndTimeAsTyped()
    {
        Rows r;
        Ventana v(r, DBDateEdit::Kind::DateTime);
        v.Run([&] {
            v.Teclear(v.fecha, QStringLiteral("1/3/27 9:05"));
            QTest::keyClick(v.fecha, Qt::Key_Tab);
            QTRY_COMPARE(v.fecha->text(), QStringLiteral("01/03/2027 09:05"));
        });
        QCOMPARE(r.F("Fecha").AsQDateTime(), QDateTime(QDate(2027, 3, 1), QTime(9, 5)));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // Cancel, Esc and the close box leave the window without a box, whatever was typed in the date or the
    // money box; what was typed is not taken.
    void cancelAlwaysCancels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("money");
        for (const char* how : {"click Cancelar", "Esc", "close box"}) {
            QTest::addRow("%s, date", how) << QString::fromLatin1(how) << false;
            QTest::addRow("%s, money", how) << QString::fromLatin1(how) << true;
        }
    }
    void cancelAlwaysCancels()
    {
        QFETCH(QString, how);
        QFETCH(bool, money);
        Rows r;
        Ventana v(r);
        const int result = v.Run([&] {
            QLineEdit* box = money ? static_cast<QLineEdit*>(v.total) : v.fecha;
            box->setFocus(Qt::OtherFocusReason);
            v.Teclear(box, QStringLiteral("zz"));
            if (how == u"click Cancelar")
                QTest::mouseClick(v.cancelar, Qt::LeftButton);
            else if (how == u"Esc")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                v.form.close();
            QCoreApplication::processEvents();
        });
        QCOMPARE(result, int(mrCancel));
        QCoreApplication::processEvents();
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 15));
        QCOMPARE(r.F("Total").AsCurrency().Raw(), qint64(5559590000));
    }

    // A grid cell being edited is dropped the same way: Cancelar and the close box leave without a box.
    void cancelDropsAGridCell_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("click Cancelar") << false;
        QTest::newRow("close box") << true;
    }
    void cancelDropsAGridCell()
    {
        QFETCH(bool, closeBox);
        Rows r;
        Ventana v(r);
        auto* grid = new DBTableView(&v.form);
        v.form.layout()->addWidget(grid);
        grid->SetDataSource(&r.src);
        const int result = v.Run([&] {
            QTableView* t = grid->Table();
            const QModelIndex cell = t->model()->index(0, grid->ColumnIndex(QStringLiteral("Fecha")));
            t->setFocus();
            t->setCurrentIndex(cell);
            t->edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(t->indexWidget(cell));
            QVERIFY(editor);
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("zz"));
            if (closeBox)
                v.form.close();
            else
                QTest::mouseClick(v.cancelar, Qt::LeftButton);
            QCoreApplication::processEvents();
        });
        QCOMPARE(result, int(mrCancel));
        QCoreApplication::processEvents();
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 15));
    }

    // "Aceptar" checks the box holding the focus: by Enter or by a click, a refused date keeps the window open
    // and the focus in the box, the button is not left pressed, and the next Esc cancels.
    void aceptarChecksAndNothingSticks_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Enter") << false;
        QTest::newRow("click") << true;
    }
    void aceptarChecksAndNothingSticks()
    {
        QFETCH(bool, click);
        Rows r;
        Ventana v(r);
        const int result = v.Run([&] {
            v.Teclear(v.fecha, QStringLiteral("zz"));
            if (click) {
                // a person's click: the press moves the focus, the box may come before the release
                QTest::mousePress(v.aceptar, Qt::LeftButton);
                QCoreApplication::processEvents();
                QTest::mouseRelease(v.aceptar, Qt::LeftButton);
            } else {
                QTest::keyClick(v.fecha, Qt::Key_Return);
            }
            QTRY_COMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text, QStringLiteral("'zz' no es una fecha válida"));
            QVERIFY(v.form.isVisible());
            QVERIFY(!v.aceptar->isDown());
            QCOMPARE(QApplication::focusWidget(), v.fecha);
            QCOMPARE(v.fecha->text(), QStringLiteral("zz"));  // kept to mend
            QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 15));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(FCajas.Records().size(), 1);

        // and a date typed the short way is taken by "Aceptar" and the window closes
        Ventana w(r);
        const int ok = w.Run([&] {
            w.Teclear(w.fecha, QStringLiteral("1/3/27"));
            if (click)
                QTest::mouseClick(w.aceptar, Qt::LeftButton);
            else
                QTest::keyClick(w.fecha, Qt::Key_Return);
        });
        QCOMPARE(ok, int(mrOk));
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2027, 3, 1));
        QCOMPARE(FCajas.Records().size(), 1);
    }

    // A person's click on "Aceptar" (press, about 100 ms, release) while the focus is in a date or money box:
    // the press moves the focus and the box's check runs before the release; a text that is taken lets the
    // click go on and close the window, a refused one stops it with one box and the button not left down.
    void humanClickOnAceptar_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("typed");  // empty: nothing typed
        QTest::addColumn<bool>("refused");
        QTest::newRow("date, nothing typed") << false << QString() << false;
        QTest::newRow("date typed") << false << QStringLiteral("1/3/27") << false;
        QTest::newRow("date refused") << false << QStringLiteral("zz") << true;
        QTest::newRow("money, nothing typed") << true << QString() << false;
        QTest::newRow("money typed") << true << QStringLiteral("250") << false;
        QTest::newRow("money refused") << true << QStringLiteral("2x") << true;
    }
    void humanClickOnAceptar()
    {
        QFETCH(bool, money);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        Rows r;
        Ventana v(r);
        const int result = v.Run([&] {
            QLineEdit* box = money ? static_cast<QLineEdit*>(v.total) : v.fecha;
            box->setFocus(Qt::OtherFocusReason);
            if (!typed.isEmpty()) v.Teclear(box, typed);
            QTest::mousePress(v.aceptar, Qt::LeftButton);
            QTest::qWait(100);
            QTest::mouseRelease(v.aceptar, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (!refused) return;
            QCOMPARE(FCajas.Records().size(), 1);
            QVERIFY(v.form.isVisible());
            QVERIFY(!v.aceptar->isDown());
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(result, int(refused ? mrCancel : mrOk));
        QCOMPARE(FCajas.Records().size(), refused ? 1 : 0);
        const QDate fecha = !money && typed == u"1/3/27" ? QDate(2027, 3, 1) : QDate(2026, 12, 15);
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), fecha);
        QCOMPARE(r.F("Total").AsCurrency().Raw(), money && typed == u"250" ? qint64(2500000) : qint64(5559590000));
    }

    // The date drop-down from the keyboard: F4 or Alt+Down opens it on the box's date, the arrows move the
    // day, Page Up and Page Down the month, Enter takes the day; Esc closes it and keeps the date.
    void dateDropDownFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("altDown");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("expected");
        const QList<int> moves = {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown};
        for (bool alt : {false, true}) {
            const char* how = alt ? "Alt+Down" : "F4";
            QTest::addRow("%s, move, Enter", how) << alt << (QList<int>(moves) << Qt::Key_Return) << QDate(2027, 1, 23);
            QTest::addRow("%s, Left, Page Up, Enter", how)
                << alt << QList<int>{Qt::Key_Left, Qt::Key_PageUp, Qt::Key_Enter} << QDate(2026, 11, 14);
            QTest::addRow("%s, move, Esc", how) << alt << (QList<int>(moves) << Qt::Key_Escape) << QDate(2026, 12, 15);
        }
    }
    void dateDropDownFromTheKeyboard()
    {
        QFETCH(bool, altDown);
        QFETCH(QList<int>, keys);
        QFETCH(QDate, expected);
        Rows r;
        Ventana v(r);
        const int result = v.Run([&] {
            if (altDown)
                QTest::keyClick(v.fecha, Qt::Key_Down, Qt::AltModifier);
            else
                QTest::keyClick(v.fecha, Qt::Key_F4);
            QCalendarWidget* cal = nullptr;
            QTRY_VERIFY((cal = v.fecha->findChild<QCalendarWidget*>()) && cal->isVisible());
            QCOMPARE(cal->selectedDate(), QDate(2026, 12, 15));
            QVERIFY(cal->isAncestorOf(QApplication::focusWidget()));
            for (int k : keys) {
                if (k == keys.last() && QByteArray(QTest::currentDataTag()) == "F4, move, Enter")
                    cal->window()->grab().save(
                        QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("fecha_desplegable_teclado.png")));
                // Enter and Esc close the pop-up between the key's press and its release
                QPointer<QWidget> aqui = QApplication::focusWidget();
                QTest::keyPress(aqui, Qt::Key(k));
                if (aqui) QTest::keyRelease(aqui, Qt::Key(k));
            }
            QTRY_VERIFY(!v.fecha->findChild<QCalendarWidget*>() ||
                        !v.fecha->findChild<QCalendarWidget*>()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), v.fecha);
            QCOMPARE(v.fecha->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
            QVERIFY(v.form.isVisible());  // neither Enter nor Esc reached the window
            QTest::keyClick(v.fecha, Qt::Key_Return);
        });
        QCOMPARE(result, int(mrOk));
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), expected);
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // The date drop-down and the scheduler's date navigator start their weeks on the same day, Mexico's,
    // whatever the default locale says.
    void calendarsStartTheWeekOnOneDay()
    {
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));  // Monday first
        const Qt::DayOfWeek mexico = QLocale(QLocale::Spanish, QLocale::Mexico).firstDayOfWeek();
        Rows r;
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* fecha = new DBDateEdit(&w);
        auto* nav = new DateNavigator(&w);
        lay->addWidget(fecha);
        lay->addWidget(nav);
        fecha->Bind(&r.src, QStringLiteral("Fecha"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fecha->setFocus();
        QTest::keyClick(fecha, Qt::Key_F4);
        QCalendarWidget* cal = nullptr;
        QTRY_VERIFY((cal = fecha->findChild<QCalendarWidget*>()) && cal->isVisible());
        QCOMPARE(cal->firstDayOfWeek(), mexico);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        nav->SetDate(QDate(2026, 12, 15));
        QLocale::setDefault(antes);
        // that weekday is the first column of the navigator's month
        QDate primero(2026, 12, 1);
        while (primero.dayOfWeek() != mexico) primero = primero.addDays(1);
        const int izquierda = nav->DayRect(primero).left();
        for (int day = 1; day <= 31; ++day) QVERIFY(nav->DayRect(QDate(2026, 12, day)).left() >= izquierda);
    }

    // Tab runs as the layout reads, top to bottom and left to right, whatever order the controls were made
    // or chained in: a grid with two boxes in a row, a box under them, a group of its own, a tab page, buttons.
    void tabFollowsTheLayout()
    {
        Form form;
        // made (and chained by hand) in an order unlike the layout's
        auto* abajo = new QLineEdit(&form);
        auto* boton = new Button(QStringLiteral("Aceptar"), &form);
        auto* grupo = new QGroupBox(&form);
        auto* enGrupo2 = new QLineEdit(grupo);
        auto* enGrupo1 = new QSpinBox(grupo);
        auto* fin = new DBDateEdit(&form);
        auto* inicio = new DBDateEdit(&form);
        auto* paginas = new QTabWidget(&form);
        auto* pagina = new QWidget;
        auto* enPagina = new QLineEdit(pagina);
        auto* cancelar = new Button(QStringLiteral("Cancelar"), &form);
        QWidget::setTabOrder(abajo, inicio);
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel(QStringLiteral("Inicio:"), &form), 0, 0);
        grid->addWidget(fin, 0, 3);
        grid->addWidget(inicio, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Fin:"), &form), 0, 2);
        grid->addWidget(abajo, 1, 1, 1, 3);
        auto* g = new QHBoxLayout(grupo);
        g->addWidget(enGrupo1);
        g->addWidget(enGrupo2);
        (new QVBoxLayout(pagina))->addWidget(enPagina);
        paginas->addTab(pagina, QStringLiteral("Uno"));
        auto* pie = new QHBoxLayout;
        pie->addWidget(boton);
        pie->addWidget(cancelar);
        auto* raiz = new QVBoxLayout(&form);
        raiz->addLayout(grid);
        raiz->addWidget(grupo);
        raiz->addWidget(paginas);
        raiz->addLayout(pie);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        inicio->setFocus(Qt::TabFocusReason);
        QList<QWidget*> vistos;
        for (int i = 0; i < 10; ++i) {
            vistos << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QList<QWidget*> esperado = {inicio,   fin,   abajo,    enGrupo1, enGrupo2, paginas->tabBar(),
                                          enPagina, boton, cancelar, inicio};
        QCOMPARE(vistos, esperado);
    }

    // A money box refuses the same way, keeping the focus.
    void refusedAmountKeepsTheFocus()
    {
        Rows r;
        Ventana v(r);
        v.Run([&] {
            v.total->setFocus(Qt::OtherFocusReason);
            v.Teclear(v.total, QStringLiteral("12x"));
            QTest::mouseClick(v.otro, Qt::LeftButton);
            QTRY_COMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text, QStringLiteral("'12x' no es un importe válido"));
            QCOMPARE(QApplication::focusWidget(), v.total);
            QCOMPARE(v.total->text(), QStringLiteral("12x"));  // what was typed, to mend
            QCOMPARE(r.F("Total").AsCurrency().Raw(), qint64(5559590000));
            QTest::keyClick(v.total, Qt::Key_Escape);
        });
    }

    // A record's long text shows from its start; without the focus it ends in an ellipsis and is whole in
    // the tool tip; a text that fits has neither.
    void longTextsOpenAtTheStartAndEndInAnEllipsis()
    {
        Rows r;
        r.rows.Edit();
        r.F("Descripcion").SetAsString(kLargo);
        r.rows.Post();
        db::MemTable clientes;
        clientes.AddField(QStringLiteral("id"), db::FieldType::LargeInt);
        clientes.AddField(QStringLiteral("nombre"), db::FieldType::String, 100);
        clientes.Open();
        clientes.Append();
        clientes.FieldByName(QStringLiteral("id")).SetAsLargeInt(1);
        clientes.FieldByName(QStringLiteral("nombre")).SetAsString(kLargo);
        clientes.Post();
        db::DataSource dsClientes(&clientes);

        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* edit = new DBEdit(&w);
        auto* combo = new DBLookupComboBox(&w);
        auto* otro = new QLineEdit(&w);
        lay->addWidget(edit);
        lay->addWidget(combo);
        lay->addWidget(otro);
        w.resize(220, w.sizeHint().height());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        otro->setFocus();
        edit->Bind(&r.src, QStringLiteral("Descripcion"));
        combo->SetListSource(&dsClientes, QStringLiteral("id"), QStringLiteral("nombre"));
        combo->SetKeyValue(1);

        QCOMPARE(edit->text(), kLargo);
        QCOMPARE(edit->cursorPosition(), 0);
        for (const QString& shown : {edit->ShownText(), combo->ShownText()}) {
            QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < kLargo.size(), qPrintable(shown));
            QVERIFY(kLargo.startsWith(shown.chopped(1)));
        }
        QCOMPARE(edit->toolTip(), kLargo);
        QCOMPARE(combo->toolTip(), kLargo);
        w.grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("textos_largos.png")));

        QTest::mouseClick(edit, Qt::LeftButton);  // editing shows the whole text
        QCOMPARE(edit->ShownText(), kLargo);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->cursorPosition(), 0);

        w.resize(900, w.height());
        QTRY_COMPARE(edit->ShownText(), kLargo);
        QCOMPARE(combo->ShownText(), kLargo);
        QCOMPARE(edit->toolTip(), QString());
        QCOMPARE(combo->toolTip(), QString());
    }

    // The calendar of a date box speaks Spanish whatever the system's locale: month and day names, and the
    // week starts on Sunday, as in Mexico.
    void calendarSpeaksSpanish()
    {
        Rows r;
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* fecha = new DBDateEdit(&w);
        lay->addWidget(fecha);
        fecha->Bind(&r.src, QStringLiteral("Fecha"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* boton = fecha->findChild<QToolButton*>();
        QVERIFY(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
        QCalendarWidget* cal = nullptr;
        QTRY_VERIFY((cal = fecha->findChild<QCalendarWidget*>()) && cal->isVisible());
        QCOMPARE(cal->selectedDate(), QDate(2026, 12, 15));
        QCOMPARE(cal->firstDayOfWeek(), Qt::Sunday);
        auto* mes = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("diciembre"));
        auto* vista = cal->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(vista);
        const QString primero = vista->model()->index(0, 1).data().toString();  // column 0: week numbers
        QVERIFY2(primero.startsWith(QStringLiteral("dom")), qPrintable(primero));
        cal->window()->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("calendario.png")));

        // a day clicked is taken and shown in the box's format
        const QModelIndex dia = [&] {
            for (int row = 1; row < vista->model()->rowCount(); ++row)
                for (int c = 1; c < vista->model()->columnCount(); ++c)
                    if (vista->model()->index(row, c).data().toInt() == 24 && row > 2)
                        return vista->model()->index(row, c);
            return QModelIndex();
        }();
        QVERIFY(dia.isValid());
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(dia).center());
        QTRY_COMPARE(fecha->text(), QStringLiteral("24/12/2026"));
        QCOMPARE(r.F("Fecha").AsQDateTime().date(), QDate(2026, 12, 24));
    }

    // Money columns read as money, right-aligned, in every grid; the search box's arrows move the grid's
    // row and the current row stays highlighted after filtering.
    void gridMoneyAndSearchBoxArrows()
    {
        Rows r;
        DBTableView grid;
        grid.SetDataSource(&r.src);
        grid.SetReadOnly(true);
        grid.SetFindPanelVisible(true);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QAbstractItemModel* m = grid.Table()->model();
        const int col = grid.ColumnIndex(QStringLiteral("Total"));
        QCOMPARE(m->index(0, col).data().toString(), QStringLiteral("$555,959.00"));
        QCOMPARE(m->index(1, col).data().toString(), QStringLiteral("$120,129.60"));
        QCOMPARE(m->index(2, col).data().toString(), QStringLiteral("-$1.50"));
        QCOMPARE(m->index(0, col).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));

        QLineEdit* buscar = grid.findChild<QLineEdit*>();
        QVERIFY(buscar);
        buscar->setFocus();
        QTest::keyClicks(buscar, QStringLiteral("remolque"));
        QCOMPARE(r.rows.RecNo(), 1);
        QTest::keyClick(buscar, Qt::Key_Down);  // skips the hidden "Caja seca"
        QCOMPARE(r.rows.RecNo(), 3);
        QCOMPARE(grid.Table()->currentIndex().row(), 2);
        QCOMPARE(QApplication::focusWidget(), buscar);
        QVERIFY(grid.Table()->selectionModel()->isSelected(grid.Table()->currentIndex()));
        QTest::keyClick(buscar, Qt::Key_Up);
        QCOMPARE(r.rows.RecNo(), 1);
        QTest::keyClicks(buscar, QStringLiteral(" cama"));  // the current row is filtered out: the first match
        QCOMPARE(r.rows.RecNo(), 3);
        QVERIFY(grid.Table()->selectionModel()->isSelected(grid.Table()->currentIndex()));
    }

    // A flat button shows when it holds the focus.
    void flatButtonsShowTheirFocus()
    {
        Form form;
        auto* lay = new QVBoxLayout(&form);
        auto* otro = new QLineEdit(&form);
        auto* plano = new Button(QStringLiteral("Datos del cliente..."), &form);
        plano->SetFlat(true);
        lay->addWidget(otro);
        lay->addWidget(plano);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        otro->setFocus();
        const QImage sin = plano->grab().toImage();
        QTest::keyClick(otro, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), plano);
        const QImage con = plano->grab().toImage();
        QVERIFY(sin != con);
    }
};

QTEST_MAIN(TestUserInput)
#include "tst_userinput.moc"
