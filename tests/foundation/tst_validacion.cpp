// Required-field validation over real controls: registration rules, the order of checks, the standard box
// and the focus, the events and the switches.
#include "foundation/Quelb.Mensajes.h"
#include "foundation/Quelb.Validacion.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "support/ModuleEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A control whose text property is spelled in capitals, as a foreign control might.
class UpperText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TEXT READ Text)
public:
    using QWidget::QWidget;
    QString Text() const { return FText; }
    QString FText;
};

// Window: four line edits in one shown and active window. Focus starts on outside, which is never
// registered, so focus on a registered control shows that validation moved it.
struct Window {
    QWidget w;
    QLineEdit* a = new QLineEdit(&w);
    QLineEdit* b = new QLineEdit(&w);
    QLineEdit* c = new QLineEdit(&w);
    QLineEdit* outside = new QLineEdit(&w);
    Window()
    {
        auto* lay = new QVBoxLayout(&w);
        for (QWidget* x : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(outside)})
            lay->addWidget(x);
        w.show();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        outside->setFocus();
    }
};

}  // namespace

// FBoxes records each message box instead of showing it. FEntorno is built from it, so FBoxes must
// stay declared first, because members are initialized in declaration order.
class TestValidacion : public QObject {
    Q_OBJECT
    ScriptedMessageBoxService FBoxes;
    testsupport::ModuleEnvironment FEntorno{&FBoxes};

private slots:
    // The application title becomes the caption of the standard box (checked at 424).
    void initTestCase() { App().SetTitle(QStringLiteral("Producción")); }
    // The records are cleared before each slot, so the box counts only cover that slot.
    void init() { FBoxes.Clear(); }

