/*
 * Builds the line-items window of the current dmVRX03 project and two helpers it shares with other
 * line grids. The constructor lays out the header texts, a lines grid with a nested sub-items
 * level, and the footer. It binds everything last in AsignarDatos, because AsignarDatosPartidas
 * looks up the product column the constructor has already created. The search button fills a new
 * or existing line from the products module or from a line of the project's order, and posts it at
 * once. Accepting posts the cell editors first, then runs validation, whose extra rule requires at
 * least one line.
 */
#include "production/fProyectoPartidas.h"

#include "core/uDLL.h"
#include "core/uXEL.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"
#include "production/fBuscarPedidoDetalle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shown in place of the order's folio and customer when the header's id_pedido is 0.
constexpr char sSinPedido[] = "No hay pedido asignado";
constexpr char sSinPartidas[] = "Debe capturar por lo menos un producto para producci\u00f3n";
constexpr char sCaptionMemo[] = "Editar descripci\u00f2n de la Subpartida";
constexpr char sCaptionEditForm[] = "Editar detalle de subpartida";

// True while the dataset holds an unposted row, either an edit of an existing row or an insert;
// every other state gives false.
bool Editando(const db::Dataset& ADataSet)
{
    return ADataSet.State() == db::DataSetState::Edit || ADataSet.State() == db::DataSetState::Insert;
}

// Only the background colour of the style reaches the column; nothing else in TStyle is copied.
void Estilo(ui::GridColumn& AColumn, const TStyle& AContenido)
{
    AColumn.Color = AContenido.Color;
}

QLabel* Negritas(QLabel* ALabel)
{
    QFont f = ALabel->font();
    f.setBold(true);
    ALabel->setFont(f);
    return ALabel;
}

}  // namespace

// Applied to both the lines view and the sub-items view, so both move between cells with Tab and
// Enter and show the same navigator buttons and record counter.
void OpcionesEdicionPartidas(ui::DBTableView* AView)
{
    AView->SetColumnAutoWidth(true);
    AView->SetIndicatorVisible(true);
    AView->SetTabMovesBetweenCells(true);
    AView->SetEnterMovesToNextCell(true);
    AView->SetCellFocusCycles(true);
    AView->SetNavigatorVisible(true);
    AView->Navigator()->SetVisibleButtons({ui::nbInsert, ui::nbDelete, ui::nbEdit, ui::nbPost, ui::nbCancel});
    AView->Navigator()->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
}

// The product column must already exist in ALineas, since its list source, display text and list
// loader are set here. The sub-item level is linked with the same field name as master and detail
// key, so a sub-item belongs to the line whose AClave value equals its own.
void AsignarDatosPartidas(ui::DBTableView* ALineas, db::DataSource* ADatosLineas, ui::GridDetailLevel* ANivel,
                          db::DataSource* ADatosSublineas, const QString& AClave)
{
    TdmVRX03* dm = dmVRX03;
    ui::GridColumn* producto = ALineas->Column(QStringLiteral("id_producto"));
    producto->ListSource = &dm->dtsProductos_MP;
    // the catalogue is read when an editor lists it; until then each line's product is found by its key
    producto->LookupText = [dm](const QVariant& AID) { return dm->NombreProductoMP(AID); };
    producto->OnListNeeded = [dm] { dm->LeerProductos(); };
    ALineas->SetDataSource(ADatosLineas);
    ANivel->View()->SetDataSource(ADatosSublineas);
    ANivel->SetKeys(AClave, AClave);
}

