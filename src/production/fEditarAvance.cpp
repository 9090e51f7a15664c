/*
 * Edits one progress event of the current project through dmVRX03's dtsProduccionAvance: its
 * dates, the costing line it advances, the percentage, an optional document, the staff member and
 * notes. Choosing a line resets the spin box and the track bar to a range from 1 up to what that
 * line has left. The spin box and the bar mirror each other, each with the other's handler
 * detached so the change does not echo back. When validation passes, GuardarAvance completes the
 * event's fields and posts it, then recomputes the line's and the project's progress. It also
 * attaches the document if its file exists and reopens the list of costing lines.
 */
#include "production/fEditarAvance.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/FormParts.h"
#include "production/dVRX03.h"
#include "production/fProyectosDocumentos.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

constexpr char sTituloDocumentos[] = "Agregar documento a proyecto de producción";
// The longest title GuardarAvance builds, counted in characters and including the percentage tail.
constexpr int kAnchoTitulo = 50;

// Runs with a handler detached and puts it back, also when the work fails.
class Desenganche {
public:
    // FHandler is declared first, so it binds to the handler before FGuardado takes the function
    // by move. The moved-from function is cleared explicitly, and the destructor moves the saved
    // one back on any exit, including an exception.
    explicit Desenganche(std::function<void()>& AHandler) : FHandler(AHandler), FGuardado(std::move(AHandler))
    {
        FHandler = nullptr;
    }
    ~Desenganche() { FHandler = std::move(FGuardado); }
    Desenganche(const Desenganche&) = delete;
    Desenganche& operator=(const Desenganche&) = delete;

private:
    std::function<void()>& FHandler;
    std::function<void()> FGuardado;
};

// Runs `aviso` once `w` is on screen, so that a box it shows opens over the window; at once when the window
// is not being shown at all. From the show handler the window is not mapped yet.
void CuandoSeVea(QWidget* w, std::function<void()> aviso, int intentos = 100)
{
    const QWindow* ventana = w->windowHandle();
    // Any of three conditions runs the notice at once: the window is hidden, the window is already
    // exposed, or the retries are used up. With 100 retries of 10 ms, that is about a second, so
    // the notice is never dropped.
    if (!w->isVisible() || (ventana && ventana->isExposed()) || intentos <= 0) {
        aviso();
        return;
    }
    // The widget is the timer's context, so a pending retry is discarded if the window is
    // destroyed before it is exposed.
    QTimer::singleShot(10, w, [w, aviso = std::move(aviso), intentos] { CuandoSeVea(w, aviso, intentos - 1); });
}

}  // namespace

// The document dialog's file filters, ending with one that accepts any file.
QList<ui::FileType> TiposDocumentoAvance()
{
    return {{QStringLiteral("Documento PDF"), QStringLiteral("*.pdf")},
            {QStringLiteral("Libro de Microsoft Excel (*.xlsx)"), QStringLiteral("*.xlsx")},
            {QStringLiteral("Documento de word (*.docx)"), QStringLiteral("*.docx")},
            {QStringLiteral("Dibujo de autocad (*.dwg)"), QStringLiteral("*.dwg")},
            {QStringLiteral("Imagenes"), QStringLiteral("*.jpg, *.jpeg, *.png")},
            {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}};
}

