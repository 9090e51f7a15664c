/*
 * Supplies the searchable list window and the two helpers that the sibling modules' exported
 * pickers are built on. MostrarLista loads the settings the way the module does, opens a
 * connection and reads every row of the given query into lists of variants. It then hands the rows
 * to TfrmBuscarLista: SetFilas fills the tree, Filtrar hides the rows that lack any typed word,
 * and Fila returns the chosen row. Each tree item keeps the index of its source row, so filtering
 * never loses the link to the full row and its key. ElegirClave wraps a picker so that only 1 or
 * 0, with the key written to the caller's id, crosses the C boundary.
 */
#include "siblings/Picker.h"

#include "core/dBase.h"
#include "core/uGral.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/os/FileNames.h"
#include "platform/os/Paths.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SearchBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace siblings {

namespace {

// True only for values whose stored type is the runtime's currency type. Both the cell text and
// the right alignment depend on this test.
bool EsDinero(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<rtl::Currency>();
}

// Gives the text shown in one cell. A null value gives an empty cell, a date-time shows as
// day/month/year through the runtime's formatter, money uses the runtime's money format, and every
// other value uses QVariant's own text.
QString Texto(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDateTime());
    if (EsDinero(v)) return rtl::FormatMoney(v.value<rtl::Currency>());
    return v.toString();
}

}  // namespace

// Builds the window in code: the search row on top, the list filling the middle, and the buttons
// at the bottom right. Seleccionar is the default button and carries the OK modal result, so Enter
// or a click closes the window as chosen. A double-click on a visible item closes it the same way.
// ActualizarBoton runs last, so the button starts disabled while the list is still empty.
TfrmBuscarLista::TfrmBuscarLista(const QString& ACaption, const QStringList& AColumnas, QWidget* AParent)
    : ui::Form(AParent)
{
    SetCaption(ACaption);
    resize(640, 400);
    auto* layout = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Buscar:"), this));
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    fila->addWidget(txtBuscar, 1);
    layout->addLayout(fila);

    lstResultados = new QTreeWidget(this);
    lstResultados->setObjectName(QStringLiteral("lstResultados"));
    lstResultados->setRootIsDecorated(false);
    lstResultados->setUniformRowHeights(true);
    lstResultados->setAllColumnsShowFocus(true);
    lstResultados->setHeaderLabels(AColumnas);
    lstResultados->header()->setStretchLastSection(true);
    layout->addWidget(lstResultados, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    btnSeleccionar = new ui::Button(QStringLiteral("Seleccionar"), this);
    btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
    btnSeleccionar->SetDefault(true);
    btnSeleccionar->SetModalResult(ui::mrOk);
    btnCancelar = ui::NewCancelButton(this);
    botones->addWidget(btnSeleccionar);
    botones->addWidget(btnCancelar);
    layout->addLayout(botones);

    connect(txtBuscar, &QLineEdit::textChanged, this, &TfrmBuscarLista::Filtrar);
    ui::MoveListFromSearchBox(txtBuscar, lstResultados);
    connect(lstResultados, &QTreeWidget::currentItemChanged, this, [this] { ActualizarBoton(); });
    connect(lstResultados, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && !item->isHidden()) SetModalResult(ui::mrOk);
    });
    ActualizarBoton();
}

// Keeps the rows and rebuilds every item. Column 0 of each row is the key and is never shown, so
// value c goes to tree column c - 1. The item stores its row index i under UserRole so that Fila
// can find the full row again. Example: the row {17, "A-1", "Tornillo", money 3.50} shows three
// cells, and the last one is right-aligned. The final Filtrar call applies text that is already
// typed to the new rows.
void TfrmBuscarLista::SetFilas(const QList<QVariantList>& AFilas)
{
    FFilas = AFilas;
    lstResultados->clear();
    for (int i = 0; i < FFilas.size(); ++i) {
        QStringList textos;
        for (int c = 1; c < FFilas.at(i).size(); ++c) textos << Texto(FFilas.at(i).at(c));
        auto* item = new QTreeWidgetItem(lstResultados, textos);
        item->setData(0, Qt::UserRole, i);
        // money is read right-aligned, its column's caption with it
        for (int c = 1; c < FFilas.at(i).size(); ++c)
            if (EsDinero(FFilas.at(i).at(c))) {
                // The item's cell and the header caption are both aligned right, so the caption
                // ends up right-aligned if any row holds money in that column.
                item->setTextAlignment(c - 1, Qt::AlignRight | Qt::AlignVCenter);
                lstResultados->headerItem()->setTextAlignment(c - 1, Qt::AlignRight | Qt::AlignVCenter);
            }
    }
    // Widths follow the rebuilt contents before filtering hides anything, so they do not change
    // while the user types.
    for (int c = 0; c < lstResultados->columnCount(); ++c) lstResultados->resizeColumnToContents(c);
    Filtrar(txtBuscar->text());
}

