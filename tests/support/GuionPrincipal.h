#pragma once
// Drives a call's main window and the windows it opens from inside: the main window's script runs once,
// from the window's own event loop, so that the windows it opens (an editor, a picker) are modal loops of
// their own in which the next window script runs. Scripts end by pressing a button of their window; a
// window still open after its script, or one no script waits for, is recorded and closed, so that a failed
// step never waits for a person.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace guion {

class GuionPrincipal : public QObject {
public:
    explicit GuionPrincipal(QString APrincipal, std::function<void(QWidget*)> AAccion)
        : FPrincipal(std::move(APrincipal)), FAccion(std::move(AAccion))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start();
    }
    // The next window of that name that shows runs `accion`.
    GuionPrincipal& Luego(const QString& ANombre, std::function<void(QWidget*)> AAccion)
    {
        FPasos.append({ANombre, std::move(AAccion)});
        return *this;
    }
    const QStringList& Inesperadas() const { return FInesperadas; }
    qsizetype Pendientes() const { return FPasos.size(); }

private:
    struct Paso {
        QString Nombre;
        std::function<void(QWidget*)> Accion;
    };
    void Tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("guionVisto").toBool()) return;
        w->setProperty("guionVisto", true);
        std::function<void(QWidget*)> accion;
        if (!FHecho && w->objectName() == FPrincipal) {
            FHecho = true;
            accion = FAccion;
        } else if (!FPasos.isEmpty() && FPasos.first().Nombre == w->objectName()) {
            accion = FPasos.takeFirst().Accion;
        } else {
            FInesperadas.append(w->objectName());
        }
        QPointer<QWidget> vivo(w);
        QTimer::singleShot(0, this, [this, vivo, accion] {
            if (accion && vivo) accion(vivo);
            if (vivo && vivo->isVisible()) {
                if (accion) FInesperadas.append(vivo->objectName() + QStringLiteral(" left open"));
                if (auto* d = qobject_cast<QDialog*>(vivo.data())) d->reject();
            }
        });
    }

    QString FPrincipal;
    std::function<void(QWidget*)> FAccion;
    bool FHecho = false;
    QList<Paso> FPasos;
    QStringList FInesperadas;
    QTimer FTimer;
};

}  // namespace guion