TfrmEditarAvance::TfrmEditarAvance(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmEditarAvance"));
    SetCaption(QStringLiteral("Editar avance"));

    lblDescripcion = new ui::DBText(this);  // a long description ends in an ellipsis, whole in the tool tip
    {
        QFont f = lblDescripcion->font();
        f.setBold(true);
        lblDescripcion->setFont(f);
    }
    dprGeneral = new ui::DBProgressBar(this);
    ddeFechaInicio = new ui::DBDateTimeEdit(this);
    ddeFechaFin = new ui::DBDateTimeEdit(this);
    dlcCosteo = new ui::DBLookupComboBox(this);
    grpAvance = new QGroupBox(this);
    dbtCosteoAvance = new ui::DBText(grpAvance);
    {
        QFont f = dbtCosteoAvance->font();
        f.setBold(true);
        dbtCosteoAvance->setFont(f);
    }
    dpbCosteoAvance = new ui::DBProgressBar(grpAvance);
    dpbCosteoAvance->setFormat(QStringLiteral("Avance del costeo"));
    dpbCosteoAvance->setTextVisible(true);
    speAvance = new ui::SpinEdit(grpAvance);
    // The range is 0 to 100 until a line is chosen; choosing a line narrows it to what that line
    // has left.
    speAvance->SetMinValue(0);
    speAvance->SetMaxValue(100);
    tbrAvance = new ui::TrackBar(grpAvance);
    tbrAvance->SetMin(0);
    tbrAvance->SetMax(100);
    // A tick mark every 10 points, and a page step of 5.
    tbrAvance->SetFrequency(10);
    tbrAvance->SetPageSize(5);
    lblAvanceRestante = new QLabel(QStringLiteral("Avance restante: 0%"), grpAvance);
    lblAvanceRestante->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bedDocumento = new QLineEdit(grpAvance);
    // Read-only, so the path is set only by the pick action and cleared only by the discard
    // action.
    bedDocumento->setReadOnly(true);
    bedDocumento->setToolTip(QStringLiteral("Deje en blanco sino se requiere documento"));
    QAction* elegir =
        bedDocumento->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    QAction* limpiar =
        bedDocumento->addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), QLineEdit::TrailingPosition);
    elegir->setToolTip(QStringLiteral("Elegir documento"));
    limpiar->setToolTip(QStringLiteral("Quitar documento"));
    dlcPersonal = new ui::DBLookupComboBox(this);
    dmmNotas = new ui::DBMemo(this);
    // Tab moves to the next control instead of typing a tab into the notes.
    dmmNotas->setTabChangesFocus(true);
    dbtIDProduccionAvance = new ui::DBText(this);
    dbtUID = new ui::DBText(this);
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = ui::NewCancelButton(this);

    ui::SetObjectNames({{lblDescripcion, "lblDescripcion"},
                        {dprGeneral, "dprGeneral"},
                        {ddeFechaInicio, "ddeFechaInicio"},
                        {ddeFechaFin, "ddeFechaFin"},
                        {dlcCosteo, "dlcCosteo"},
                        {grpAvance, "grpAvance"},
                        {dbtCosteoAvance, "dbtCosteoAvance"},
                        {dpbCosteoAvance, "dpbCosteoAvance"},
                        {speAvance, "speAvance"},
                        {tbrAvance, "tbrAvance"},
                        {lblAvanceRestante, "lblAvanceRestante"},
                        {bedDocumento, "bedDocumento"},
                        {dlcPersonal, "dlcPersonal"},
                        {dmmNotas, "dmmNotas"},
                        {dbtIDProduccionAvance, "dbtIDProduccionAvance"},
                        {dbtUID, "dbtUID"},
                        {btnAceptar, "btnAceptar"},
                        {btnCancelar, "btnCancelar"}});

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Descripción:"), this));
    arriba->addWidget(lblDescripcion, 1);
    arriba->addWidget(dprGeneral);
    dprGeneral->setFixedWidth(140);

    auto* grid = new QGridLayout;
    int fila = 0;
    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Inicio:"), ddeFechaInicio, this), fila, 0, Qt::AlignRight);
    grid->addWidget(ddeFechaInicio, fila, 1);
    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Fin:"), ddeFechaFin, this), fila, 2, Qt::AlignRight);
    grid->addWidget(ddeFechaFin, fila++, 3);
    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Avance:"), dlcCosteo, this), fila, 0, Qt::AlignRight);
    grid->addWidget(dlcCosteo, fila++, 1, 1, 3);

    auto* g = new QGridLayout(grpAvance);
    g->addWidget(new QLabel(QStringLiteral("Avance del costeo:"), grpAvance), 0, 0, Qt::AlignRight);
    g->addWidget(dbtCosteoAvance, 0, 1);
    g->addWidget(dpbCosteoAvance, 0, 2, 1, 2);
    g->addWidget(ui::NewBuddyLabel(QStringLiteral("Avance:"), speAvance, grpAvance), 1, 0, Qt::AlignRight);
    g->addWidget(speAvance, 1, 1);
    g->addWidget(tbrAvance, 1, 2);
    g->addWidget(lblAvanceRestante, 1, 3);
    g->addWidget(ui::NewBuddyLabel(QStringLiteral("Agregar documento:"), bedDocumento, grpAvance), 2, 0,
                 Qt::AlignRight);
    g->addWidget(bedDocumento, 2, 1, 1, 3);
    g->setColumnStretch(2, 1);
    grid->addWidget(grpAvance, fila++, 0, 1, 4);

    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Personal:"), dlcPersonal, this), fila, 0, Qt::AlignRight);
    grid->addWidget(dlcPersonal, fila++, 1, 1, 3);
    grid->addWidget(ui::NewBuddyLabel(QStringLiteral("Notas:"), dmmNotas, this), fila, 0,
                    Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(dmmNotas, fila++, 1, 1, 3);
    dmmNotas->setFixedHeight(80);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addLayout(grid);
    raiz->addLayout(ui::NewFooter({dbtIDProduccionAvance, dbtUID}, {btnAceptar, btnCancelar}));
    ui::FixSizeToLayout(this, 620);

    // The validator checks start, end and line under these names; ValidarExtra adds the
    // percentage, and a full pass runs GuardarAvance.
    Validacion()->Agregar(QStringLiteral("Fecha de inicio"), ddeFechaInicio);
    Validacion()->Agregar(QStringLiteral("Fecha de fin"), ddeFechaFin);
    Validacion()->Agregar(QStringLiteral("Partida de Avance"), dlcCosteo);
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });
    Validacion()->SetOnSuccess([this](TCustomValidacion*) { GuardarAvance(); });

    // The controls are bound only when the data module exists. The spin box is never bound, so its
    // value reaches the event's Avance only through GuardarAvance.
    if (TdmVRX03* dm = dmVRX03) {
        db::DataSource* ds = &dm->dtsProduccionAvance;
        dprGeneral->Bind(&dm->dtsProduccion, QStringLiteral("Avance"));
        ddeFechaInicio->Bind(ds, QStringLiteral("Fecha_Inicio"));
        ddeFechaFin->Bind(ds, QStringLiteral("Fecha_Fin"));
        dlcCosteo->Bind(ds, QStringLiteral("id_produccionCosteo"));
        dlcCosteo->SetListSource(&dm->dtsProduccionCosteos, QStringLiteral("id_produccionCosteo"),
                                 QStringLiteral("Descripcion"));
        dbtCosteoAvance->Bind(ds, QStringLiteral("Avance"));
        dpbCosteoAvance->Bind(ds, QStringLiteral("Avance"));
        dlcPersonal->Bind(ds, QStringLiteral("id_personal"));
        dlcPersonal->SetListSource(&dm->dtsPersonal, QStringLiteral("id_personal"), QStringLiteral("NombreCompleto"));
        dmmNotas->Bind(ds, QStringLiteral("Notas"));
        dbtIDProduccionAvance->Bind(ds, QStringLiteral("id_produccionAvance"));
        dbtUID->Bind(ds, QStringLiteral("UID"));
    }

    // The line box resets the limits. The spin box's change handler checks that a line is chosen,
    // and its edit handler moves the bar; the bar's change handler moves the spin box.
    dlcCosteo->SetOnChange([this] { dlcCosteoPropertiesEditValueChanged(); });
    speAvance->OnChange = [this] { speAvancePropertiesChange(); };
    speAvance->OnEditValueChanged = [this] { speAvancePropertiesEditValueChanged(); };
    tbrAvance->OnChange = [this] { tbrAvancePropertiesChange(); };
    ui::Connect(elegir, &QAction::triggered, this, [this] { bedDocumentoPropertiesButtonClick(0); });
    ui::Connect(limpiar, &QAction::triggered, this, [this] { bedDocumentoPropertiesButtonClick(1); });
    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    SetOnShow([this] { FormShow(); });
}

