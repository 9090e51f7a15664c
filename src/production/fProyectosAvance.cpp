/*
 * Lets the user record progress on the current dmVRX03 project. The left grid lists the project's
 * costing lines from dtsProduccionCosteos, one per concept. The right pages show the events of
 * dtsProduccionAvance, both as cards and in a scheduler fed through sdsAvance. Events are appended
 * or edited on the events dataset and completed in TfrmEditarAvance; a new event takes its line's
 * id and UID from the current row of fdqProduccionCosteos, so that cursor decides where an event
 * goes. After changes, the storage is refreshed and the data module recomputes the progress of the
 * current line or of all lines. The constructor tolerates a missing dmVRX03, but FormShow and
 * every handler use it unchecked.
 */
#include "production/fProyectosAvance.h"

#include "foundation/Quelb.Mensajes.h"
#include "logging/uvornLogMgr.h"
#include "platform/db/Field.h"
#include "platform/os/Sound.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/dVRX03.h"
#include "production/fEditarAvance.h"
#include "production/fListaCosteos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr char sFechaInicio[] = "Fecha_Inicio";
constexpr char sIDAvance[] = "id_produccionAvance";
constexpr char sIDCosteo[] = "id_produccionCosteo";

// Returns the An-th Monday of month AMes, with An counting from 1. It steps from the first of the
// month to a Monday, then adds whole weeks. If the 1st is a Thursday, the first Monday is the 5th,
// and An = 3 gives the 19th.
QDate NesimoLunes(int AYear, int AMes, int An)
{
    QDate d(AYear, AMes, 1);
    while (d.dayOfWeek() != Qt::Monday) d = d.addDays(1);
    return d.addDays(7 * (An - 1));
}

// Draws the refresh icon at run time on a transparent 16 by 16 pixmap. It is an open arc of 280
// degrees starting at 60 (Qt angles are in sixteenths of a degree), with a filled triangle as its
// arrowhead.
QIcon IconoActualizar()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(41, 128, 185), 2));
    p.drawArc(QRect(3, 3, 10, 10), 60 * 16, 280 * 16);
    p.setBrush(QColor(41, 128, 185));
    p.setPen(Qt::NoPen);
    const QPointF punta[] = {{9.5, 1.0}, {14.0, 4.5}, {9.0, 6.5}};
    p.drawPolygon(punta, 3);
    return QIcon(pm);
}

}  // namespace

// The holidays the calendar marks for a year: four fixed days (1 January, 1 May, 16 September, 25
// December) and three Mondays (the first of February, the third of March and the third of
// November). Static, so the scheduler's navigator can hold it as a plain function pointer.
QSet<QDate> TfrmProyectosAvance::DiasFeriados(int AYear)
{
    return {QDate(AYear, 1, 1),  NesimoLunes(AYear, 2, 1),  NesimoLunes(AYear, 3, 3), QDate(AYear, 5, 1),
            QDate(AYear, 9, 16), NesimoLunes(AYear, 11, 3), QDate(AYear, 12, 25)};
}

