#pragma once
// A script of steps on the modal windows a call opens, run from outside the call: each step names the window
// it waits for (its object name, or "lista" for the sibling modules' list) and runs when that window is the
// active modal one. Actions that open further windows go through Luego, so that the step returns first.
// A window that no step claims within a few seconds is recorded and closed, so a test never hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

namespace guion {

class Guion : public QObject {
public:
    using Paso = std::function<void(QWidget*)>;

    Guion()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start();
    }
    Guion& En(const QString& ventana, Paso paso)
    {
        FPasos.append({ventana, std::move(paso)});
        return *this;
    }
    // Runs `accion` after the step has returned (a click that opens a window, a key that closes one).
    void Luego(std::function<void()> accion)
    {
        FOcupado = true;
        QPointer<QWidget> origen(QApplication::activeModalWidget());
        QTimer::singleShot(0, this, [this, origen, accion = std::move(accion)] {
            FOcupado = false;
            FLanzando.append(origen);
            accion();
            FLanzando.removeOne(origen);
        });
    }
    void Clic(QAbstractButton* b)
    {
        QPointer<QAbstractButton> p(b);
        Luego([p] {
            if (p) p->click();
        });
    }
    static QString Nombre(QWidget* w)
    {
        return w->findChild<QTreeWidget*>(QStringLiteral("lstResultados")) ? QStringLiteral("lista") : w->objectName();
    }
    qsizetype Pendientes() const { return FPasos.size(); }
    const QStringList& Inesperadas() const { return FInesperadas; }

private:
    void Tick()
    {
        if (FOcupado) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || FLanzando.contains(QPointer<QWidget>(w))) return;
        if (!FPasos.isEmpty() && Nombre(w) == FPasos.first().Ventana) {
            FEspera = 0;
            const auto paso = FPasos.takeFirst();
            paso.Accion(w);
            return;
        }
        if (++FEspera < 400) return;
        FEspera = 0;
        FInesperadas.append(Nombre(w));
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }

    struct Item {
        QString Ventana;
        Paso Accion;
    };
    QTimer FTimer;
    QList<Item> FPasos;
    QStringList FInesperadas;
    QList<QPointer<QWidget>> FLanzando;   // windows whose action is still running
    bool FOcupado = false;
    int FEspera = 0;
};

}  // namespace guion
