/*
 * Edits a template's elements (one product each), the line items of the focused element and the
 * sub-items nested under each line, all through grids bound to dmVRX03's datasets. The constructor
 * builds the three views, binds them (AsignarDatos) and only then sets the controls from the data
 * (ActualizarControles), which keeps the lines grid disabled while the template has no element.
 * The ellipsis button of an element runs an external product search, stores the product's id and
 * text in the element and can copy that product's own lines and sub-items into the template.
 * Accepting posts the open editors and then requires at least one element.
 */
#include "production/fPlantillaPartidas.h"

#include "core/uDLL.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"
#include "production/fProyectoPartidas.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shown by ValidarExtra when the template has no element at all.
constexpr char sSinElementos[] = "Debe capturar por lo menos un producto";
// Asked only when the picked product has line items of its own; Yes copies them under the element.
constexpr char sCargarPartidas[] = "\u00bfDeseas cargar las partidas del producto?";
constexpr char sCaptionProducto[] = "Producto";

}  // namespace

TfrmPlantillaPartidas::TfrmPlantillaPartidas(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmPlantillaPartidas"));
    SetCaption(QStringLiteral("Partidas de la plantilla"));

    lblDescripcionCaption = new QLabel(QStringLiteral("Descripci\u00f3n:"), this);
    lblDescripcion = new QLabel(this);
    {
        QFont f = lblDescripcion->font();
        f.setBold(true);
        lblDescripcion->setFont(f);
    }
    grdElementos = new QWidget(this);
    grdElementosDBTV = new ui::DBTableView(grdElementos);
    ui::FillWith(grdElementos, grdElementosDBTV);
    // The element list keeps a fixed width; the lines grid gets the stretch factor in the layout
    // below and takes the rest.
    grdElementos->setFixedWidth(250);
    grdElementosDBTV->KeyFieldNames = QStringLiteral("id_plantillaelemento");

    grdPartidas = new QWidget(this);
    grdPartidasDBTV = new ui::DBTableView(grdPartidas);
    ui::FillWith(grdPartidas, grdPartidasDBTV);
    grdPartidasDBTV->SetFrameVisible(false);
    grdPartidasDBTV->KeyFieldNames = QStringLiteral("id_plantillaProducto");
    // Starts disabled; ActualizarControles and the data-changed handler of the element view enable
    // it once an element exists.
    grdPartidas->setEnabled(false);
    // The sub-items are a detail level nested under each row of the lines view, not a grid of
    // their own.
    grdPartidasLevelSubPartidas = new ui::GridDetailLevel(grdPartidasDBTV);
    grdPartidasDBTVSubPartidas = grdPartidasLevelSubPartidas->View();
    grdPartidasDBTVSubPartidas->KeyFieldNames = QStringLiteral("id_plantillasubpartidas");

    ppPartidas = new QMenu(this);
    mnAgregar = ppPartidas->addAction(QStringLiteral("Agregar"));
    mnAgregar->setShortcut(QKeySequence(Qt::Key_Insert));
    mnEditar = ppPartidas->addAction(QStringLiteral("Editar"));
    mnEditar->setShortcut(QKeySequence(Qt::Key_F2));
    // N1 only holds the separator; N2 is the Eliminar action, wired to N2Click.
    N1 = ppPartidas->addSeparator();
    N2 = ppPartidas->addAction(QStringLiteral("Eliminar"));

    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = ui::NewCancelButton(this);
    aciProducto = new ui::ActivityIndicator(this);
    aciProducto->SetTransparent(true);

    ui::SetObjectNames({{lblDescripcion, "lblDescripcion"},
                        {grdElementos, "grdElementos"},
                        {grdElementosDBTV, "grdElementosDBTV"},
                        {grdPartidas, "grdPartidas"},
                        {grdPartidasDBTV, "grdPartidasDBTV"},
                        {grdPartidasLevelSubPartidas, "grdPartidasLevelSubPartidas"},
                        {grdPartidasDBTVSubPartidas, "grdPartidasDBTVSubPartidas"},
                        {ppPartidas, "ppPartidas"},
                        {mnAgregar, "mnAgregar"},
                        {mnEditar, "mnEditar"},
                        {N2, "N2"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"},
                        {aciProducto, "aciProducto"}});

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblDescripcionCaption);
    arriba->addWidget(lblDescripcion, 1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(grdElementos);
    centro->addWidget(grdPartidas, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addLayout(centro, 1);
    raiz->addLayout(ui::NewFooter({aciProducto}, {btnAceptar, btnCancelar}));
    setFixedSize(804, 601);
    setSizeGripEnabled(false);

    // elements: the product's text, with the button that picks it
    ui::DBTableView* e = grdElementosDBTV;
    OpcionesEdicionPartidas(e);
    e->SetNewItemRowVisible(true);
    e->SetFooterVisible(true);
    e->Navigator()->SetConfirmDelete(true);
    // Key and link columns are added but hidden, so each row keeps them while the user sees only
    // the product text.
    for (const char* oculta : {"id_plantillaelemento", "id_plantilla", "id_producto", "UID"})
        e->AddColumn(QLatin1String(oculta)).Visible = false;
    {
        ui::GridColumn& c = e->AddColumn(QStringLiteral("Descripcion"), QStringLiteral("Producto"));
        c.Name = QStringLiteral("grdElementosDBTVDescripcion");
        // The column's ellipsis button is the usual way to choose the element's product; it leads
        // to SeleccionarProducto.
        c.EllipsisButton = true;
        c.OnButtonClick = [this] { grdElementosDBTVDescripcionPropertiesButtonClick(); };
    }
    e->ColumnsChanged();

    // lines of the focused element: product, unit price, notes
    ui::DBTableView* v = grdPartidasDBTV;
    OpcionesEdicionPartidas(v);
    v->SetNewItemRowVisible(true);
    v->SetFooterVisible(true);
    v->Navigator()->SetConfirmDelete(true);
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("id_producto"));
        c.Name = QStringLiteral("grdPartidasDBTVid_producto");
        c.SetLookup(nullptr, QStringLiteral("id_producto"), QStringLiteral("Tipo;Descripcion"), 1);
        c.DropDownWidth = 450;
        c.Width = 200;
    }
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("Precio_Unitario"));
        c.Name = QStringLiteral("grdPartidasDBTVPrecio_Unitario");
        c.Editor = ui::ColumnEditor::Currency;
        c.Width = 60;
    }
    {
        ui::GridColumn& c = v->AddColumn(QStringLiteral("Observaciones"));
        c.Name = QStringLiteral("grdPartidasDBTVObservaciones");
        c.Editor = ui::ColumnEditor::Memo;
        c.MemoLines = 2;
        c.Width = 150;
    }
    v->ColumnsChanged();

    // sub-items of each line
    ui::DBTableView* s = grdPartidasDBTVSubPartidas;
    OpcionesEdicionPartidas(s);
    s->Navigator()->SetConfirmDelete(true);
    {
        ui::GridColumn& c = s->AddColumn(QStringLiteral("Descripcion"));
        c.Name = QStringLiteral("grdPartidasDBTVSubPartidasDescripcion");
        c.Editor = ui::ColumnEditor::Memo;
        c.MemoLines = 3;
    }
    s->ColumnsChanged();

    // The lines and the sub-items share one popup menu; VistaMenu decides, by the focus, which of
    // the two an action works on.
    ui::SetPopupMenu(v, ppPartidas);
    ui::SetPopupMenu(s, ppPartidas);
    ui::Connect(mnAgregar, &QAction::triggered, this, [this] { mnAgregarClick(); });
    ui::Connect(mnEditar, &QAction::triggered, this, [this] { mnEditarClick(); });
    ui::Connect(N2, &QAction::triggered, this, [this] { N2Click(); });

    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    SetOnShow([this] { FormShow(); });

    // the checks of the lines before saving
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });
    // the data first, then the controls that follow it
    AsignarDatos();
    ActualizarControles();
    // The sub-item view shows no header; it is hidden after the data and the controls are set.
    s->SetHeaderVisible(false);
    // an element typed in by hand enables the lines as a picked one does
    e->SetOnDataChanged([this] { grdPartidas->setEnabled(dmVRX03->fdqPlantillaElementos.RecordCount() > 0); });
}