TfrmProyectosAvance::TfrmProyectosAvance(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmProyectosAvance"));
    SetCaption(QStringLiteral("Avance de producción"));
    resize(1100, 720);
    TdmVRX03* dm = dmVRX03;

    // top strip
    lblDescripcion = new QLabel(this);
    {
        QFont f = lblDescripcion->font();
        f.setBold(true);
        lblDescripcion->setFont(f);
    }
    dpbAvanceGeneral = new ui::DBProgressBar(this);
    dpbAvanceGeneral->setFixedWidth(220);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Descripcion:"), this));
    arriba->addWidget(lblDescripcion, 1);
    arriba->addWidget(dpbAvanceGeneral);

    // costing lines
    grdAvance = new QWidget(this);
    grdAvanceDBTV = new ui::DBTableView(grdAvance);
    grdAvanceDBTV->KeyFieldNames = sIDCosteo;
    // The lines grid is read-only. Its navigator's insert and delete go to
    // grdAvanceDBTVNavigatorButtonsButtonClick, which adds or removes a concept line and
    // recomputes progress.
    grdAvanceDBTV->SetReadOnly(true);
    grdAvanceDBTV->SetNewItemRowVisible(false);
    grdAvanceDBTV->SetRowSelect(true);
    grdAvanceDBTV->SetIndicatorVisible(false);
    {
        ui::GridColumn& c = grdAvanceDBTV->AddColumn(QStringLiteral("id_costeo"), QStringLiteral("Costeo"));
        c.Name = QStringLiteral("grdAvanceDBTVid_costeo");
        c.Width = 178;
        // The Costeo column shows the concept's description from dtsCosteos instead of its id.
        if (dm) c.SetLookup(&dm->dtsCosteos, QStringLiteral("id_costeo"), QStringLiteral("Descripcion"));
        ui::GridColumn& a = grdAvanceDBTV->AddColumn(QStringLiteral("Avance"));
        a.Name = QStringLiteral("grdAvanceDBTVAvance");
        a.Editor = ui::ColumnEditor::Progress;
        a.Width = 110;
        for (const char* oculta : {"id_produccionCosteo", "id_produccion", "UID", "Total_MORVE", "Total_Cliente",
                                   "Notas", "id_usuario", "Porcentaje_Ganancia"})
            grdAvanceDBTV->AddColumn(QLatin1String(oculta)).Visible = false;
    }
    grdAvanceDBTV->ColumnsChanged();
    grdAvanceDBTV->Navigator()->SetVisibleButtons({ui::nbInsert, ui::nbDelete});
    grdAvanceDBTV->Navigator()->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
    grdAvanceDBTV->SetNavigatorVisible(true);
    btnGenerar = new ui::Button(QStringLiteral("Generar avances"), grdAvance);
    btnActualizar = new QToolButton(grdAvance);
    btnActualizar->setAutoRaise(true);
    btnActualizar->setIcon(IconoActualizar());
    btnActualizar->setToolTip(QStringLiteral("Actualizar avance"));
    auto* capaLineas = new QVBoxLayout(grdAvance);
    capaLineas->setContentsMargins(0, 0, 0, 0);
    capaLineas->addWidget(grdAvanceDBTV, 1);
    auto* botonesLineas = new QHBoxLayout;
    botonesLineas->addWidget(btnGenerar, 1);
    botonesLineas->addWidget(btnActualizar);
    capaLineas->addLayout(botonesLineas);
    grdAvance->setFixedWidth(300);

    // menu of the cards and the calendar
    ppAvance = new QMenu(this);
    // One menu serves both the cards and the scheduler. With the WidgetWithChildrenShortcut
    // context, Insert and F2 work only while focus is inside a widget the actions are added to
    // (grdAvances, schAvance). Eliminar has no shortcut.
    mnAgregar = ppAvance->addAction(QStringLiteral("Agregar"));
    mnAgregar->setShortcut(QKeySequence(Qt::Key_Insert));
    Agregar2 = ppAvance->addAction(QStringLiteral("Editar"));
    Agregar2->setShortcut(QKeySequence(Qt::Key_F2));
    ppAvance->addSeparator();
    N2 = ppAvance->addAction(QStringLiteral("Eliminar"));
    for (QAction* a : {mnAgregar, Agregar2, N2}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // cards
    pclAvance = new QTabWidget(this);
    pclAvance->setTabPosition(QTabWidget::South);
    tabAvance = new QWidget;
    tabCalendario = new QWidget;
    pclAvance->addTab(tabAvance, QStringLiteral("Avance"));
    pclAvance->addTab(tabCalendario, QStringLiteral("Calendario"));
    grdAvances = new QWidget(tabAvance);
    grdAvancesDBCV = new ui::DBCardView(grdAvances);
    grdAvancesDBCV->KeyFieldNames = sIDAvance;
    grdAvancesDBCV->SetCardWidth(300);
    grdAvancesDBCV->SetCardIndent(7);
    // The cards are read-only and have no new-item row; new events come from the navigator, the
    // menu or a double-click, all through TfrmEditarAvance.
    grdAvancesDBCV->HideEmptyRows = true;
    grdAvancesDBCV->SetReadOnly(true);
    grdAvancesDBCV->SetNewItemRowVisible(false);
    grdAvancesDBCV->SetFindPanelVisible(true);
    grdAvancesDBCV->FindNextButton()->hide();
    grdAvancesDBCV->FindClearButton()->hide();
    {
        auto fila = [this](const char* campo) -> ui::GridColumn& {
            ui::GridColumn& c = grdAvancesDBCV->AddColumn(QLatin1String(campo));
            c.Name = QStringLiteral("grdAvancesDBCV") + QLatin1String(campo);
            c.CardCaption = false;
            return c;
        };
        ui::GridColumn& concepto = fila("id_costeo");
        if (dm) concepto.SetLookup(&dm->dtsCosteos, QStringLiteral("id_costeo"), QStringLiteral("Descripcion"));
        grdAvancesDBCV->CaptionField = QStringLiteral("id_costeo");
        ui::GridColumn& inicio = fila("Fecha_Inicio");
        inicio.Caption = QStringLiteral("Inicio");
        inicio.CardCaption = true;
        inicio.Width = 139;  // half the card's band: the finish shares it
        inicio.Editor = ui::ColumnEditor::DateTime;
        inicio.DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
        ui::GridColumn& fin = fila("Fecha_Fin");
        fin.Caption = QStringLiteral("Fin");
        fin.CardCaption = true;
        fin.Editor = ui::ColumnEditor::DateTime;
        fin.DisplayFormat = QStringLiteral("dd/MM/yy hh:mm");
        fila("Titulo");
        ui::GridColumn& notas = fila("Notas");
        notas.Editor = ui::ColumnEditor::Memo;
        notas.CardLines = 5;
        ui::GridColumn& avance = fila("Avance");
        avance.Editor = ui::ColumnEditor::Progress;
        ui::GridColumn& personal = fila("LOCATION");
        personal.Caption = QStringLiteral("Personal");
        personal.ReadOnly = true;
        for (const char* oculta : {"id_produccionAvance", "id_produccion", "id_produccionCosteo", "id_usuario", "UID",
                                   "Fecha", "TIPO", "EVENTTYPE", "OPTIONS", "id_personal"})
            fila(oculta).Visible = false;
    }
    grdAvancesDBCV->ColumnsChanged();
    grdAvancesDBCV->Navigator()->SetVisibleButtons({ui::nbInsert, ui::nbDelete, ui::nbEdit, ui::nbPost, ui::nbCancel});
    grdAvancesDBCV->Navigator()->SetInfoTextTemplate(QStringLiteral("[RecordIndex] de [RecordCount]"));
    grdAvancesDBCV->SetNavigatorVisible(true);
    grdAvancesDBCV->List()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right-click menu opens at the clicked point, mapped from the list's viewport to screen
    // coordinates.
    ui::Connect(grdAvancesDBCV->List(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { ppAvance->popup(grdAvancesDBCV->List()->viewport()->mapToGlobal(p)); });
    grdAvances->addActions({mnAgregar, Agregar2, N2});
    ui::FillWith(grdAvances, grdAvancesDBCV);
    auto* capaTab1 = new QVBoxLayout(tabAvance);
    capaTab1->addWidget(grdAvances);

    // calendar
    btnHoy = new ui::Button(QStringLiteral("Hoy"), tabCalendario);
    datFechaIr = new ui::DBDateEdit(tabCalendario);
    datFechaIr->setFixedWidth(140);
    schAvance = new ui::Scheduler(tabCalendario);
    sdsAvance = new ui::SchedulerDBStorage(this);
    // The storage reads the scheduler's events from these fields of the events dataset, which the
    // cards also show, so both pages present the same rows.
    sdsAvance->Fields = {sIDAvance,
                         sFechaInicio,
                         QStringLiteral("Fecha_Fin"),
                         QStringLiteral("Titulo"),
                         QStringLiteral("LOCATION"),
                         QStringLiteral("EVENTTYPE"),
                         QStringLiteral("OPTIONS")};
    // All five operation flags are off; events change only through the double-click, Enter and
    // menu handlers below.
    schAvance->Operations = {false, false, false, false, false};
    schAvance->SetEventPopupMenu(ppAvance);
    schAvance->SetCellPopupMenu(ppAvance);
    schAvance->addActions({mnAgregar, Agregar2, N2});
    schAvance->Navigator()->SetHolidayRule(&TfrmProyectosAvance::DiasFeriados);
    auto* tira = new QHBoxLayout;
    tira->addWidget(btnHoy);
    tira->addWidget(datFechaIr);
    tira->addStretch(1);
    auto* capaTab2 = new QVBoxLayout(tabCalendario);
    capaTab2->addLayout(tira);
    capaTab2->addWidget(schAvance, 1);

    // footer
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    // Aceptar closes with mrOk directly; nothing is validated or posted here.
    btnAceptar->SetModalResult(ui::mrOk);
    btnCancelar = ui::NewCancelButton(this);
    QHBoxLayout* pie = ui::NewFooter({}, {btnAceptar, btnCancelar});

    auto* centro = new QHBoxLayout;
    centro->addWidget(grdAvance);
    centro->addWidget(pclAvance, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addLayout(centro, 1);
    raiz->addLayout(pie);

    ui::SetObjectNames({{lblDescripcion, "lblDescripcion"},
                        {dpbAvanceGeneral, "dpbAvanceGeneral"},
                        {grdAvance, "grdAvance"},
                        {grdAvanceDBTV, "grdAvanceDBTV"},
                        {btnGenerar, "btnGenerar"},
                        {btnActualizar, "btnActualizar"},
                        {pclAvance, "pclAvance"},
                        {tabAvance, "tabAvance"},
                        {tabCalendario, "tabCalendario"},
                        {grdAvances, "grdAvances"},
                        {grdAvancesDBCV, "grdAvancesDBCV"},
                        {btnHoy, "btnHoy"},
                        {datFechaIr, "datFechaIr"},
                        {schAvance, "schAvance"},
                        {sdsAvance, "sdsAvance"},
                        {ppAvance, "ppAvance"},
                        {mnAgregar, "mnAgregar"},
                        {Agregar2, "Agregar2"},
                        {N2, "N2"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"}});

    // Without a data module the views stay unbound, though the scheduler still gets its storage.
    if (dm) {
        dpbAvanceGeneral->Bind(&dm->dtsProduccion, QStringLiteral("Avance"));
        grdAvanceDBTV->SetDataSource(&dm->dtsProduccionCosteos);
        grdAvancesDBCV->SetDataSource(&dm->dtsProduccionAvance);
        sdsAvance->SetDataSource(&dm->dtsProduccionAvance);
    }
    schAvance->SetStorage(sdsAvance);

    // as the window is created: no column headers on the lines, the cards' page first
    grdAvanceDBTV->SetHeaderVisible(false);
    pclAvance->setCurrentIndex(0);

    SetOnShow([this] { FormShow(); });
    btnHoy->SetOnClick([this] { btnHoyClick(); });
    datFechaIr->SetOnChange([this] { datFechaIrPropertiesChange(); });
    // the box follows the day the calendar shows
    schAvance->OnDateChanged = [this] { datFechaIr->ShowDateTime(QDateTime(schAvance->Date(), QTime(0, 0))); };
    btnGenerar->SetOnClick([this] { btnGenerarClick(); });
    ui::Connect(btnActualizar, &QToolButton::clicked, this, [this] { btnActualizarClick(); });
    grdAvanceDBTV->SetOnDblClick([this] { grdAvanceDBTVDblClick(); });
    // Both navigators report their buttons to handlers that set ADone, so the navigator's own
    // insert and delete never run for these buttons.
    grdAvanceDBTV->Navigator()->SetOnButtonClick(
        [this](int AButtonIndex, bool& ADone) { grdAvanceDBTVNavigatorButtonsButtonClick(AButtonIndex, ADone); });
    grdAvancesDBCV->SetOnDblClick([this] { grdAvancesDBCVDblClick(); });
    grdAvancesDBCV->Navigator()->SetOnButtonClick(
        [this](int AButtonIndex, bool& ADone) { grdAvanceDBCVNavigatorButtonsButtonClick(AButtonIndex, ADone); });
    schAvance->OnDblClick = [this] { schAvanceDblClick(); };
    schAvance->OnKeyPress = [this](int& Key) { schAvanceKeyPress(Key); };
    ui::Connect(mnAgregar, &QAction::triggered, this, [this] { mnAgregarClick(); });
    ui::Connect(Agregar2, &QAction::triggered, this, [this] { Agregar2Click(); });
    ui::Connect(N2, &QAction::triggered, this, [this] { N2Click(); });
}

TfrmProyectosAvance::~TfrmProyectosAvance()
{
    // the views go before the data module's sources
    sdsAvance->SetDataSource(nullptr);
    grdAvanceDBTV->SetDataSource(nullptr);
    grdAvancesDBCV->SetDataSource(nullptr);
}

// The description is copied once as text, not bound, so it shows the header as it is when the
// window appears. Then the calendar goes to today.
void TfrmProyectosAvance::FormShow()
{
    lblDescripcion->setText(dmVRX03->fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString());
    btnHoyClick();
}

void TfrmProyectosAvance::btnHoyClick()
{
    // When the box already holds today, the calendar is moved directly; otherwise setting the
    // box's date reaches the calendar through the box's change handler.
    const QDateTime ahora = rtl::Clock::Now();
    if (datFechaIr->DateTime().date() == ahora.date())
        datFechaIrPropertiesChange();
    else
        datFechaIr->SetDateTime(ahora);
}

void TfrmProyectosAvance::datFechaIrPropertiesChange()
{
    const QDateTime fecha = datFechaIr->DateTime();
    // An invalid date in the box leaves the calendar where it is.
    if (fecha.isValid()) schAvance->GoToDate(fecha.date());
}

// Appends an event to the current costing line and lets TfrmEditarAvance fill it in. The line's id
// is taken before Append and used afterwards to put the line cursor back. A window closed without
// a positive result cancels the row if it is still unposted; a posted row stays.
void TfrmProyectosAvance::AgregarAvance(const QDateTime& AInicio, const QDateTime& AFin)
{
    TdmVRX03* dm = dmVRX03;
    db::Query& lineas = dm->fdqProduccionCosteos;
    db::Query& eventos = dm->fdqProduccionAvance;
    const QVariant idLinea = lineas.FieldByName(sIDCosteo).Value();
    auto frm = std::make_unique<TfrmEditarAvance>(this);
    eventos.Append();
    eventos.FieldByName(sIDCosteo).SetValue(idLinea);
    eventos.FieldByName(QStringLiteral("UID")).SetValue(lineas.FieldByName(QStringLiteral("UID")).Value());
    frm->SetNuevo(true);
    eventos.FieldByName(sFechaInicio).SetAsQDateTime(AInicio);
    eventos.FieldByName(QStringLiteral("Fecha_Fin")).SetAsQDateTime(AFin);
    if (!ui::IsPositiveResult(frm->ShowModal()) && eventos.State() != db::DataSetState::Browse) eventos.Cancel();
    // The storage is refreshed after both outcomes, so a kept or dropped event shows at once.
    sdsAvance->FullRefresh();
    lineas.Locate(sIDCosteo, idLinea);
}

void TfrmProyectosAvance::NuevoAvance()
{
    // A new event spans one hour from now: at 09:15 it runs from 09:15 to 10:15.
    const QDateTime ahora = rtl::Clock::Now();
    AgregarAvance(ahora, ahora.addSecs(60 * 60));
}

void TfrmProyectosAvance::ModificarAvance()
{
    db::Query& eventos = dmVRX03->fdqProduccionAvance;
    // nothing to change without an event (an edit there would start an event without its line)
    if (eventos.IsEmpty()) return;
    auto frm = std::make_unique<TfrmEditarAvance>(this);
    // The event enters edit before the window opens. The window gets the current progress value
    // and cannot change the event's costing line.
    eventos.Edit();
    frm->SetAvance(eventos.FieldByName(QStringLiteral("Avance")).AsInteger());
    frm->dlcCosteo->setEnabled(false);
    if (!ui::IsPositiveResult(frm->ShowModal()) && eventos.State() != db::DataSetState::Browse) eventos.Cancel();
    sdsAvance->FullRefresh();
}

void TfrmProyectosAvance::EliminarAvance()
{
    db::Query& eventos = dmVRX03->fdqProduccionAvance;
    if (GlobalMsg->ShowMsgPregunta(QStringLiteral("¿Eliminar el avance seleccionado?\r\nNo podra ser recuperado"),
                                   QStringLiteral("Eliminar Avance"))) {
        // The current event's id is read after the question; on an empty dataset it is null, and
        // nothing is deleted.
        const QVariant id = eventos.IsEmpty() ? QVariant() : eventos.FieldByName(sIDAvance).Value();
        if (!id.isNull() && eventos.Locate(sIDAvance, id)) eventos.Delete();
    }
    // Progress of all lines is recomputed whether or not anything was deleted.
    btnActualizarClick();
}

void TfrmProyectosAvance::AgregarCosteo()
{
    TdmVRX03* dm = dmVRX03;
    db::Query& lineas = dm->fdqProduccionCosteos;
    // The chosen concept is the current row of fdqCosteos once the list window closes with a
    // positive result.
    auto frm = std::make_unique<TfrmListaCosteos>(this);
    QVariant elegida;
    if (ui::IsPositiveResult(frm->ShowModal())) {
        const QVariant concepto = dm->fdqCosteos.FieldByName(QStringLiteral("id_costeo")).Value();
        // One line per concept: a concept the project already has only beeps, and Locate makes its
        // existing line current.
        if (lineas.Locate(QStringLiteral("id_costeo"), concepto)) {
            os::MessageBeep(ui::MB_ICONWARNING);
        } else {
            lineas.Append();
            lineas.FieldByName(QStringLiteral("id_produccion"))
                .SetValue(dm->fdqProduccion.FieldByName(QStringLiteral("id_produccion")).Value());
            // A new line starts at progress 0 and records the current user.
            lineas.FieldByName(QStringLiteral("Avance")).SetAsInteger(0);
            lineas.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(dm->IDUsuario());
            lineas.FieldByName(QStringLiteral("id_costeo")).SetValue(concepto);
            lineas.Post();
        }
        elegida = lineas.FieldByName(sIDCosteo).Value();
    }
    btnActualizarClick();
    // the recomputation ends on the first line; the chosen concept's line is the one the user means
    if (!elegida.isNull()) lineas.Locate(sIDCosteo, elegida);
}

void TfrmProyectosAvance::EliminarCosteo()
{
    // The data module deletes the current line; the recomputation runs even when the answer is no.
    if (GlobalMsg->ShowMsgPregunta(QStringLiteral("¿Eliminar el registro seleccionado?\r\nNo podra ser recuperado"),
                                   QStringLiteral("Eliminar Avances")))
        dmVRX03->EliminarCosteo();
    btnActualizarClick();
}

// Recomputes every line's progress under a wait cursor, which the guard restores when it leaves
// scope, also on an exception.
void TfrmProyectosAvance::btnActualizarClick()
{
    const ui::ScopedWaitCursor espera;
    dmVRX03->RecalcularAvances();
}

void TfrmProyectosAvance::btnGenerarClick()
{
    TdmVRX03* dm = dmVRX03;
    db::Query& lineas = dm->fdqProduccionCosteos;
    // With no lines yet, the question is skipped; otherwise generation goes ahead only on a yes.
    const bool si = lineas.IsEmpty() || GlobalMsg->ShowMsgPregunta(
                                            QStringLiteral("Ya existen puntos de avances creados, ¿desea eliminarlas?"),
                                            QStringLiteral("Generar puntos de avance"));
    if (!si) return;
    // Controls are frozen during generation. The guard below returns the cursor to the first line
    // and re-enables the controls even if generation throws; a failing First cannot keep
    // EnableControls from running.
    lineas.DisableControls();
    struct Reactivar {
        db::Query& l;
        ~Reactivar()
        {
            try {
                l.First();
            } catch (...) {
            }
            l.EnableControls();
        }
    } reactivar{lineas};
    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Generar"));
    dm->GenerarCosteos();
    // The list query is closed and opened again so that it reads the lines just generated.
    dm->fdqListaProduccionCosteos.Close();
    dm->fdqListaProduccionCosteos.Open();
}

void TfrmProyectosAvance::grdAvanceDBTVDblClick()
{
    // An event needs a line to belong to; with no lines, the double-click only beeps.
    if (dmVRX03->fdqProduccionCosteos.IsEmpty()) {
        os::MessageBeep(ui::MB_ICONWARNING);
        return;
    }
    NuevoAvance();
    // After the new event, only the current line's progress is recomputed, not that of all lines.
    dmVRX03->RecalcularAvance();
}

void TfrmProyectosAvance::grdAvanceDBTVNavigatorButtonsButtonClick(int AButtonIndex, bool& ADone)
{
    // Every button counts as handled; buttons other than insert and delete do nothing.
    ADone = true;
    if (AButtonIndex == ui::nbInsert)
        AgregarCosteo();
    else if (AButtonIndex == ui::nbDelete)
        EliminarCosteo();
}

void TfrmProyectosAvance::grdAvancesDBCVDblClick()
{
    // Double-clicking a card edits the current event; with no events it starts a new one.
    if (!dmVRX03->fdqProduccionAvance.IsEmpty())
        ModificarAvance();
    else
        NuevoAvance();
}

void TfrmProyectosAvance::grdAvanceDBCVNavigatorButtonsButtonClick(int AButtonIndex, bool& ADone)
{
    ADone = true;
    switch (AButtonIndex) {
    case ui::nbInsert: NuevoAvance(); break;
    case ui::nbDelete: EliminarAvance(); break;
    case ui::nbEdit: ModificarAvance(); break;
    // Post, cancel and any other button run the navigator's own action.
    default: grdAvancesDBCV->Navigator()->DoAction(AButtonIndex); break;
    }
    // The current line's progress is recomputed after every button, whichever branch ran.
    dmVRX03->RecalcularAvance();
}

void TfrmProyectosAvance::schAvanceDblClick()
{
    const ui::ScopedWaitCursor espera;
    db::Query& eventos = dmVRX03->fdqProduccionAvance;
    // The events dataset is moved to the first selected event's id before editing; an id that is
    // not in the dataset only beeps.
    if (schAvance->SelectedEventCount() > 0) {
        if (eventos.Locate(sIDAvance, schAvance->SelectedEventIDs().first()))
            ModificarAvance();
        else
            os::MessageBeep(ui::MB_OK);
    } else if (schAvance->SelStart().isValid()) {
        // Empty cells may be used up to tomorrow's midnight. At 14:00 on a day D the limit is D+1
        // 00:00, so a selection starting exactly then is accepted, and one starting at D+1 08:00
        // is refused.
        const QDateTime manana = QDateTime(rtl::Clock::Now().date(), QTime(0, 0)).addDays(1);
        if (schAvance->SelStart() > manana)
            GlobalMsg->ShowMsgError(QStringLiteral("No puede agregar eventos futuros"));
        else
            AgregarAvance(schAvance->SelStart(), schAvance->SelFinish());
    }
    sdsAvance->FullRefresh();
}

void TfrmProyectosAvance::schAvanceKeyPress(int& Key)
{
    // Only Enter (character 13) acts like a double-click; setting the key to 0 consumes it.
    if (Key != 13) return;
    schAvanceDblClick();
    Key = 0;
    sdsAvance->FullRefresh();
}

// Insert and F2 add or edit an event without the line recomputation the card navigator runs;
// Eliminar recomputes all lines through EliminarAvance.
void TfrmProyectosAvance::mnAgregarClick()
{
    NuevoAvance();
}
void TfrmProyectosAvance::Agregar2Click()
{
    ModificarAvance();
}
void TfrmProyectosAvance::N2Click()
{
    EliminarAvance();
}
