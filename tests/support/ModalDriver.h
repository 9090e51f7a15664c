#pragma once
// Drives the modal windows that a call opens, one step per window, from outside the call: each window that
// comes up modal runs the next step. Works with windows of a library loaded at run time too, because it
// only uses Qt's own classes and object names. A new window no step expects is recorded and closed, so that
// a call never waits for a person; a window uncovered again when the one above it closes runs a step only
// when the next step is for it, and only once the action started from it (Luego, Clic) has returned. Windows
// are known by their object name; the sibling modules' list, which has none, is "lista".
#include "support/ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace modaldriver {

// A message box as the user saw it.
struct Caja {
    QString Titulo;
    QString Texto;
    QMessageBox::Icon Icono = QMessageBox::NoIcon;
    QStringList Botones;
};

class Conductor : public QObject {
public:
    Conductor() : FWatcher([this](QWidget* w, bool nueva) { return Ofrecida(w, nueva); }) {}

    // The next modal window must be named `objectName`; `accion` works on it and closes it (through Clic).
    Conductor& Ventana(const QString& objectName, std::function<void(QWidget*)> accion)
    {
        FPasos.append({objectName, std::move(accion), 0});
        return *this;
    }
    // The next modal window must be a message box: recorded and answered with the button whose answer
    // (IDOK, IDYES, ...) is `respuesta`, or its default button when 0.
    Conductor& Caja(int respuesta = 0)
    {
        FPasos.append({QString(), nullptr, respuesta == 0 ? -1 : respuesta});
        return *this;
    }

    Conductor& En(const QString& objectName, std::function<void(QWidget*)> accion)
    {
        return Ventana(objectName, std::move(accion));
    }

    // Runs `accion` after the step returned, so that a window it opens finds the conductor free; the window
    // it started from takes no step until it has returned.
    void Luego(std::function<void()> accion)
    {
        FOcupado = true;
        QPointer<QWidget> origen(QApplication::activeModalWidget());
        QTimer::singleShot(0, this, [this, origen, accion = std::move(accion)] {
            FOcupado = false;
            FLanzando.append(origen);
            accion();
            FLanzando.removeOne(origen);
            FWatcher.Recheck();
        });
    }
    // Presses the button after the step returned.
    void Clic(QAbstractButton* boton)
    {
        QPointer<QAbstractButton> b(boton);
        Luego([b] {
            if (b) b->click();
        });
    }
    // Searches the sibling modules' list for `buscar` and chooses the first row it leaves.
    void ElegirEnLista(QWidget* lista, const QString& buscar)
    {
        if (auto* e = Hijo<QLineEdit>(lista, QStringLiteral("txtBuscar"))) e->setText(buscar);
        Clic(Hijo<QAbstractButton>(lista, QStringLiteral("btnSeleccionar")));
    }
    static QString Nombre(QWidget* w)
    {
        if (w->objectName().isEmpty() && w->findChild<QTreeWidget*>(QStringLiteral("lstResultados")))
            return QStringLiteral("lista");
        return w->objectName();
    }

    const QList<modaldriver::Caja>& Cajas() const { return FCajas; }
    // Windows that came when no step, or another step, was waiting.
    const QStringList& Inesperadas() const { return FInesperadas; }
    qsizetype Pendientes() const { return FPasos.size(); }

    // Deep copies: a text may live in a library that is unloaded after the call.
    static QString Copia(const QString& s) { return QString(s.constData(), s.size()); }

    // Helpers for steps.
    template <typename T = QWidget>
    static T* Hijo(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        if (!c) qWarning("modaldriver: no child %s in %s", qPrintable(name), qPrintable(w->objectName()));
        return c;
    }
    // Replaces a text box's text as typed by the user.
    static void Escribir(QWidget* w, const QString& name, const QString& texto)
    {
        if (auto* e = Hijo<QLineEdit>(w, name)) {
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, texto);
        }
    }
    // Chooses the item shown as `texto` in a drop-down list as the user would.
    static bool Elegir(QWidget* w, const QString& name, const QString& texto)
    {
        auto* c = Hijo<QComboBox>(w, name);
        if (!c) return false;
        const int i = c->findText(texto);
        if (i < 0) return false;
        c->setCurrentIndex(i);
        QMetaObject::invokeMethod(c, "activated", Qt::DirectConnection, Q_ARG(int, i));
        return true;
    }
    static QString Texto(QWidget* w, const QString& name)
    {
        QWidget* c = Hijo(w, name);
        return c ? Copia(c->property("text").toString()) : QString();
    }

private:
    struct Paso {
        QString Nombre;  // a window's object name; empty for a box
        std::function<void(QWidget*)> Accion;
        int Respuesta = 0;  // for a box: the answer, -1 the default button
    };

    bool Ofrecida(QWidget* w, bool nueva)
    {
        if (FOcupado) return false;
        if (FLanzando.contains(QPointer<QWidget>(w))) return true;  // offered again when its action returns
        auto* caja = qobject_cast<QMessageBox*>(w);
        const bool espera =
            !FPasos.isEmpty() && (caja ? FPasos.first().Nombre.isEmpty() : FPasos.first().Nombre == Nombre(w));
        if (!espera) {
            if (!nueva) return true;
            FInesperadas.append(caja ? QStringLiteral("box: ") + Copia(caja->text())
                                     : QStringLiteral("window: ") + Copia(Nombre(w)));
            Cerrar(w, caja);
            return true;
        }
        const Paso paso = FPasos.takeFirst();
        if (caja) {
            modaldriver::Caja c;
            c.Titulo = Copia(caja->windowTitle());
            c.Texto = Copia(caja->text());
            c.Icono = caja->icon();
            for (QAbstractButton* b : caja->buttons()) c.Botones.append(Copia(b->text()));
            FCajas.append(c);
            QAbstractButton* elegido = caja->defaultButton();
            if (paso.Respuesta > 0)
                for (QAbstractButton* b : caja->buttons())
                    if (b->property("vrxAnswer").toInt() == paso.Respuesta) elegido = b;
            Clic(elegido ? elegido : caja->buttons().value(0));
        } else {
            paso.Accion(w);
        }
        return true;
    }

    void Cerrar(QWidget* w, QMessageBox* caja)
    {
        if (caja) {
            QAbstractButton* b =
                caja->escapeButton() ? caja->escapeButton() : static_cast<QAbstractButton*>(caja->defaultButton());
            Clic(b ? b : caja->buttons().value(0));
            return;
        }
        FOcupado = true;
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, this, [this, p] {
            FOcupado = false;
            if (auto* d = qobject_cast<QDialog*>(p.data()))
                d->reject();
            else if (p)
                p->close();
        });
    }

    QList<Paso> FPasos;
    QList<modaldriver::Caja> FCajas;
    QStringList FInesperadas;
    QList<QPointer<QWidget>> FLanzando;  // windows whose action is still running
    bool FOcupado = false;
    testsupport::ModalWatcher FWatcher;  // last: it calls back into the members above
};

}  // namespace modaldriver