TfrmProyectoPartidas::TfrmProyectoPartidas(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmProyectoPartidas"));
    SetCaption(QStringLiteral("Partidas"));
    // fdqProduccion is read below to decide how the order row looks, so the header must be open
    // before the window is built.
    TdmVRX03* dm = dmVRX03;

    lblProyecto = new QLabel(QStringLiteral("Proyecto:"), this);
    dbtFolio = new ui::DBText(this);
    dbtDescripcion = new ui::DBText(this);
    lblPedido = new QLabel(QStringLiteral("Pedido:"), this);
    dbtFolioPedido = new ui::DBText(this);
    dbtRazonSocial = new ui::DBText(this);
    // The four data texts go through Negritas as QLabels; the two caption labels keep their normal
    // weight.
    for (QLabel* l : {static_cast<QLabel*>(dbtFolio), static_cast<QLabel*>(dbtDescripcion),
                      static_cast<QLabel*>(dbtFolioPedido), static_cast<QLabel*>(dbtRazonSocial)})
        Negritas(l);

    grdPartidas = new QWidget(this);
    grdPartidasDBTV = new ui::DBTableView(grdPartidas);
    grdPartidasDBTV->KeyFieldNames = QStringLiteral("id_produccionPartida");
    ui::FillWith(grdPartidas, grdPartidasDBTV);
    grdPartidasLevelSubpartidas = new ui::GridDetailLevel(grdPartidasDBTV);
    grdPartidasDBTVSubpartidas = grdPartidasLevelSubpartidas->View();
    grdPartidasDBTVSubpartidas->KeyFieldNames = QStringLiteral("id_ProduccionSubpartida");

    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = new ui::Button(QStringLiteral("Cancelar"), this);
    // Esc does not close this window: the button has no cancel role
    btnCancelar->SetModalResult(ui::mrCancel);
    aciProducto = new ui::ActivityIndicator(this);
    aciProducto->SetTransparent(true);

    ui::SetObjectNames({{lblProyecto, "lblProyecto"},
                        {dbtFolio, "dbtFolio"},
                        {dbtDescripcion, "dbtDescripcion"},
                        {lblPedido, "lblPedido"},
                        {dbtFolioPedido, "dbtFolioPedido"},
                        {dbtRazonSocial, "dbtRazonSocial"},
                        {grdPartidas, "grdPartidas"},
                        {grdPartidasDBTV, "grdPartidasDBTV"},
                        {grdPartidasDBTVSubpartidas, "grdPartidasDBTVSubpartidas"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"},
                        {aciProducto, "aciProducto"}});
    grdPartidasLevelSubpartidas->setObjectName(QStringLiteral("grdPartidasLevelSubpartidas"));

    auto* arriba = new QGridLayout;
    arriba->addWidget(lblProyecto, 0, 0);
    arriba->addWidget(dbtFolio, 0, 1);
    arriba->addWidget(dbtDescripcion, 0, 2);
    arriba->addWidget(lblPedido, 1, 0);
    arriba->addWidget(dbtFolioPedido, 1, 1);
    arriba->addWidget(dbtRazonSocial, 1, 2);
    arriba->setColumnStretch(2, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(grdPartidas, 1);
    raiz->addLayout(ui::NewFooter({aciProducto}, {btnAceptar, btnCancelar}));
    setFixedSize(824, 601);
    setSizeGripEnabled(false);

    // 1. validation, indicator stopped
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });
    aciProducto->SetActive(false);
    // 2. a project without an order says so where the order would be
    if (dm->fdqProduccion.FieldByName(QStringLiteral("id_pedido")).AsLargeInt() == 0) {
        lblPedido->setText(sSinPedido);
        // it takes the order's folio box too, so that the labels' column stays as narrow as "Proyecto:"
        arriba->removeWidget(lblPedido);
        arriba->addWidget(lblPedido, 1, 0, 1, 2);
        dbtFolioPedido->hide();
        // The minimum width follows the longer message, so the layout never squeezes it below its
        // full text.
        lblPedido->setMinimumWidth(lblPedido->sizeHint().width());
    }

    // lines: quantity, product, search, description; price, amount and notes hidden
    ui::DBTableView* v = grdPartidasDBTV;
    // The new-item row lets a line be started in place; the search button treats that row apart
    // from existing lines.
    OpcionesEdicionPartidas(v);
    v->SetNewItemRowVisible(true);
    v->SetFooterVisible(true);
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("Cantidad"));
        c.Name = QStringLiteral("grdPartidasDBTVCantidad");
        c.Editor = ui::ColumnEditor::Spin;
        c.Width = 30;
        Estilo(c, dm->styFondoVerdeContenido);
        c.HeaderColor = dm->styFondoVerdeHeaders.Color;
    }
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("id_producto"), QStringLiteral("Producto"));
        c.Name = QStringLiteral("grdPartidasDBTVid_producto");
        // The lookup's list source is left null here; AsignarDatosPartidas points it at the
        // raw-materials catalogue at the end of the constructor. The drop-down shows two fields
        // with widths 90 and 0.
        c.SetLookup(nullptr, QStringLiteral("id_producto"), QStringLiteral("Tipo;Descripcion"), 1);
        c.ListColumnWidths = {90, 0};
        c.DropDownWidth = 450;
        c.Width = 150;
        Estilo(c, dm->styFondoAzulContenido);
        c.HeaderColor = dm->styFondoAzulHeaders.Color;
    }
    {
        ui::GridColumn& c = v->AddButtonColumn(QStringLiteral("grdPartidasDBTVBuscar"), QString(),
                                               [this] { grdPartidasDBTVBuscarPropertiesButtonClick(); });
        // The magnifier is looked up by name in the small image list; an index below 0 leaves the
        // column without a glyph.
        const int lupa = dm->imlSmall.IndexOf(QStringLiteral("system-search"));
        if (lupa >= 0) c.Glyph = dm->imlSmall.Icon(lupa);
        c.HeaderGlyph = true;
        c.Width = 30;
    }
    v->AddColumn(QStringLiteral("Descripcion")).Name = QStringLiteral("grdPartidasDBTVDescripcion");
    v->ColumnAt(v->ColumnIndex(QStringLiteral("Descripcion"))).Width = 200;
    // These columns are added but hidden, each named after its field, e.g. grdPartidasDBTVImporte.
    for (const char* oculta : {"Precio_Unitario", "Importe", "Observaciones"}) {
        ui::GridColumn& c = v->AddColumn(QLatin1String(oculta));
        c.Name = QStringLiteral("grdPartidasDBTV") + QLatin1String(oculta);
        c.Visible = false;
    }
    v->Column(QStringLiteral("Precio_Unitario"))->Caption = QStringLiteral("P. U.");
    v->ColumnsChanged();

    // sub-items: the description and its memo button; added through the navigator
    ui::DBTableView* s = grdPartidasDBTVSubpartidas;
    OpcionesEdicionPartidas(s);
    {
        ui::GridColumn& c = s->AddColumn(QStringLiteral("Descripcion"));
        c.Name = QStringLiteral("grdPartidasDBTVSubpartidasDescripcion");
        c.Editor = ui::ColumnEditor::Memo;
    }
    s->AddButtonColumn(QStringLiteral("grdPartidasDBTVSubpartidasMemo"), QStringLiteral("..."),
                       [this] { grdPartidasDBTVSubpartidasMemoPropertiesButtonClick(); });
    s->ColumnsChanged();
    // Sub-items can also be edited in a separate form, whose caption and size are set each time
    // the form is initialized.
    grdPartidasLevelSubpartidas->SetEditFormEnabled(true);
    grdPartidasLevelSubpartidas->SetOnEditFormInitialize(
        [this](ui::GridEditForm& AForm) { grdPartidasDBTVSubpartidasDetachedEditFormInitialize(AForm); });

    btnAceptar->SetOnClick([this] { btnAceptarClick(); });

    // 3.
    AsignarDatos();
}