TfrmEditarAvance::~TfrmEditarAvance() = default;

// FAvance keeps the value and the spin box shows it; choosing a line later resets the spin box to
// 0.
void TfrmEditarAvance::SetAvance(int AValue)
{
    FAvance = AValue;
    speAvance->SetValue(AValue);
}

void TfrmEditarAvance::FormShow()
{
    // The project's description is read on each show from the project query.
    if (dmVRX03) lblDescripcion->setText(dmVRX03->fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString());
    // A new event comes with its line chosen: its limits and what is left apply from the start.
    if (Nuevo() && dlcCosteo->isEnabled() && !dlcCosteo->KeyValue().isNull()) dlcCosteoPropertiesEditValueChanged();
    // Focus starts on the line box, the field every other step depends on.
    dlcCosteo->setFocus(Qt::OtherFocusReason);
}

void TfrmEditarAvance::btnAceptarClick()
{
    // On success, Validar has already run GuardarAvance, so the event is posted before the window
    // closes with OK.
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmEditarAvance::dlcCosteoPropertiesEditValueChanged()
{
    // Setting the spin box below would otherwise fire speAvancePropertiesChange, which demands a
    // chosen line.
    Desenganche sinCambio(speAvance->OnChange);
    // the bar's limits must not write the spin box: 0 there means "no percentage yet"
    Desenganche sinBarra(tbrAvance->OnChange);
    // The line's progress is taken from the current row of fdqProduccionCosteos.
    const int avanceLinea = dmVRX03->fdqProduccionCosteos.FieldByName(QStringLiteral("Avance")).AsInteger();
    SetCaption(rtl::Clock::Now().toString(QStringLiteral("hh:mm ss")));
    // A line at 100 % or more still takes events (they no longer move the project): 1 to 100 then.
    const int restante = std::max(0, 100 - avanceLinea);
    // A line at 70 % leaves 30, giving a range of 1 to 30 and the label "30%". A line at 100 % or
    // 120 % leaves 0, giving a range of 1 to 100, the label "0%" and the warning.
    const int maximo = restante > 0 ? restante : 100;
    speAvance->SetValue(0);
    speAvance->SetMinValue(1);
    speAvance->SetMaxValue(maximo);
    tbrAvance->SetPosition(0);
    tbrAvance->SetMin(1);
    tbrAvance->SetMax(maximo);
    lblAvanceRestante->setText(QStringLiteral("Avance restante: %1%").arg(restante));
    // This runs from FormShow before the window is mapped, so the warning waits until the window
    // is on screen.
    if (avanceLinea >= 100)
        CuandoSeVea(this, [] {
            GlobalMsg->ShowMsgWarning(
                QStringLiteral(
                    "La partida ya esta al 100%, puede agregar el evento pero no afecta el avance de produccion"),
                QStringLiteral("Avance"));
        });
}

void TfrmEditarAvance::speAvancePropertiesChange()
{
    // With a line chosen, the change is accepted. Without one, the user sees an error and is sent
    // back to the line box.
    if (!dlcCosteo->KeyValue().isNull()) return;
    GlobalMsg->ShowMsgError(QStringLiteral("Indique primero la partida de avance"));
    dlcCosteo->setFocus(Qt::OtherFocusReason);
}

void TfrmEditarAvance::speAvancePropertiesEditValueChanged()
{
    Desenganche sinBarra(tbrAvance->OnChange);
    // The bar's handler is detached, so moving the bar does not write back to the spin box.
    tbrAvance->SetPosition(speAvance->Value());
}

void TfrmEditarAvance::tbrAvancePropertiesChange()
{
    Desenganche sinValor(speAvance->OnEditValueChanged);
    // The spin box's edit handler is detached, so the bar is not moved a second time.
    speAvance->SetValue(tbrAvance->Position());
}

void TfrmEditarAvance::bedDocumentoPropertiesButtonClick(int AButtonIndex)
{
    if (AButtonIndex == 0) {
        // A cancelled dialog returns an empty name, and the previous choice stays.
        const QString archivo = ui::FileDialogs().GetOpenFileName(
            this, {sDialogoDocumentosProduccion, sTituloDocumentos, TiposDocumentoAvance()});
        if (!archivo.isEmpty()) bedDocumento->setText(archivo);
    } else if (AButtonIndex == 1) {
        bedDocumento->clear();
    }
}

void TfrmEditarAvance::ValidarExtra(bool& ACorrecto)
{
    // Any value above 0 passes. The 0 that choosing a line leaves is refused, and focus goes to
    // the spin box.
    if (speAvance->Value() > 0) return;
    ACorrecto = false;
    GlobalMsg->ShowMsgError(QStringLiteral("Indique el porcentaje de avance de la partida de avance"));
    speAvance->setFocus(Qt::OtherFocusReason);
}

// Cuts the description so that it plus ": N%" fits in kAnchoTitulo characters. At 35 %, the tail
// ": 35%" takes 5 characters, so the description keeps its first 45; a shorter description is kept
// whole.
QString TfrmEditarAvance::Titulo(const QString& ADescripcion, int AAvance)
{
    const QString cola = QStringLiteral(": %1%").arg(AAvance);
    return ADescripcion.left(std::max<qsizetype>(0, kAnchoTitulo - cola.size())) + cola;
}

QString TfrmEditarAvance::DescripcionConcepto(const QVariant& AIDCosteo) const
{
    // Only a line of an active concept can be chosen (the box shows no name for the others), so its
    // concept is in the list.
    TdmVRX03* dm = dmVRX03;
    // An id not found in fdqCosteos gives an empty description, so the title is just the tail.
    // Locate also moves fdqCosteos' current row.
    if (!dm->fdqCosteos.Locate(QStringLiteral("id_costeo"), AIDCosteo)) return QString();
    return dm->fdqCosteos.FieldByName(QStringLiteral("Descripcion")).AsString();
}

void TfrmEditarAvance::GuardarAvance()
{
    TdmVRX03* dm = dmVRX03;
    db::Query& ev = dm->fdqProduccionAvance;
    db::Query& lineas = dm->fdqProduccionCosteos;
    const QVariant idLinea = ev.FieldByName(QStringLiteral("id_produccionCosteo")).Value();
    // The event's own line, also when another line was current in the caller.
    lineas.Locate(QStringLiteral("id_produccionCosteo"), idLinea);
    // The line's progress and concept are read before the event is posted; that progress decides
    // below whether the line is recomputed.
    const int avanceLinea = lineas.FieldByName(QStringLiteral("Avance")).AsInteger();
    const QVariant idCosteo = lineas.FieldByName(QStringLiteral("id_costeo")).Value();

    // Written before Post: the percentage, the line's concept, the staff member's displayed name
    // as LOCATION, and the built title.
    ev.FieldByName(QStringLiteral("Avance")).SetAsInteger(speAvance->Value());
    ev.FieldByName(QStringLiteral("id_costeo")).SetValue(idCosteo);
    ev.FieldByName(QStringLiteral("LOCATION")).SetAsString(dlcPersonal->text());
    ev.FieldByName(QStringLiteral("Titulo")).SetAsString(Titulo(DescripcionConcepto(idCosteo), speAvance->Value()));
    ev.Post();
    // A line already at 100 % or more is not recomputed, so its events leave it unchanged. The
    // project's overall progress is recomputed either way.
    if (avanceLinea < 100)
        dm->ActualizarAvanceCosteo(ev.FieldByName(QStringLiteral("id_produccionCosteo")).AsLargeInt());
    dm->ActualizarAvanceGeneral();
    const QString documento = bedDocumento->text();
    // A document is attached only when a path was chosen and the file still exists; it takes the
    // event's title.
    if (!documento.isEmpty() && QFileInfo::exists(documento))
        dm->AgregarDocumento(documento, ev.FieldByName(QStringLiteral("Titulo")).AsString());
    // Closing and reopening re-runs the list query, so it shows the lines' new progress.
    dm->fdqListaProduccionCosteos.Close();
    dm->fdqListaProduccionCosteos.Open();
}