    // Agregar returns the new index. Names match regardless of letter case. A repeated name or
    // control raises EControlExistente, and the message carries the name being added. An unknown
    // name in Controles raises EControlNoEncontrado. Remover ignores an absent name or control and
    // index -1, but raises for index 5.
    void registering()
    {
        Window win;
        TValidacion v;
        QCOMPARE(v.Agregar(QStringLiteral("Fecha"), win.a), 0);
        QCOMPARE(v.Agregar(QStringLiteral("Cliente"), win.b), 1);
        QCOMPARE(v.Existe(QStringLiteral("cliente")), 1);
        QCOMPARE(v.Existe(win.b), 1);
        QCOMPARE(v.Existe(win.c), -1);
        QCOMPARE(v.Controles(QStringLiteral("FECHA")), win.a);
        try {
            v.Agregar(QStringLiteral("FECHA"), win.c);
            QFAIL("a name differing only in case was taken");
        } catch (const EControlExistente& e) {
            QCOMPARE(e.Message(), QStringLiteral("El control FECHA ya esta en la lista de validacion"));
        }
        try {
            v.Agregar(QStringLiteral("Otra"), win.a);
            QFAIL("the same control was taken twice");
        } catch (const EControlExistente& e) {
            QCOMPARE(e.Message(), QStringLiteral("El control Otra ya esta en la lista de validacion"));
            QCOMPARE(e.ClassName(), QStringLiteral("EControlExistente"));
        }
        QCOMPARE(v.Count(), 2);
        try {
            v.Controles(QStringLiteral("Nada"));
            QFAIL("an unknown name was found");
        } catch (const EControlNoEncontrado& e) {
            QCOMPARE(e.Message(), QStringLiteral("El control Nada no se encontro"));
        }
        v.Remover(QStringLiteral("nada"));  // absent: nothing
        v.Remover(win.c);
        QCOMPARE(v.Count(), 2);
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, v.Remover(5));
        v.Remover(-1);
        v.Remover(0);
        // After index 0 is removed, "Cliente" moves down to index 0.
        QCOMPARE(v.Existe(QStringLiteral("Cliente")), 0);
        v.Remover(win.b);
        QCOMPARE(v.Count(), 0);
    }

    // By default Validar stops at the first empty control. Here that is "Fecha", so one box is
    // shown, focus moves there and OnError runs once, while OnValidarExtra and OnSuccess are
    // skipped. Once every control has text, each of the last two runs once per call.
    void firstEmptyControlStopsWithTheStandardBox()
    {
        Window win;
        TValidacion v;
        v.Agregar(QStringLiteral("Fecha"), win.a);
        v.Agregar(QStringLiteral("Descripcion"), win.b);
        win.c->setText(QStringLiteral("x"));
        v.Agregar(QStringLiteral("Cliente"), win.c);
        int extra = 0, success = 0;
        QStringList errors;
        v.SetOnValidarExtra([&](bool&) { ++extra; });
        v.SetOnSuccess([&](TCustomValidacion* s) {
            QCOMPARE(s, &v);
            ++success;
        });
        v.SetOnError([&](QWidget*, const QString& n) { errors << n; });
        QVERIFY(!v.Validar());
        QCOMPARE(FBoxes.Records().size(), 1);
        QCOMPARE(FBoxes.Last().Text, QStringLiteral("Debe escribir o seleccionar Fecha para poder continuar"));
        QCOMPARE(FBoxes.Last().Caption, QStringLiteral("Producción"));
        QCOMPARE(FBoxes.Last().Icon, BoxIcon::Error);
        QCOMPARE(QApplication::focusWidget(), win.a);
        QCOMPARE(v.Errores(), QStringList{QStringLiteral("Fecha")});
        QCOMPARE(errors, QStringList{QStringLiteral("Fecha")});
        QCOMPARE(extra, 0);
        QCOMPARE(success, 0);
        QVERIFY(!v.Correcto());

        win.a->setText(QStringLiteral("1"));
        win.b->setText(QStringLiteral("2"));
        QVERIFY(v.Validar());
        QCOMPARE(extra, 1);
        QCOMPARE(success, 1);
        QCOMPARE(v.ErrorCount(), 0);
    }

    // When it does not stop at the first error, each empty control gets its own box and focus ends
    // on the last one that failed.
    void allErrorsWhenNotStoppingAtTheFirst()
    {
        Window win;
        TValidacion v;
        v.SetDetenerPrimerError(false);
        v.Agregar(QStringLiteral("Uno"), win.a);
        win.b->setText(QStringLiteral("lleno"));
        v.Agregar(QStringLiteral("Dos"), win.b);
        v.Agregar(QStringLiteral("Tres"), win.c);
        QVERIFY(!v.Validar());
        QCOMPARE(FBoxes.Records().size(), 2);
        QVERIFY(FBoxes.Records()[0].Text.contains(QStringLiteral("Uno")));
        QVERIFY(FBoxes.Records()[1].Text.contains(QStringLiteral("Tres")));
        QCOMPARE(QApplication::focusWidget(), win.c);
        QCOMPARE(v.Errores(), (QStringList{QStringLiteral("Uno"), QStringLiteral("Tres")}));

        // the last control passing does not make the result true
        FBoxes.Clear();
        win.c->setText(QStringLiteral("z"));
        QVERIFY(!v.Validar());
        QCOMPARE(v.Errores(), QStringList{QStringLiteral("Uno")});
    }

    // Without the standard box, focus also stays where it was, but OnError still gets the failing
    // control.
    void withoutTheStandardMessage()
    {
        Window win;
        TValidacion v;
        v.SetUsarMensajeDefault(false);
        v.Agregar(QStringLiteral("Uno"), win.a);
        int errors = 0;
        v.SetOnError([&](QWidget* s, const QString&) {
            QCOMPARE(s, win.a);
            ++errors;
        });
        QVERIFY(!v.Validar());
        QCOMPARE(FBoxes.Records().size(), 0);
        QCOMPARE(QApplication::focusWidget(), win.outside);
        QCOMPARE(errors, 1);
    }

    void extraCheckRefuses()
    {
        TValidacion v;
        int success = 0;
        v.SetOnSuccess([&](TCustomValidacion*) { ++success; });
        // With nothing registered Validar succeeds and OnSuccess runs. A refusing extra check then
        // makes Validar false without calling OnSuccess, while Correcto stays true because no
        // control failed.
        QVERIFY(v.Validar());  // nothing registered, nothing assigned
        QCOMPARE(success, 1);
        v.SetOnValidarExtra([](bool& ok) { ok = false; });
        QVERIFY(!v.Validar());
        QCOMPARE(success, 1);
        QVERIFY(v.Correcto());  // no control failed
    }

    // An empty control fails without OnValidar being asked, and a control with no text property is
    // skipped. OnValidar is asked only for controls that have text, and setting err makes them
    // fail with no box here, because the standard message is off. Mayusculas is empty through its
    // TEXT property, so it fails as empty.
    void perControlCheck()
    {
        Window win;
        QLabel label;   // has a text property
        QWidget plain;  // has none: skipped altogether
        UpperText upper;
        TValidacion v;
        win.b->setText(QStringLiteral("malo"));
        v.Agregar(QStringLiteral("Vacio"), win.a);
        v.Agregar(QStringLiteral("Sin texto"), &plain);
        v.Agregar(QStringLiteral("Malo"), win.b);
        v.Agregar(QStringLiteral("Mayusculas"), &upper);
        v.SetDetenerPrimerError(false);
        v.SetUsarMensajeDefault(false);
        QStringList asked;
        v.SetOnValidar([&](QWidget* s, const QString& n, bool& err) {
            asked << n;
            if (s == win.b) err = true;
        });
        QVERIFY(!v.Validar());
        QCOMPARE(asked, QStringList{QStringLiteral("Malo")});  // not for the empty one, nor the one without text
        QCOMPARE(v.Errores(),
                 (QStringList{QStringLiteral("Vacio"), QStringLiteral("Malo"), QStringLiteral("Mayusculas")}));
        QCOMPARE(FBoxes.Records().size(), 0);  // the handler's failure shows nothing

        QVERIFY(v.TieneText(&upper));  // "TEXT" found in any letter case
        QVERIFY(!v.TieneText(&plain));
        QVERIFY(v.TextoVacio(&plain));
        QVERIFY(v.TieneText(&label));
        QVERIFY(!v.TieneItemIndex(win.a));
        // The Qt property is spelled "maxLength", so TienePropiedad also matches names regardless
        // of letter case.
        QVERIFY(v.TienePropiedad(win.a, QStringLiteral("maxlength")));

        v.Limpiar();
        // After Limpiar nothing fails any more, although win.a is still empty.
        QVERIFY(v.Validar());
        QCOMPARE(v.ErrorCount(), 0);
    }

    void messageWithoutPlaceholder()
    {
        Window win;
        TValidacion v;
        // A message with no place for the control name is shown exactly as given.
        v.SetMensajeDefault(QStringLiteral("Faltan datos"));
        v.Agregar(QStringLiteral("Fecha"), win.a);
        QVERIFY(!v.Validar());
        QCOMPARE(FBoxes.Last().Text, QStringLiteral("Faltan datos"));
    }

    void handlerExceptionLeavesWithErrorsSoFar()
    {
        Window win;
        TValidacion v;
        v.SetUsarMensajeDefault(false);
        v.SetDetenerPrimerError(false);
        v.Agregar(QStringLiteral("Uno"), win.a);
        win.b->setText(QStringLiteral("x"));
        v.Agregar(QStringLiteral("Dos"), win.b);
        v.SetOnValidar([](QWidget*, const QString&, bool&) { throw rtl::Exception(QStringLiteral("roto")); });
        // An exception thrown by OnValidar leaves Validar. Errores keeps what failed before it:
        // "Uno" failed as empty before "Dos" reached the handler.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, v.Validar());
        QCOMPARE(v.Errores(), QStringList{QStringLiteral("Uno")});
    }
};

QTEST_MAIN(TestValidacion)
#include "tst_validacion.moc"
