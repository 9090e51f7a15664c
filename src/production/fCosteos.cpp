/*
 * Builds the shared costing window from a TCosteosVariante: a description strip, an editable grid
 * of lines with footer sums, a navigator and a context menu, a totals strip with the generate
 * button, and a footer with the header's ids. The sum of the lines' Total_MORVE is written to the
 * header's Costo on show and whenever the grid's data changes. Accepting first stores pending
 * edits and then runs the validation. Its extra step demands at least one line, a client sum other
 * than zero, and a header Total equal to that sum, offering to change Total when they differ.
 * Regeneration goes through the variant's Generar with the lines' bound controls disabled while it
 * runs.
 */
#include "production/fCosteos.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr char sCaptionGenerar[] = "Generar partidas de avance";
constexpr char sCaptionTotales[] = "Avance";
constexpr char sSinPartidas[] = "Debe capturar por lo menos una partida de avance";
// Display format of the two footer sums: a dollar sign, grouped thousands and two decimals.
constexpr char sFormatoSuma[] = "$ ,0.00";
// Yes/No with a warning icon and No as the default button, so pressing Enter on the question
// refuses.
constexpr unsigned kPregunta = ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2;

// A child widget that paints its own background white; the description strip and the totals strip
// are both built on it.
QWidget* FranjaBlanca(QWidget* AParent)
{
    auto* w = new QWidget(AParent);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

void Negritas(QWidget* AControl)
{
    QFont f = AControl->font();
    f.setBold(true);
    AControl->setFont(f);
}

// A browsing dataset is put into edit mode before a field is set. One already inserting or editing
// is left as it is, so a pending insert is not disturbed.
void AlEditar(db::Dataset& ADataSet)
{
    if (ADataSet.State() == db::DataSetState::Browse) ADataSet.Edit();
}

}  // namespace

