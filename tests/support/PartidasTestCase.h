#pragma once
// What the suites of the two line-item windows (a template's, a project's) share: the header's stored total
// against the sum of its stored lines, and a line's sub-items opened from the keyboard.
#include "platform/rtl/Currency.h"
#include "platform/ui/Grid.h"
#include "support/DemoVRX03.h"

#include <QCoreApplication>
#include <QTableView>
#include <QTest>

namespace testsupport {

class PartidasTestCase : public demovrx03::DemoTestCase {
protected:
    // `cabecera` holds the total, `lineas` the lines with their `Importe`, both keyed by `clave`.
    PartidasTestCase(const char* cabecera, const char* lineas, const char* clave)
        : FCabecera(QString::fromUtf8(cabecera)), FLineas(QString::fromUtf8(lineas)), FClave(QString::fromUtf8(clave))
    {
    }

    rtl::Currency Total(int id) const
    {
        return demo->Dinero(QStringLiteral("select Total from %1 where %2 = ?").arg(FCabecera, FClave), {id});
    }
    rtl::Currency SumaLineas(int id) const
    {
        return demo->Dinero(
            QStringLiteral("select coalesce(sum(Importe), 0) from %1 where %2 = ?").arg(FLineas, FClave), {id});
    }

private:
    QString FCabecera, FLineas, FClave;
};

// The sub-items of a line opened as the user does: its first cell current in the focused lines view, "+".
inline void AbrirSubpartidas(ui::DBTableView* lineas, int fila)
{
    QTableView* t = lineas->Table();
    t->setFocus();
    t->setCurrentIndex(lineas->Model()->index(fila, 0));
    QTest::keyClick(t, Qt::Key_Plus);
    QCoreApplication::processEvents();
}

}  // namespace testsupport
