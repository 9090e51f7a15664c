/*
 * Builds the template header editor as a grid of labelled data controls, all bound to
 * dtsPlantillas of dmVRX03, with the template's id and UID shown grey in the footer beside the
 * buttons. Validacion(), holding the required controls and the ValidarExtra hook, decides whether
 * Aceptar closes the dialog with mrOk. The caller acts on that modal result.
 */
#include "production/fEditarPlantilla.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/FormParts.h"
#include "production/dVRX03.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmEditarPlantilla::TfrmEditarPlantilla(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmEditarPlantilla"));
    SetCaption(QStringLiteral("Editar plantilla"));

    ddeFecha = new ui::DBDateEdit(this);
    dbtDescripcion = new ui::DBEdit(this);
    dceCosto = new ui::DBCurrencyEdit(this);
    dceTotal = new ui::DBCurrencyEdit(this);
    dbmObservaciones = new ui::DBMemo(this);
    dbmObservaciones->setTabChangesFocus(true);
    dbmObservaciones->setFixedHeight(90);
    dbtIDPlantilla = new ui::DBText(this);
    dbtUID = new ui::DBText(this);
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = ui::NewCancelButton(this);

    ui::SetObjectNames({{ddeFecha, "ddeFecha"},
                        {dbtDescripcion, "dbtDescripcion"},
                        {dceCosto, "dceCosto"},
                        {dceTotal, "dceTotal"},
                        {dbmObservaciones, "dbmObservaciones"},
                        {dbtIDPlantilla, "dbtIDPlantilla"},
                        {dbtUID, "dbtUID"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"}});

    auto* grid = new QGridLayout;
    int fila = 0;
    // The lambda captures fila by reference, so each call fills the next row: a buddy label in
    // column 0 and the control in column 1. Rows are vertically centred unless the caller passes
    // another alignment.
    auto agregar = [&](const QString& texto, QWidget* control, Qt::Alignment alineacion = Qt::AlignVCenter) {
        grid->addWidget(ui::NewBuddyLabel(texto, control, this), fila, 0, Qt::AlignRight | alineacion);
        grid->addWidget(control, fila, 1);
        ++fila;
    };
    ddeFecha->setFixedWidth(140);
    dceCosto->setFixedWidth(160);
    dceTotal->setFixedWidth(160);
    agregar(QStringLiteral("Fecha:"), ddeFecha);
    agregar(QStringLiteral("Descripción:"), dbtDescripcion);
    agregar(QStringLiteral("Costo:"), dceCosto);
    agregar(QStringLiteral("Total:"), dceTotal);
    // The notes pass AlignTop so their label sits level with the top of the 90-pixel memo rather
    // than its middle.
    agregar(QStringLiteral("Notas:"), dbmObservaciones, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    // Only the two identifier texts are greyed; they are shown for reference and take no input.
    for (ui::DBText* t : {dbtIDPlantilla, dbtUID}) t->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grid);
    raiz->addLayout(ui::NewFooter({dbtIDPlantilla, dbtUID}, {btnAceptar, btnCancelar}));
    ui::FixSizeToLayout(this, 520);

    // The names given here label the required controls for Validacion; the extra hook adds the
    // check on the total.
    Validacion()->Agregar(QStringLiteral("Fecha"), ddeFecha);
    Validacion()->Agregar(QStringLiteral("Descripcion"), dbtDescripcion);
    Validacion()->Agregar(QStringLiteral("Costo aproximado"), dceCosto);
    Validacion()->Agregar(QStringLiteral("Total"), dceTotal);
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });

    // Every control binds to the same source, so all of them show and edit the current template
    // row. dmVRX03 is dereferenced here, so it must already exist.
    db::DataSource* ds = &dmVRX03->dtsPlantillas;
    ddeFecha->Bind(ds, QStringLiteral("Fecha"));
    dbtDescripcion->Bind(ds, QStringLiteral("Descripcion"));
    dceCosto->Bind(ds, QStringLiteral("Costo"));
    dceTotal->Bind(ds, QStringLiteral("Total"));
    dbmObservaciones->Bind(ds, QStringLiteral("Notas"));
    dbtIDPlantilla->Bind(ds, QStringLiteral("id_plantilla"));
    dbtUID->Bind(ds, QStringLiteral("UID"));

    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    SetOnShow([this] { ddeFecha->setFocus(Qt::OtherFocusReason); });
}

void TfrmEditarPlantilla::btnAceptarClick()
{
    // When validation fails the dialog stays open with the focus where the failing check left it.
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

// Accepts only a total that reads as an amount above zero. An unreadable or empty total makes
// Value return false, and a zero or negative one fails the comparison. Both show the error, move
// the focus to the total and clear ACorrecto. ACorrecto is never set to true here, so a failure
// found earlier stands.
void TfrmEditarPlantilla::ValidarExtra(bool& ACorrecto)
{
    rtl::Currency total;
    // the amount itself, not the text its format rounds to cents
    if (dceTotal->Value(total) && total > rtl::Currency(0)) return;
    GlobalMsg->ShowMsgError(QStringLiteral("Indique el total de producción"));
    dceTotal->setFocus(Qt::OtherFocusReason);
    ACorrecto = false;
}
