// The base edit window: the new-record flag and its hook, its validation object, and the registry path.
#include "foundation/Quelb.Forms.h"

#include <QLineEdit>
#include <QTest>

namespace {
class CountingForm : public TQuelbFormEdit {
public:
    using TQuelbFormEdit::TQuelbFormEdit;
    int Calls = 0;
    QList<bool> Seen;

protected:
    // Calls the base hook first, then records the call and the flag value it sees.
    void NuevoCambiado() override
    {
        TQuelbFormEdit::NuevoCambiado();
        ++Calls;
        Seen << Nuevo();
    }
};
}  // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void nuevoCallsTheHookOnEveryWrite()
    {
        CountingForm f;
        QVERIFY(!f.Nuevo());
        QCOMPARE(f.Calls, 0);
        // Setting the same value twice still calls the hook each time.
        f.SetNuevo(true);
        f.SetNuevo(true);
        QCOMPARE(f.Calls, 2);
        f.SetNuevo(false);
        QCOMPARE(f.Seen, (QList<bool>{true, true, false}));
    }

    void ownsItsValidation()
    {
        auto* f = new TQuelbFormEdit;
        auto* edit = new QLineEdit(f);
        // The form creates its validation object when it is constructed.
        QVERIFY(f->Validacion());
        f->Validacion()->Agregar(QStringLiteral("Dato"), edit);
        QCOMPARE(f->Validacion()->Controles(QStringLiteral("Dato")), edit);
        delete f;  // validation first, then the controls: nothing dangles
    }

    void registryPath()
    {
        // The registry path exists only between startup and shutdown; after shutdown it reads
        // empty.
        QuelbFormsStartup();
        QCOMPARE(RutaRegistroForms(), QStringLiteral("\\software\\qlb\\Forms"));
        QuelbFormsShutdown();
        QVERIFY(RutaRegistroForms().isEmpty());
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
