#pragma once
// Drives the sibling modules' list windows while they run modally: once the list is up, types a search,
// then chooses the current row or cancels; optionally saves a picture of the window first.
#include "support/ModalWatcher.h"
#include "support/TestFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

namespace pickerdriver {

struct Plan {
    QString Buscar;      // typed into the search box
    bool Elegir = true;  // "Seleccionar", else "Cancelar"
    QString Foto;        // file name in the artefact folder, empty for none
    int Visibles = -1;   // out: rows left visible after the search
    QString Titulo;      // out: the window's caption
};

// Works the next list window that comes up.
inline void Conducir(Plan& plan)
{
    auto* watcher = new testsupport::ModalWatcher;
    watcher->SetHandler([watcher, &plan](QWidget* w, bool) {
        auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("lstResultados"));
        if (!lista) return true;
        watcher->Stop();
        watcher->deleteLater();
        // a deep copy: the caption's text may live in the library, which is unloaded after the call
        const QString titulo = w->windowTitle();
        plan.Titulo = QString(titulo.constData(), titulo.size());
        w->findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->setText(plan.Buscar);
        plan.Visibles = 0;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            plan.Visibles += lista->topLevelItem(i)->isHidden() ? 0 : 1;
        if (!plan.Foto.isEmpty()) w->grab().save(QDir(testsupport::ArtefactFolder()).filePath(plan.Foto));
        w->findChild<QAbstractButton*>(plan.Elegir ? QStringLiteral("btnSeleccionar") : QStringLiteral("btnCancelar"))
            ->click();
        return true;
    });
}

}  // namespace pickerdriver