// Binds the header texts to the project and to its order, then the two grids. With no order, the
// order texts stay bound, but the constructor has already hidden the folio box.
void TfrmProyectoPartidas::AsignarDatos()
{
    TdmVRX03* dm = dmVRX03;
    dbtDescripcion->Bind(&dm->dtsProduccion, QStringLiteral("Descripcion"));
    dbtFolio->Bind(&dm->dtsProduccion, QStringLiteral("Folio"));
    dbtFolioPedido->Bind(&dm->dtsPedido, QStringLiteral("Folio"));
    dbtRazonSocial->Bind(&dm->dtsPedido, QStringLiteral("Razon_Social"));
    AsignarDatosPartidas(grdPartidasDBTV, &dm->dtsProduccionPartidas, grdPartidasLevelSubpartidas,
                         &dm->dtsProduccionSubpartidas, QStringLiteral("id_produccionPartida"));
}

void TfrmProyectoPartidas::btnAceptarClick()
{
    // what is being typed in a cell is part of what is accepted
    if (!grdPartidasDBTVSubpartidas->PostEditor() || !grdPartidasDBTV->PostEditor()) return;
    // The window closes with mrOk only when every validation rule passes, ValidarExtra included;
    // otherwise it stays open.
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmProyectoPartidas::ValidarExtra(bool& ACorrecto)
{
    // The rule passes as soon as the project has at least one line item; the lines' content is not
    // checked here.
    ACorrecto = true;
    if (dmVRX03->fdqProduccionPartidas.RecordCount() > 0) return;
    GlobalMsg->ShowMsgError(sSinPartidas);
    grdPartidas->setFocus();
    grdPartidasDBTV->Table()->setFocus();
    ACorrecto = false;
}

void TfrmProyectoPartidas::grdPartidasDBTVBuscarPropertiesButtonClick()
{
    TdmVRX03* dm = dmVRX03;
    db::Dataset& partidas = dm->fdqProduccionPartidas;
    db::Dataset& productos = dm->fdqProductos_MP;
    db::Dataset& elementos = dm->fdqProduccionElementos;
    // the search button of the new-item row starts a new line; any other replaces its own line
    const QModelIndex cur = grdPartidasDBTV->Table()->currentIndex();
    // An invalid current index, with no cell selected, counts as an existing line.
    const bool nueva = cur.isValid() && grdPartidasDBTV->Model()->IsNewItemRow(cur.row());
    // Appends only when the new-item row was clicked and no insert is pending, so a row already
    // being inserted is reused. On an existing line it enters edit unless that line is already
    // being edited.
    auto editar = [&] {
        if (nueva && partidas.State() != db::DataSetState::Insert)
            partidas.Append();
        else if (!Editando(partidas))
            partidas.Edit();
    };
    // The product chosen becomes the current row of the list, which the product-change rule reads; one the
    // list does not hold gives the line no price, kind or description of another product.
    auto asignarProducto = [&](qint64 AIDProducto) {
        dm->LeerProductos();
        const bool enLista = productos.Locate(QStringLiteral("id_producto"), AIDProducto);
        // Element, project and UID come from the current rows of the elements dataset and of the
        // header, not from the chosen product.
        partidas.FieldByName(QStringLiteral("id_produccionelemento"))
            .SetValue(elementos.FieldByName(QStringLiteral("id_produccionelemento")).Value());
        partidas.FieldByName(QStringLiteral("id_produccion"))
            .SetValue(dm->fdqProduccion.FieldByName(QStringLiteral("id_produccion")).Value());
        partidas.FieldByName(QStringLiteral("UID")).SetValue(elementos.FieldByName(QStringLiteral("UID")).Value());
        partidas.FieldByName(QStringLiteral("id_producto")).SetAsLargeInt(AIDProducto);
        if (!enLista) {
            partidas.FieldByName(QStringLiteral("Observaciones")).Clear();
            partidas.FieldByName(QStringLiteral("Precio_Unitario")).SetAsCurrency(0);
            partidas.FieldByName(QStringLiteral("Descripcion")).Clear();
        }
    };

    // A header without an order (id_pedido 0 or below) searches the whole product catalogue
    // through the exported module function. A cancelled search returns before any row is touched.
    if (dm->fdqProduccion.FieldByName(QStringLiteral("id_pedido")).AsLargeInt() <= 0) {
        int64_t id = 0;
        if (!DLLBuscarProductoID(ui::App().Handle(), int64_t(dm->IDUsuario()), &id)) return;
        editar();
        asignarProducto(id);
        // A product found this way always enters with quantity 1, and the line is posted at once.
        partidas.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
        partidas.Post();
        return;
    }

    TfrmBuscarPedidoDetalle frm(this);
    // The order detail and its sub-items are opened, if closed, before the search window is shown,
    // so it finds them open.
    if (!dm->fdqPedidoDetalle.Active()) dm->fdqPedidoDetalle.Open();
    if (!dm->fdqPedidoSubpartidas.Active()) dm->fdqPedidoSubpartidas.Open();
    if (!ui::IsPositiveResult(frm.ShowModal())) return;
    db::Dataset& detalle = dm->fdqPedidoDetalle;
    // The chosen order line is the current row of fdqPedidoDetalle once the search window closes.
    // Its values are read before the project line is edited.
    const qint64 producto = detalle.FieldByName(QStringLiteral("id_producto")).AsLargeInt();
    const rtl::Currency cantidad = detalle.FieldByName(QStringLiteral("Cantidad")).AsCurrency();
    const QVariant descripcion = detalle.FieldByName(QStringLiteral("Descripcion")).Value();
    editar();
    asignarProducto(producto);
    // The order quantity is a currency value. Rounded(0) leaves whole units, so the raw value
    // divided by Scale is an integer: 3.00 gives 3.
    partidas.FieldByName(QStringLiteral("Cantidad"))
        .SetAsInteger(int(cantidad.Rounded(0).Raw() / rtl::Currency::Scale));
    // Set after the product, so the order line's description replaces whatever the product
    // assignment put there.
    partidas.FieldByName(QStringLiteral("Descripcion")).SetValue(descripcion);
    partidas.Post();
}

void TfrmProyectoPartidas::grdPartidasDBTVSubpartidasMemoPropertiesButtonClick()
{
    TEditarMemo memo(this);
    memo.SetCaption(sCaptionMemo);
    memo.SetDataSource(&dmVRX03->dtsProduccionSubpartidas);
    memo.SetDataField(QStringLiteral("Descripcion"));
    memo.ShowModal();
}

void TfrmProyectoPartidas::grdPartidasDBTVSubpartidasDetachedEditFormInitialize(ui::GridEditForm& AForm)
{
    // Called each time the detail level sets up its detached edit form; the form gets a fixed 540
    // by 480 size with no size grip.
    AForm.SetCaption(sCaptionEditForm);
    AForm.setFixedSize(540, 480);
    AForm.setSizeGripEnabled(false);
}
