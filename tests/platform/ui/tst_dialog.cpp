// The keys of a modal window, sent to the control that has the focus: Enter (either key) and Space press
// the focused button, Enter elsewhere presses the default button when the window has one and nothing when
// it has none, Esc presses the cancel button; the button that Enter would press is the one drawn as default.
#include "platform/ui/Dialog.h"

#include <QLineEdit>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// Shows how the style is told to draw it.
class ProbeButton : public Button {
public:
    using Button::Button;
    bool DrawnAsDefault() const
    {
        QStyleOptionButton o;
        initStyleOption(&o);
        return o.features & QStyleOptionButton::DefaultButton;
    }
};

// A box and three buttons: "Aceptar" (OK, the default one unless told), "Cancelar" (the cancel button) and
// "Otro" (runs code, no modal result).
struct Ventana {
    Form form;
    QLineEdit* box;
    ProbeButton* aceptar;
    ProbeButton* cancelar;
    ProbeButton* otro;
    int otroPulsado = 0;
    explicit Ventana(bool conDefecto)
    {
        auto* lay = new QVBoxLayout(&form);
        box = new QLineEdit(&form);
        aceptar = new ProbeButton(QStringLiteral("Aceptar"), &form);
        aceptar->SetDefault(conDefecto);
        aceptar->SetModalResult(mrOk);
        cancelar = new ProbeButton(QStringLiteral("Cancelar"), &form);
        cancelar->SetCancel(true);
        cancelar->SetModalResult(mrCancel);
        otro = new ProbeButton(QStringLiteral("Otro"), &form);
        otro->SetOnClick([this] { ++otroPulsado; });
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(aceptar), static_cast<QWidget*>(cancelar),
                           static_cast<QWidget*>(otro)})
            lay->addWidget(w);
        form.show();
        (void)QTest::qWaitForWindowActive(&form);
    }
    QWidget* Control(const QString& name) const
    {
        if (name == u"box") return box;
        if (name == u"aceptar") return aceptar;
        if (name == u"cancelar") return cancelar;
        return otro;
    }
};

}  // namespace

class TestDialog : public QObject {
    Q_OBJECT

private slots:
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<bool>("conDefecto");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("resultado");  // the window's modal result, 0: still open
        QTest::addColumn<int>("otro");       // presses of "Otro"
        QTest::newRow("Enter in the box: the default button") << true << "box" << int(Qt::Key_Return) << int(mrOk) << 0;
        QTest::newRow("Enter in the box, no default button: nothing")
            << false << "box" << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("Enter on Cancelar") << true << "cancelar" << int(Qt::Key_Return) << int(mrCancel) << 0;
        QTest::newRow("keypad Enter on Cancelar") << true << "cancelar" << int(Qt::Key_Enter) << int(mrCancel) << 0;
        QTest::newRow("Space on Cancelar") << true << "cancelar" << int(Qt::Key_Space) << int(mrCancel) << 0;
        QTest::newRow("Enter on a button without a result") << true << "otro" << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("Space on a button without a result") << true << "otro" << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Enter on Aceptar, no default button")
            << false << "aceptar" << int(Qt::Key_Return) << int(mrOk) << 0;
        QTest::newRow("Esc on Aceptar: the cancel button")
            << true << "aceptar" << int(Qt::Key_Escape) << int(mrCancel) << 0;
    }
    void keysPressTheFocusedButton()
    {
        QFETCH(bool, conDefecto);
        QFETCH(QString, foco);
        QFETCH(int, tecla);
        QFETCH(int, resultado);
        QFETCH(int, otro);
        Ventana v(conDefecto);
        QWidget* w = v.Control(foco);
        w->setFocus(Qt::TabFocusReason);
        QCOMPARE(v.form.focusWidget(), w);
        QTest::keyClick(w, Qt::Key(tecla));
        QCOMPARE(v.form.ModalResult(), resultado);
        QCOMPARE(v.form.isVisible(), resultado == 0);
        QCOMPARE(v.otroPulsado, otro);
    }

    // Tab runs over the buttons: each one Enter would press is drawn as the default one, and only it.
    void theDefaultMarkFollowsTheFocus()
    {
        Ventana v(true);
        v.box->setFocus(Qt::TabFocusReason);
        QVERIFY(v.aceptar->DrawnAsDefault());
        QVERIFY(!v.otro->DrawnAsDefault());
        QTest::keyClick(v.box, Qt::Key_Tab);
        QCOMPARE(v.form.focusWidget(), v.aceptar);
        QVERIFY(v.aceptar->DrawnAsDefault());
        QTest::keyClick(v.aceptar, Qt::Key_Tab);
        QCOMPARE(v.form.focusWidget(), v.cancelar);
        QVERIFY(v.cancelar->DrawnAsDefault());
        QVERIFY(!v.aceptar->DrawnAsDefault());
        QTest::keyClick(v.cancelar, Qt::Key_Tab);
        QVERIFY(v.otro->DrawnAsDefault());
        QVERIFY(!v.cancelar->DrawnAsDefault());
        QTest::keyClick(v.otro, Qt::Key_Tab);
        QCOMPARE(v.form.focusWidget(), v.box);
        QVERIFY(v.aceptar->DrawnAsDefault());
        QVERIFY(!v.otro->DrawnAsDefault());
    }
};

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