TfrmCosteos::TfrmCosteos(const TCosteosVariante& AVariante, QWidget* AOwner)
    : TXELFormEdit(AOwner), FVariante(AVariante)
{
    setObjectName(FVariante.Nombre);
    SetCaption(FVariante.Caption);

    // 1. description strip
    auto* franjaDescripcion = FranjaBlanca(this);
    auto* etiquetaDescripcion = new QLabel(FVariante.EtiquetaDescripcion, franjaDescripcion);
    lblDescripcion = new QLabel(QStringLiteral("<Descripcion>"), franjaDescripcion);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setTextFormat(Qt::PlainText);
    Negritas(lblDescripcion);
    auto* capaDescripcion = new QHBoxLayout(franjaDescripcion);
    capaDescripcion->addWidget(etiquetaDescripcion);
    capaDescripcion->addWidget(lblDescripcion, 1);

    // 2. the lines
    grdCosteos = new QWidget(this);
    grdCosteos->setObjectName(QStringLiteral("grdCosteos"));
    grdCosteosDBTV = new ui::DBTableView(grdCosteos);
    grdCosteosDBTV->setObjectName(QStringLiteral("grdCosteosDBTV"));
    // Rows are identified by the variant's line key. The new-item row lets lines be added from the
    // grid itself.
    grdCosteosDBTV->KeyFieldNames = FVariante.ClaveLineas;
    grdCosteosDBTV->SetNewItemRowVisible(true);
    grdCosteosDBTV->SetIndicatorVisible(true);
    grdCosteosDBTV->SetTabMovesBetweenCells(true);
    grdCosteosDBTV->SetEnterMovesToNextCell(true);
    // Adds a column for the field and names it grdCosteosDBTV followed by the field, for example
    // grdCosteosDBTVNotas. It returns the address of the column that AddColumn gave back, which
    // the members below keep.
    auto columna = [this](const QString& ACampo, const QString& ACaption) {
        ui::GridColumn& c = grdCosteosDBTV->AddColumn(ACampo, ACaption);
        c.Name = QStringLiteral("grdCosteosDBTV") + ACampo;
        return &c;
    };
    grdCosteosDBTVid_costeo = columna(QStringLiteral("id_costeo"), FVariante.CaptionConcepto);
    // The column stores id_costeo but shows the matching Descripcion from dmVRX03's concept list,
    // so that list must be open.
    grdCosteosDBTVid_costeo->SetLookup(&dmVRX03->dtsCosteos, QStringLiteral("id_costeo"),
                                       QStringLiteral("Descripcion"));
    grdCosteosDBTVid_costeo->Width = 220;
    grdCosteosDBTVTotal_MORVE = columna(QStringLiteral("Total_MORVE"), QStringLiteral("Valor MORVE"));
    grdCosteosDBTVTotal_MORVE->Editor = ui::ColumnEditor::Currency;
    grdCosteosDBTVPorcentaje_Ganancia = columna(QStringLiteral("Porcentaje_Ganancia"), FVariante.CaptionPorcentaje);
    grdCosteosDBTVPorcentaje_Ganancia->Width = 150;
    grdCosteosDBTVTotal_Cliente = columna(QStringLiteral("Total_Cliente"), QStringLiteral("Valor Cliente"));
    grdCosteosDBTVTotal_Cliente->Editor = ui::ColumnEditor::Currency;
    grdCosteosDBTVNotas = columna(QStringLiteral("Notas"), QStringLiteral("Notas"));
    grdCosteosDBTVNotas->Editor = ui::ColumnEditor::Text;
    // Each extra field the variant names is added as a hidden column with no caption.
    for (const QString& oculta : FVariante.Ocultas) columna(oculta, QString())->Visible = false;
    if (FVariante.Colores) {
        // 11988479 and 14214057 as the layout gives them, blue-green-red
        grdCosteosDBTVTotal_MORVE->Color = QColor(255, 237, 182);
        grdCosteosDBTVTotal_Cliente->Color = QColor(169, 227, 216);
        grdCosteosDBTVTotal_Cliente->Bold = true;
    }
    grdCosteosDBTV->ColumnsChanged();
    // Once the columns are applied, the header sections are locked in place and the last section
    // stretches to fill the grid's width.
    grdCosteosDBTV->Table()->horizontalHeader()->setSectionsMovable(false);
    grdCosteosDBTV->Table()->horizontalHeader()->setStretchLastSection(true);
    grdCosteosDBTV->Table()->setTabKeyNavigation(true);
    grdCosteosDBTV->AddFooterSum(QStringLiteral("Total_MORVE"), sFormatoSuma);
    grdCosteosDBTV->AddFooterSum(QStringLiteral("Total_Cliente"), sFormatoSuma);
    ui::DBNavigator* nav = grdCosteosDBTV->Navigator();
    // Only insert, delete, edit, post and cancel are shown. The info text fills in the current
    // record's index and the record count.
    nav->SetVisibleButtons({ui::nbInsert, ui::nbDelete, ui::nbEdit, ui::nbPost, ui::nbCancel});
    nav->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
    nav->SetConfirmDelete(FVariante.ConfirmarBorrado);
    grdCosteosDBTV->SetNavigatorVisible(true);
    ui::FillWith(grdCosteos, grdCosteosDBTV);

    ppCosteos = new QMenu(this);
    ppCosteos->setObjectName(QStringLiteral("ppCosteos"));
    mnAgregar = ppCosteos->addAction(QStringLiteral("Agregar"));
    mnAgregar->setObjectName(QStringLiteral("mnAgregar"));
    mnAgregar->setShortcut(QKeySequence(Qt::Key_Insert));
    mnEditar = ppCosteos->addAction(QStringLiteral("Editar"));
    mnEditar->setObjectName(QStringLiteral("mnEditar"));
    mnEditar->setShortcut(QKeySequence(Qt::Key_F2));
    ppCosteos->addSeparator();
    N2 = ppCosteos->addAction(QStringLiteral("Eliminar"));
    N2->setObjectName(QStringLiteral("N2"));
    // Insert and F2 act only while the table or one of its children has focus, because both
    // actions sit on the table with a widget-with-children context. Delete (N2) has no shortcut
    // and works only from the menu.
    for (QAction* a : {mnAgregar, mnEditar}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdCosteosDBTV->Table()->addAction(a);
    }
    ui::Connect(mnAgregar, &QAction::triggered, this, [this](bool) { mnAgregarClick(); });
    ui::Connect(mnEditar, &QAction::triggered, this, [this](bool) { mnEditarClick(); });
    ui::Connect(N2, &QAction::triggered, this, [this](bool) { N2Click(); });
    QTableView* tabla = grdCosteosDBTV->Table();
    tabla->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from the viewport's coordinates to the screen's.
    ui::Connect(tabla, &QWidget::customContextMenuRequested, this,
                [this, tabla](const QPoint& p) { ppCosteos->popup(tabla->viewport()->mapToGlobal(p)); });

    // 3. totals strip
    auto* franjaTotales = FranjaBlanca(this);
    dbtTotal = new ui::DBText(franjaTotales);
    dbtTotal->setObjectName(QStringLiteral("dbtTotal"));
    dbtCosto = new ui::DBText(franjaTotales);
    dbtCosto->setObjectName(QStringLiteral("dbtCosto"));
    for (QWidget* w : {static_cast<QWidget*>(dbtTotal), static_cast<QWidget*>(dbtCosto)}) Negritas(w);
    btnGenerar = new ui::Button(FVariante.TextoGenerar, franjaTotales);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));
    auto* capaTotales = new QHBoxLayout(franjaTotales);
    capaTotales->addWidget(new QLabel(QStringLiteral("Total en producción:"), franjaTotales));
    capaTotales->addWidget(dbtTotal);
    capaTotales->addSpacing(24);
    capaTotales->addWidget(new QLabel(FVariante.EtiquetaCosto, franjaTotales));
    capaTotales->addWidget(dbtCosto);
    capaTotales->addStretch(1);
    capaTotales->addWidget(btnGenerar);

    // 4. footer
    dbtID = new ui::DBText(this);
    // The id label's object name follows the header's id field: id_produccion gives
    // dbtIDProduccion, and any other field gives dbtIDPlantilla.
    dbtID->setObjectName(FVariante.CampoID == QStringLiteral("id_produccion") ? QStringLiteral("dbtIDProduccion")
                                                                              : QStringLiteral("dbtIDPlantilla"));
    dbtUID = new ui::DBText(this);
    dbtUID->setObjectName(QStringLiteral("dbtUID"));
    for (QWidget* w : {static_cast<QWidget*>(dbtID), static_cast<QWidget*>(dbtUID)})
        w->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = ui::NewCancelButton(this);
    auto* pie = new QHBoxLayout;
    pie->addWidget(dbtID);
    pie->addWidget(dbtUID);
    pie->addStretch(1);
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->addWidget(franjaDescripcion);
    raiz->addWidget(grdCosteos, 1);
    raiz->addWidget(franjaTotales);
    auto* margenPie = new QHBoxLayout;
    margenPie->setContentsMargins(8, 0, 8, 0);
    margenPie->addLayout(pie);
    raiz->addLayout(margenPie);
    resize(820, 460);

    // The header's Total, Costo, id and UID are shown in labels. The grid gets its data source
    // only after its columns, sums and navigator are set up.
    db::DataSource* h = FVariante.Encabezado;
    dbtTotal->Bind(h, QStringLiteral("Total"));
    dbtCosto->Bind(h, QStringLiteral("Costo"));
    dbtID->Bind(h, FVariante.CampoID);
    dbtUID->Bind(h, QStringLiteral("UID"));
    grdCosteosDBTV->SetDataSource(FVariante.Lineas);

    // Aceptar has no modal result of its own, so only btnAceptarClick can close the window with
    // OK, and only after Validar passes.
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });
    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    btnGenerar->SetOnClick([this] { btnGenerarClick(); });
    grdCosteosDBTV->SetOnDataChanged([this] { grdCosteosDBTVDataControllerDataChanged(); });
    SetOnShow([this] { FormShow(); });
}

