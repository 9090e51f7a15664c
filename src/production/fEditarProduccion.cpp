/*
 * Builds the project header editor as data controls bound to dtsProduccion of dmVRX03. Three of
 * them are lookups, filled from the orders, customers and personnel lists of the same module. The
 * folio is read-only, and its hint label is enabled only while the record is new, through
 * NuevoCambiado. Aceptar closes with mrOk only when Validacion passes. The customer-data button
 * opens TfrmProduccionDatosCliente modally over this form.
 */
#include "production/fEditarProduccion.h"

#include "platform/ui/FormParts.h"
#include "production/dVRX03.h"
#include "production/fProduccionDatosCliente.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmEditarProduccion::TfrmEditarProduccion(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmEditarProduccion"));
    SetCaption(QStringLiteral("Editar proyecto"));

    dbtFolio = new ui::DBEdit(this);
    // The user never types the folio; the label beside it tells them it is assigned on saving.
    dbtFolio->SetReadOnly(true);
    lblFolio = new QLabel(QStringLiteral("El folio se asigna al guardar"), this);
    {
        QFont f = lblFolio->font();
        // Scales the label's font to 85 percent of its point size, so a 10-point font becomes 8.5
        // points.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        lblFolio->setFont(f);
        // no colour of its own: the style greys it when disabled (an existing project keeps its folio)
    }
    ddeFecha = new ui::DBDateEdit(this);
    dlcPedido = new ui::DBLookupComboBox(this);
    dlcCliente = new ui::DBLookupComboBox(this);
    btnDatosCliente = new ui::Button(QStringLiteral("Datos del cliente..."), this);
    btnDatosCliente->SetFlat(true);
    dbtOrdenCompraCliente = new ui::DBEdit(this);
    dbtDescripcion = new ui::DBEdit(this);
    dlcPersonaEncargada = new ui::DBLookupComboBox(this);
    ddeFechaProduccion = new ui::DBDateEdit(this);
    ddeFechaEntrega = new ui::DBDateEdit(this);
    dbmNotas = new ui::DBMemo(this);
    dbmNotas->setTabChangesFocus(true);
    dbtIDProduccion = new ui::DBText(this);
    dbtUID = new ui::DBText(this);
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = ui::NewCancelButton(this);

    ui::SetObjectNames({{dbtFolio, "dbtFolio"},
                        {lblFolio, "lblFolio"},
                        {ddeFecha, "ddeFecha"},
                        {dlcPedido, "dlcPedido"},
                        {dlcCliente, "dlcCliente"},
                        {btnDatosCliente, "btnDatosCliente"},
                        {dbtOrdenCompraCliente, "dbtOrdenCompraCliente"},
                        {dbtDescripcion, "dbtDescripcion"},
                        {dlcPersonaEncargada, "dlcPersonaEncargada"},
                        {ddeFechaProduccion, "ddeFechaProduccion"},
                        {ddeFechaEntrega, "ddeFechaEntrega"},
                        {dbmNotas, "dbmNotas"},
                        {dbtIDProduccion, "dbtIDProduccion"},
                        {dbtUID, "dbtUID"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"}});

    auto* grid = new QGridLayout;
    int fila = 0;
    // A control with a companion keeps its own row, so that the companion does not narrow the other rows.
    auto agregar = [&](const QString& texto, QWidget* control, QWidget* extra = nullptr) {
        grid->addWidget(ui::NewBuddyLabel(texto, control, this), fila, 0, Qt::AlignRight | Qt::AlignVCenter);
        if (extra) {
            auto* fila2 = new QHBoxLayout;
            // The folio keeps its fixed width (stretch 0), and the trailing stretch keeps its hint
            // against it. Any other control, here the customer lookup, takes stretch 1, so its
            // companion button sits at the right edge.
            fila2->addWidget(control, control == dbtFolio ? 0 : 1);
            fila2->addWidget(extra);
            if (control == dbtFolio) fila2->addStretch(1);
            // Both branches span columns 1 and 2, so every row ends at the same right edge while
            // column 1 stretches.
            grid->addLayout(fila2, fila, 1, 1, 2);
        } else {
            grid->addWidget(control, fila, 1, 1, 2);
        }
        ++fila;
    };
    dbtFolio->setFixedWidth(140);
    agregar(QStringLiteral("Folio:"), dbtFolio, lblFolio);
    agregar(QStringLiteral("Fecha:"), ddeFecha);
    agregar(QStringLiteral("Pedido:"), dlcPedido);
    agregar(QStringLiteral("Cliente:"), dlcCliente, btnDatosCliente);
    agregar(QStringLiteral("Orden de compra del cliente:"), dbtOrdenCompraCliente);
    agregar(QStringLiteral("Descripción:"), dbtDescripcion);
    agregar(QStringLiteral("Encargado:"), dlcPersonaEncargada);
    agregar(QStringLiteral("En produccion:"), ddeFechaProduccion);
    agregar(QStringLiteral("Fecha promesa de entrega:"), ddeFechaEntrega);
    // The notes row is added without agregar so that its label can align to the top of the memo.
    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Notas:"), dbmNotas, this), fila, 0,
                    Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(dbmNotas, fila, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    dbmNotas->setFixedHeight(90);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grid);
    raiz->addLayout(ui::NewFooter({dbtIDProduccion, dbtUID}, {btnAceptar, btnCancelar}));
    ui::FixSizeToLayout(this, 600);

    Validacion()->Agregar(QStringLiteral("Fecha"), ddeFecha);
    Validacion()->Agregar(QStringLiteral("Descripcion"), dbtDescripcion);
    Validacion()->Agregar(QStringLiteral("Cliente"), dlcCliente);
    // An empty hook: the project has no check beyond the three required controls above.
    Validacion()->SetOnValidarExtra([](bool& /*ACorrecto*/) {});

    TdmVRX03* dm = dmVRX03;
    db::DataSource* ds = &dm->dtsProduccion;
    dbtFolio->Bind(ds, QStringLiteral("Folio"));
    ddeFecha->Bind(ds, QStringLiteral("Fecha"));
    dlcPedido->Bind(ds, QStringLiteral("id_pedido"));
    // The combo stores id_pedido and shows Folio and Razon_Social from dtsPedidos. The other two
    // lookups follow the same pattern: one key field stored and one display field shown.
    dlcPedido->SetListSource(&dm->dtsPedidos, QStringLiteral("id_pedido"), QStringLiteral("Folio;Razon_Social"));
    dlcCliente->Bind(ds, QStringLiteral("id_cliente"));
    dlcCliente->SetListSource(&dm->dtsClientes, QStringLiteral("id_cliente"), QStringLiteral("razon_social"));
    dbtOrdenCompraCliente->Bind(ds, QStringLiteral("Orden_Compra_Cliente"));
    dbtDescripcion->Bind(ds, QStringLiteral("Descripcion"));
    dlcPersonaEncargada->Bind(ds, QStringLiteral("id_empleado_encargado"));
    // The personnel key id_personal is written into the project's id_empleado_encargado field.
    dlcPersonaEncargada->SetListSource(&dm->dtsPersonal, QStringLiteral("id_personal"),
                                       QStringLiteral("NombreCompleto"));
    ddeFechaProduccion->Bind(ds, QStringLiteral("Fecha_Produccion"));
    ddeFechaEntrega->Bind(ds, QStringLiteral("Fecha_Promesa"));
    dbmNotas->Bind(ds, QStringLiteral("Notas"));
    dbtIDProduccion->Bind(ds, QStringLiteral("id_produccion"));
    dbtUID->Bind(ds, QStringLiteral("UID"));

    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    btnDatosCliente->SetOnClick([this] { btnDatosClienteClick(); });
    SetOnShow([this] { ddeFecha->setFocus(Qt::OtherFocusReason); });
}

// Runs the base handling first, then enables the folio hint only for a new record, so an existing
// project shows it disabled.
void TfrmEditarProduccion::NuevoCambiado()
{
    TXELFormEdit::NuevoCambiado();
    lblFolio->setEnabled(Nuevo());
}

void TfrmEditarProduccion::btnAceptarClick()
{
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmEditarProduccion::btnDatosClienteClick()
{
    // The dialog lives on the stack with this form as parent and is destroyed when the method
    // returns.
    TfrmProduccionDatosCliente frm(this);
    frm.ShowModal();
}