void TfrmPlantillaPartidas::AsignarDatos()
{
    TdmVRX03* dm = dmVRX03;
    grdElementosDBTV->SetDataSource(&dm->dtsPlantillaElementos);
    // Lines and sub-items are bound together with id_plantillaProducto, the key each sub-item
    // copies from its line, as CargarPartidasProducto writes it.
    AsignarDatosPartidas(grdPartidasDBTV, &dm->dtsPlantillaPartidas, grdPartidasLevelSubPartidas,
                         &dm->dtsPlantillaSubpartidas, QStringLiteral("id_plantillaProducto"));
}

void TfrmPlantillaPartidas::ActualizarControles()
{
    // The same rule as the data-changed handler: at least one element enables the lines, zero
    // disables them.
    grdPartidas->setEnabled(dmVRX03->fdqPlantillaElementos.RecordCount() > 0);
    // Stops the indicator CargarPartidasProducto starts, so it never stays running after a product
    // pick.
    aciProducto->SetActive(false);
}

void TfrmPlantillaPartidas::FormShow()
{
    // Read on each show from fdqPlantillas' current row, so the label follows the template current
    // at that moment, not at construction.
    lblDescripcion->setText(dmVRX03->fdqPlantillas.FieldByName(QStringLiteral("Descripcion")).AsString());
}