// The grid is detached from the dataset before the window's parts are destroyed, so the dataset
// stops driving the view first.
TfrmCosteos::~TfrmCosteos()
{
    grdCosteosDBTV->SetDataSource(nullptr);
}

void TfrmCosteos::FormShow()
{
    db::Dataset* lineas = Lineas();
    // With GenerarAlMostrar set, an empty set of lines is filled by Generar before anything is
    // read; a variant without Generar skips this step. Afterwards the lines move to their first
    // row.
    if (FVariante.GenerarAlMostrar && lineas->IsEmpty() && FVariante.Generar) FVariante.Generar();
    lblDescripcion->setText(Encabezado()->FieldByName(QStringLiteral("Descripcion")).AsString());
    if (FVariante.GenerarAlMostrar) lineas->First();
    // The view has its data now: the header's cost is that of the lines from the start.
    grdCosteosDBTVDataControllerDataChanged();
}

void TfrmCosteos::EnfocarLineas()
{
    // Used after a refused validation, so the user lands on the lines.
    grdCosteosDBTV->Table()->setFocus(Qt::OtherFocusReason);
}

void TfrmCosteos::grdCosteosDBTVDataControllerDataChanged()
{
    // the cost shown follows the lines as the grid shows them; the frame stores it from the stored lines
    const std::optional<rtl::Currency> suma = TdmVRX03::SumaLineas(*Lineas(), QStringLiteral("Total_MORVE"));
    // When SumaLineas gives no value, Costo is left as it is rather than being set to 0.
    if (!suma) return;
    db::Dataset* h = Encabezado();
    db::Field& costo = h->FieldByName(QStringLiteral("Costo"));
    // The header is written only when the value differs, so a data change that keeps the same sum
    // does not put the header into edit mode. For example, a Costo of 1500.00 with lines summing
    // 1500.00 does nothing, while a null Costo is written even when the sum is 0.
    if (!costo.IsNull() && costo.AsCurrency() == *suma) return;
    AlEditar(*h);
    costo.SetAsCurrency(*suma);
}

