/*
 * Edits the delivery address of dmVRX03's current project through edits bound to its columns, and
 * fills them from one of the customer's stored addresses or from its fiscal address. Each show
 * reloads the stored addresses for the project's id_cliente; "Tomar" copies the current one, "Usar
 * fiscal" opens the fiscal query, copies its row and closes it. Both copies go through
 * CopiarDireccion, which only puts the header in Edit and writes its columns; nothing here posts.
 */
#include "production/fProduccionDatosCliente.h"

#include "platform/os/Sound.h"
#include "platform/ui/MessageBox.h"
#include "production/dVRX03.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmProduccionDatosCliente::TfrmProduccionDatosCliente(QWidget* AOwner) : ui::Form(AOwner)
{
    setObjectName(QStringLiteral("frmProduccionDatosCliente"));
    SetCaption(QStringLiteral("Datos del cliente"));
    setWindowFlag(Qt::Tool, true);

    lcbDirecciones = new ui::DBLookupComboBox(this);
    btnDireccion = new ui::Button(QStringLiteral("Tomar"), this);
    btnDireccion->SetFlat(true);
    btnFiscal = new ui::Button(QStringLiteral("Usar fiscal"), this);
    btnFiscal->SetFlat(true);
    auto texto = [this](const char* nombre, const QString& placeholder) {
        auto* e = new ui::DBEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setPlaceholderText(placeholder);
        return e;
    };
    dbtCalle = texto("dbtCalle", QStringLiteral("Calle"));
    dbtInterior = texto("dbtInterior", QStringLiteral("Interior"));
    dbtExterior = texto("dbtExterior", QStringLiteral("Exterior"));
    dbtColonia = texto("dbtColonia", QStringLiteral("Colonia"));
    dbtMunicipio = texto("dbtMunicipio", QStringLiteral("Municipio"));
    dbtEstado = texto("dbtEstado", QStringLiteral("Estado"));
    dbtCP = texto("dbtCP", QStringLiteral("CP"));
    btnCerrar = new ui::Button(QStringLiteral("Cerrar"), this);
    // Cerrar is both the OK and the Escape button, so every way out leaves the header edited but
    // unposted.
    btnCerrar->SetModalResult(ui::mrOk);
    btnCerrar->SetCancel(true);
    lcbDirecciones->setObjectName(QStringLiteral("lcbDirecciones"));
    btnDireccion->setObjectName(QStringLiteral("btnDireccion"));
    btnFiscal->setObjectName(QStringLiteral("btnFiscal"));
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));

    auto* domicilio = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Domicilio:"), this);
    etiqueta->setBuddy(lcbDirecciones);
    domicilio->addWidget(etiqueta);
    domicilio->addWidget(lcbDirecciones, 1);
    domicilio->addWidget(btnDireccion);
    domicilio->addWidget(btnFiscal);

    // Widths follow the columns' lengths: numbers and the postal code narrow, the neighbourhood wide.
    auto* grid = new QVBoxLayout;
    grid->addWidget(dbtCalle);
    auto* numeros = new QHBoxLayout;
    numeros->addWidget(dbtExterior, 1);
    numeros->addWidget(dbtInterior, 1);
    numeros->addWidget(dbtColonia, 3);
    grid->addLayout(numeros);
    auto* lugar = new QHBoxLayout;
    lugar->addWidget(dbtMunicipio, 2);
    lugar->addWidget(dbtEstado, 2);
    lugar->addWidget(dbtCP, 1);
    grid->addLayout(lugar);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(btnCerrar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(domicilio);
    raiz->addLayout(grid);
    raiz->addLayout(pie);
    resize(560, sizeHint().height());

    TdmVRX03* dm = dmVRX03;
    lcbDirecciones->SetListSource(&dm->dtsDirecciones, QStringLiteral("id_clientedireccion"),
                                  QStringLiteral("Descripcion"));
    db::DataSource* ds = &dm->dtsProduccion;
    dbtCalle->Bind(ds, QStringLiteral("Calle"));
    dbtInterior->Bind(ds, QStringLiteral("Interior"));
    dbtExterior->Bind(ds, QStringLiteral("Exterior"));
    dbtColonia->Bind(ds, QStringLiteral("Colonia"));
    dbtMunicipio->Bind(ds, QStringLiteral("Municipio"));
    dbtEstado->Bind(ds, QStringLiteral("Estado"));
    dbtCP->Bind(ds, QStringLiteral("CP"));

    btnDireccion->SetOnClick([this] { btnDireccionClick(); });
    btnFiscal->SetOnClick([this] { btnFiscalClick(); });
    SetOnShow([this] { FormShow(); });
}

TfrmProduccionDatosCliente::~TfrmProduccionDatosCliente() = default;

const QStringList& TfrmProduccionDatosCliente::ColumnasDireccion()
{
    // Pais is copied with the rest although no edit on this form shows it.
    static const QStringList columnas = {
        QStringLiteral("Calle"),     QStringLiteral("Exterior"), QStringLiteral("Interior"), QStringLiteral("Colonia"),
        QStringLiteral("Municipio"), QStringLiteral("Estado"),   QStringLiteral("Pais"),     QStringLiteral("CP")};
    return columnas;
}

namespace {

// Copies the address of the source's current row (none: empty texts) into the header.
void CopiarDireccion(db::Dataset& AOrigen)
{
    db::Dataset& header = dmVRX03->fdqProduccion;
    // A browsing header is put in Edit; one already in Edit or Insert keeps its state, so the copy
    // joins the edit in progress.
    if (header.State() == db::DataSetState::Browse) header.Edit();
    // With no active or non-empty source every address column is cleared: a customer without a
    // fiscal address leaves all eight columns empty.
    const bool vacio = !AOrigen.Active() || AOrigen.IsEmpty();
    for (const QString& columna : TfrmProduccionDatosCliente::ColumnasDireccion()) {
        const QString valor = vacio ? QString() : AOrigen.FieldByName(columna).AsString();
        header.FieldByName(columna).SetAsString(valor);
    }
}

qint64 IDCliente()
{
    return dmVRX03->fdqProduccion.FieldByName(QStringLiteral("id_cliente")).AsLargeInt();
}

}  // namespace

void TfrmProduccionDatosCliente::FormShow()
{
    // Reopened on each show so the list matches whichever customer the current project has now.
    db::Query& q = dmVRX03->fdqDirecciones;
    q.Close();
    q.ParamByName(QStringLiteral("id_cliente")).SetAsLargeInt(IDCliente());
    q.Open();
}

void TfrmProduccionDatosCliente::btnDireccionClick()
{
    CopiarDireccion(dmVRX03->fdqDirecciones);
    // The beep is the only sign that the copy happened.
    os::MessageBeep(ui::MB_ICONINFORMATION);
}

void TfrmProduccionDatosCliente::btnFiscalClick()
{
    db::Query& q = dmVRX03->fdqFiscal;
    q.Close();
    q.ParamByName(QStringLiteral("id")).SetAsLargeInt(IDCliente());
    q.Open();
    CopiarDireccion(q);
    os::MessageBeep(ui::MB_ICONINFORMATION);
    // Closed right after the copy; the next click reopens it with the customer current then.
    q.Close();
}