void TfrmPlantillaPartidas::btnAceptarClick()
{
    // Posts the open editor of the innermost view first, then the lines, then the elements; if any
    // post fails the dialog stays open and no validation runs.
    for (ui::DBTableView* v : {grdPartidasDBTVSubPartidas, grdPartidasDBTV, grdElementosDBTV})
        if (!v->PostEditor()) return;
    // Validar also calls ValidarExtra through the hook set in the constructor; only when every
    // check passes does the dialog close with OK.
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmPlantillaPartidas::ValidarExtra(bool& ACorrecto)
{
    ACorrecto = true;
    // One element or more passes; only an empty element list is rejected.
    if (dmVRX03->fdqPlantillaElementos.RecordCount() > 0) return;
    GlobalMsg->ShowMsgError(sSinElementos);
    // the lines are disabled without elements: the focus goes where an element is added
    grdElementosDBTV->Table()->setFocus();
    ACorrecto = false;
}

void TfrmPlantillaPartidas::grdElementosDBTVDescripcionPropertiesButtonClick()
{
    SeleccionarProducto();
}

void TfrmPlantillaPartidas::SeleccionarProducto()
{
    // whatever happens below, also when loading the lines fails midway: the indicator stops and the
    // controls follow the data
    struct AlTerminar {
        TfrmPlantillaPartidas* F;
        ~AlTerminar()
        {
            F->aciProducto->SetActive(false);
            // The refresh runs inside ui::Guard because it executes in a destructor, possibly
            // while another exception unwinds; an exception leaving it there would end the
            // program.
            ui::Guard([this] { F->ActualizarControles(); });
        }
    } alTerminar{this};

    TdmVRX03* dm = dmVRX03;
    QString descripcion;
    // Cancelling the search returns with the element untouched; only the guard's cleanup runs.
    if (!DLLBuscarProducto(ui::App().Handle(), int64_t(dm->IDUsuario()), descripcion)) return;
    db::Dataset& elemento = dm->fdqPlantillaElementos;
    // the button of the new-item row picks a new element; any other, its own element
    const QModelIndex cur = grdElementosDBTV->Table()->currentIndex();
    // On the new-item row a fresh element is appended, unless typing there has already put the
    // dataset in Insert; on any other row a browsing element is put in Edit, and an element
    // already in Edit or Insert is kept as it is.
    if (cur.isValid() && grdElementosDBTV->Model()->IsNewItemRow(cur.row())) {
        if (elemento.State() != db::DataSetState::Insert) elemento.Append();
    } else if (elemento.State() == db::DataSetState::Browse) {
        elemento.Edit();
    }
    db::Dataset& productos = dm->fdqProductos;
    dm->LeerProductos();
    // The product is found by its exact description. When it is not found the element keeps the
    // text but id_producto becomes 0, and no lines are offered.
    if (!productos.Locate(QStringLiteral("Descripcion"), descripcion)) {
        elemento.FieldByName(QStringLiteral("id_producto")).SetAsLargeInt(0);
    } else {
        const qint64 producto = productos.FieldByName(QStringLiteral("id_producto")).AsLargeInt();
        elemento.FieldByName(QStringLiteral("id_producto")).SetAsLargeInt(producto);
        db::Query& lineas = dm->fdqProductosPartidas;
        // The query is closed before its parameter changes, so the reopen returns the lines of
        // this product only.
        lineas.Close();
        lineas.ParamByName(QStringLiteral("id")).SetAsLargeInt(producto);
        lineas.Open();
        if (!lineas.IsEmpty()) {
            const int r = GlobalMsg->ShowMsg(sCargarPartidas, sCaptionProducto,
                                             ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON1);
            if (ui::IsPositiveResult(r)) {
                // a new element gets its id before lines can hang from it
                if (elemento.State() == db::DataSetState::Insert) {
                    elemento.FieldByName(QStringLiteral("Descripcion")).SetAsString(descripcion);
                    elemento.Post();
                    // Editing again after the post leaves the element in Edit, so the description
                    // and the Post at the end work the same whether or not it was new.
                    elemento.Edit();
                }
                CargarPartidasProducto(elemento);
            }
        }
        // Closed whether or not lines were copied; the next pick reopens it with its own product
        // id.
        lineas.Close();
    }
    // Reached after every successful search, found product or not, so the element always ends
    // posted with the chosen text.
    elemento.FieldByName(QStringLiteral("Descripcion")).SetAsString(descripcion);
    elemento.Post();
}

void TfrmPlantillaPartidas::CargarPartidasProducto(db::Dataset& AElemento)
{
    TdmVRX03* dm = dmVRX03;
    // Switched on here and switched off by the guard in SeleccionarProducto, even when the copy
    // stops midway.
    aciProducto->SetActive(true);
    db::Query& lineas = dm->fdqProductosPartidas;
    db::Query& subLineas = dm->fdqProductosSubpartidas;
    db::Dataset& partidas = dm->fdqPlantillaPartidas;
    db::Dataset& subpartidas = dm->fdqPlantillaSubpartidas;
    auto campo = [](db::Dataset& d, const char* nombre) -> db::Field& { return d.FieldByName(QLatin1String(nombre)); };
    // Each product line becomes one template line under the element: the element's four link
    // fields, Cantidad 1, and Precio_Venta as both unit price and amount, since one unit costs the
    // price (Precio_Venta 250 gives Precio_Unitario 250 and Importe 250). No product lines means
    // nothing is added.
    for (lineas.First(); !lineas.Eof(); lineas.Next()) {
        partidas.Append();
        campo(partidas, "id_plantillaelemento").SetValue(campo(AElemento, "id_plantillaelemento").Value());
        campo(partidas, "id_plantilla").SetValue(campo(AElemento, "id_plantilla").Value());
        campo(partidas, "id_producto").SetValue(campo(AElemento, "id_producto").Value());
        campo(partidas, "UID").SetValue(campo(AElemento, "UID").Value());
        campo(partidas, "Cantidad").SetAsInteger(1);
        campo(partidas, "Precio_Unitario").SetValue(campo(lineas, "Precio_Venta").Value());
        campo(partidas, "Importe").SetValue(campo(lineas, "Precio_Venta").Value());
        campo(partidas, "Observaciones").SetValue(campo(lineas, "Descripcion_Larga").Value());
        // The line is posted before its sub-items, which read id_plantillaProducto from this
        // posted row.
        partidas.Post();
        subLineas.Close();
        // The sub-items query is reopened for every product line, keyed by that line's
        // id_productoPartida.
        subLineas.ParamByName(QStringLiteral("id")).SetAsLargeInt(campo(lineas, "id_productoPartida").AsLargeInt());
        subLineas.Open();
        for (subLineas.First(); !subLineas.Eof(); subLineas.Next()) {
            subpartidas.Append();
            campo(subpartidas, "id_plantillaProducto").SetValue(campo(partidas, "id_plantillaProducto").Value());
            // Sub-items carry the element's UID as well as their line's key.
            campo(subpartidas, "UID").SetValue(campo(AElemento, "UID").Value());
            campo(subpartidas, "Descripcion").SetValue(campo(subLineas, "Descripcion").Value());
            subpartidas.Post();
        }
    }
}

ui::DBTableView* TfrmPlantillaPartidas::VistaMenu() const
{
    QWidget* foco = QApplication::focusWidget();
    // The focus counts for the sub-items when it is the sub-item view itself or any widget inside
    // it; any other focus, or none, selects the lines.
    if (foco && (foco == grdPartidasDBTVSubPartidas || grdPartidasDBTVSubPartidas->isAncestorOf(foco)))
        return grdPartidasDBTVSubPartidas;
    return grdPartidasDBTV;
}

void TfrmPlantillaPartidas::mnAgregarClick()
{
    ui::DBTableView* v = VistaMenu();
    // A pending edit is posted first; if that fails, or the view has no dataset, nothing is
    // appended.
    if (!v->PostEditor() || !v->DataSet()) return;
    v->DataSet()->Append();
}

void TfrmPlantillaPartidas::mnEditarClick()
{
    ui::DBTableView* v = VistaMenu();
    // No focused row (FocusedRow below zero) means there is nothing to edit.
    if (v->FocusedRow() < 0 || !v->DataSet()) return;
    v->DataSet()->Edit();
}

void TfrmPlantillaPartidas::N2Click()
{
    ui::DBTableView* v = VistaMenu();
    if (v->FocusedRow() < 0 || !v->DataSet()) return;
    // The open editor is posted before the delete; a failed post cancels the delete.
    if (!v->PostEditor()) return;
    v->DataSet()->Delete();
}