// Splits the text at spaces, drops empty pieces, and keeps a row only when every word appears,
// ignoring case, somewhere in its cells joined with spaces. With no words, every row shows.
// Example: "tor 3.5" keeps a row showing "Tornillo" and "3.50" even though the two words sit in
// different columns. A word has no spaces, so it cannot match across the space between two cells.
void TfrmBuscarLista::Filtrar(const QString& ATexto)
{
    const QStringList palabras = ATexto.split(u' ', Qt::SkipEmptyParts);
    QTreeWidgetItem* primera = nullptr;
    for (int i = 0; i < lstResultados->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstResultados->topLevelItem(i);
        QString todo;
        for (int c = 0; c < lstResultados->columnCount(); ++c) todo += item->text(c) + u' ';
        bool visible = true;
        for (const QString& p : palabras) visible = visible && todo.contains(p, Qt::CaseInsensitive);
        item->setHidden(!visible);
        if (visible && !primera) primera = item;
    }
    QTreeWidgetItem* actual = lstResultados->currentItem();
    // If the current row is missing or now hidden, the first visible row becomes current. When
    // nothing matches, this is null and no row is current.
    if (!actual || actual->isHidden()) lstResultados->setCurrentItem(primera);
    // the current row stays highlighted, whatever hiding the others did to the selection
    if (QTreeWidgetItem* item = lstResultados->currentItem(); item && !item->isHidden()) item->setSelected(true);
    ActualizarBoton();
}

// Maps the current visible item back to its full source row, key included, through the stored
// index. No current item, or a hidden one, gives an empty list.
QVariantList TfrmBuscarLista::Fila() const
{
    const QTreeWidgetItem* item = lstResultados->currentItem();
    if (!item || item->isHidden()) return {};
    return FFilas.value(item->data(0, Qt::UserRole).toInt());
}

// The first value of the chosen row, or a null QVariant when there is none.
QVariant TfrmBuscarLista::Clave() const
{
    const QVariantList fila = Fila();
    return fila.isEmpty() ? QVariant() : fila.first();
}

// The button is enabled only when the key is not null. This covers an empty list, all rows
// filtered out, and a row whose key column read as null.
void TfrmBuscarLista::ActualizarBoton()
{
    btnSeleccionar->setEnabled(!Clave().isNull());
}

// Returns false without showing anything when no application can be ensured, and sets the host
// handle only when it is non-zero. Only rtl::Exception raised while reading is caught; it is shown
// under the caption and gives false. Other exception types reach the caller. The connection and
// query belong to the try block, so they are closed before the window appears.
bool MostrarLista(quint64 handle, const QString& caption, const QStringList& columnas, const QString& sql,
                  QVariantList& elegida)
{
    if (!ui::EnsureApplication()) return false;
    if (handle) ui::App().SetHandle(handle);
    QList<QVariantList> filas;
    try {
        // The same settings the module reads: "config.ini" beside the executable, or the current database
        // of the bases file in multi-database mode.
        TConfig config(os::FindFileNoCase(os::ExecutableFolder(), QStringLiteral("config.ini")));
        TQLBDatosBase datos(&config);
        // In multi-database mode the settings of the current base are loaded; otherwise those of
        // the configuration file itself.
        if (config.Bases()->MultiBase())
            config.Bases()->CargarDatos(config.Bases()->BaseActual(), &datos);
        else
            datos.CargarConfig();
        // A SQLite file named relatively is beside the host executable.
        const QString base = os::NativePath(datos.Base());
        // Only a relative SQLite path is rebased. For example, "datos/base.db" becomes that path
        // inside the executable's folder. Absolute paths, empty paths and other drivers are left
        // unchanged.
        if (datos.Driver().compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0 && !base.isEmpty() &&
            !QDir::isAbsolutePath(base))
            datos.SetBase(QDir(os::ExecutableFolder()).filePath(base));
        db::Connection conexion;
        TdmBase::ConfigurarConexion(conexion, datos);
        conexion.Open();
        db::Query q(&conexion);
        q.SetSQL(sql);
        q.Open();
        // Copies every field in query column order, so column 0 stays the key that TfrmBuscarLista
        // expects.
        while (!q.Eof()) {
            QVariantList fila;
            for (int c = 0; c < q.FieldCount(); ++c) fila << q.Fields(c).Value();
            filas << fila;
            q.Next();
        }
        q.Close();
    } catch (const rtl::Exception& e) {
        ui::MessageBox(QStringLiteral("No se pudo leer la lista de la base de datos.\r\n\r\n") + e.Message(), caption,
                       ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    TfrmBuscarLista frm(caption, columnas);
    frm.SetFilas(filas);
    // Cancel, closing the window or any other non-positive result gives false and leaves elegida
    // untouched.
    if (!ui::IsPositiveResult(frm.ShowModal())) return false;
    elegida = frm.Fila();
    // elegida is overwritten here. The result is true only when a visible row was current at
    // close.
    return !elegida.isEmpty();
}

// A null id gives 0 without showing anything. The key is read from column 0 as a 64-bit integer
// and written to *id only on success. Because of the catch-all, no exception of any type leaves
// this function.
uint8_t ElegirClave(int64_t* id, const std::function<bool(QVariantList&)>& mostrar)
{
    if (!id) return 0;
    try {
        QVariantList fila;
        if (!mostrar(fila)) return 0;
        *id = fila.at(0).toLongLong();
        return 1;
    } catch (...) {
        return 0;
    }
}

}  // namespace siblings
