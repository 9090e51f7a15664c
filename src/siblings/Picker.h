#pragma once
// The searchable list window of the sibling modules: rows read from the suite's database, a search box that
// keeps the rows holding every typed word, and "Seleccionar" / "Cancelar".
#include "platform/ui/Dialog.h"

#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

class QLineEdit;
class QTreeWidget;

namespace siblings {

class TfrmBuscarLista : public ui::Form {
    Q_OBJECT
public:
    // Columns: the captions of the shown columns; each row is its key followed by one value per column.
    TfrmBuscarLista(const QString& ACaption, const QStringList& AColumnas, QWidget* AParent = nullptr);

    void SetFilas(const QList<QVariantList>& AFilas);
    void Filtrar(const QString& ATexto);
    // Key and shown values of the chosen row; null when none.
    QVariant Clave() const;
    QVariantList Fila() const;

    QLineEdit* txtBuscar;
    QTreeWidget* lstResultados;
    ui::Button* btnSeleccionar;
    ui::Button* btnCancelar;

private:
    void ActualizarBoton();
    QList<QVariantList> FFilas;
};

// Runs the list over the suite's database: reads "config.ini" beside the running executable, connects,
// runs `sql` (its first column the key, then one column per caption) and shows the list modally over
// `handle`. True when the user chose a row, which `elegida` receives. Failures are shown and give false.
bool MostrarLista(quint64 handle, const QString& caption, const QStringList& columnas, const QString& sql,
                  QVariantList& elegida);

// An exported picker's answer: 1 with the key of the row `mostrar` chose in `id`, else 0, also when
// anything fails (nothing may cross the C boundary).
uint8_t ElegirClave(int64_t* id, const std::function<bool(QVariantList&)>& mostrar);

}  // namespace siblings