void TfrmCosteos::mnAgregarClick()
{
    // The row is added at the end, and focus returns to the table so the user can type into it at
    // once.
    Lineas()->Append();
    grdCosteosDBTV->Table()->setFocus(Qt::ShortcutFocusReason);
}

void TfrmCosteos::mnEditarClick()
{
    db::Dataset* lineas = Lineas();
    // There is nothing to edit without a focused row or when the dataset is empty.
    if (grdCosteosDBTV->FocusedRow() < 0 || lineas->IsEmpty()) return;
    lineas->Edit();
    // F2 is also the key that opens a cell's editor: the focused cell opens as well
    QTableView* t = grdCosteosDBTV->Table();
    if (t->currentIndex().isValid()) t->edit(t->currentIndex());
}

void TfrmCosteos::N2Click()
{
    db::Dataset* lineas = Lineas();
    // Deletes the current line without asking, even where the navigator is set to confirm. An
    // empty dataset is left alone.
    if (!lineas->IsEmpty()) lineas->Delete();
}

void TfrmCosteos::btnGenerarClick()
{
    db::Dataset* lineas = Lineas();
    // Only existing lines trigger the question. With no lines, Generar runs at once; otherwise any
    // answer but Yes cancels.
    if (!lineas->IsEmpty() &&
        GlobalMsg->ShowMsg(FVariante.PreguntaGenerar, sCaptionGenerar, int(kPregunta)) != ui::mrYes)
        return;
    // Bound controls stop following each change Generar makes. On success and on failure alike,
    // the lines move to the first row and the controls are enabled again, and a failure is then
    // rethrown.
    lineas->DisableControls();
    try {
        FVariante.Generar();
    } catch (...) {
        lineas->First();
        lineas->EnableControls();
        throw;
    }
    lineas->First();
    lineas->EnableControls();
}

void TfrmCosteos::btnAceptarClick()
{
    // What the user typed is stored first, so that the header's cost and total are checked and stored
    // against the lines as they will stay.
    if (!GuardarPendientes()) return;
    // Validar runs the registered checks and ValidarExtra; only a full pass closes the window with
    // OK.
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmCosteos::ValidarExtra(bool& ACorrecto)
{
    // With no lines, the user sees an error, focus goes to the grid and the check fails.
    if (Lineas()->IsEmpty()) {
        GlobalMsg->ShowMsgError(sSinPartidas);
        EnfocarLineas();
        ACorrecto = false;
        return;
    }
    // Lines whose client values are all empty hold no sum, which is not 0: accepted.
    const std::optional<rtl::Currency> sumaCliente = TdmVRX03::SumaLineas(*Lineas(), QStringLiteral("Total_Cliente"));
    if (!sumaCliente) return;
    // Money compared as money: every amount of the column's range, to the ten-thousandth.
    const rtl::Currency suma = *sumaCliente;
    // A client sum of exactly 0 is refused, for example lines of 100.00 and -100.00.
    if (suma == rtl::Currency(0)) {
        GlobalMsg->ShowMsgError(FVariante.ErrorSumaCero);
        EnfocarLineas();
        ACorrecto = false;
        return;
    }
    db::Field& total = Encabezado()->FieldByName(QStringLiteral("Total"));
    // Equal totals pass silently. Otherwise the question joins the variant's two texts on separate
    // lines. Yes sets the header Total to the sum (a Total of 9,000.00 against lines of 9,500.00
    // becomes 9,500.00) and passes; No fails the check and puts focus back on the lines.
    if (!total.IsNull() && total.AsCurrency() == suma) return;
    const QString pregunta = FVariante.TotalesNoCorresponden + QStringLiteral("\r\n") + FVariante.CambiarTotal;
    if (GlobalMsg->ShowMsg(pregunta, sCaptionTotales, int(kPregunta)) == ui::mrYes) {
        AlEditar(*Encabezado());
        total.SetAsCurrency(suma);
        return;
    }
    ACorrecto = false;
    EnfocarLineas();
}
