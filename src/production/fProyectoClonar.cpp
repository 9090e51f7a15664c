#include "production/fProyectoClonar.h"

#include "foundation/Quelb.Tools.h"
#include "production/dVRX03.h"
#include "production/uNuevoProyecto.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr char sInicio[] = "Presione Duplicar para iniciar el proceso";
constexpr char sPreparando[] = "Preparando";
constexpr char sCopiandoProyecto[] = "Copiando proyecto";
constexpr char sCopiandoElementos[] = "Copiando elementos";
constexpr char sCopiandoPartidas[] = "Copiando partidas";
constexpr char sCopiandoSubpartidas[] = "Copiando subpartidas";

db::Field& F(db::Dataset& ADataSet, const char* ANombre)
{
    return ADataSet.FieldByName(QString::fromLatin1(ANombre));
}

void Fuente(QWidget* AControl, int APixeles)
{
    QFont f = AControl->font();
    f.setPixelSize(APixeles);
    AControl->setFont(f);
}

}  // namespace

TfrmProyectoClonar::TfrmProyectoClonar(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmProyectoClonar"));
    SetCaption(QStringLiteral("Clonar proyecto"));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }

    grpOrigen = new QGroupBox(QStringLiteral(" Proyecto origen "), this);
    grpOrigen->setObjectName(QStringLiteral("grpOrigen"));
    dbtFolio = new ui::DBText(grpOrigen);
    dbtFolio->setObjectName(QStringLiteral("dbtFolio"));
    dbtDescripcion = new ui::DBText(grpOrigen);
    dbtDescripcion->setObjectName(QStringLiteral("dbtDescripcion"));
    dbtDescripcion->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(dbtFolio), static_cast<QWidget*>(dbtDescripcion)}) Fuente(w, 19);
    dbtCliente = new ui::DBText(grpOrigen);
    dbtCliente->setObjectName(QStringLiteral("dbtCliente"));
    auto* capaOrigen = new QVBoxLayout(grpOrigen);
    auto* renglon = new QHBoxLayout;
    renglon->addWidget(dbtFolio);
    renglon->addWidget(dbtDescripcion, 1);
    capaOrigen->addLayout(renglon);
    capaOrigen->addWidget(dbtCliente);

    pnlMsg = new QWidget(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    lblMsg = new QLabel(sInicio, pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    Fuente(lblMsg, 15);
    pbrClonar = new ui::ProgressBar(pnlMsg);
    pbrClonar->setObjectName(QStringLiteral("pbrClonar"));
    pbrClonar->SetBeginColor(ui::ColorFromWindows(12156969));
    pbrClonar->SetPeakColor(ui::ColorFromWindows(2260710));
    pbrClonar->SetShowOverload(true);
    pbrClonar->SetShowText(true);
    auto* capaMsg = new QVBoxLayout(pnlMsg);
    capaMsg->setContentsMargins(0, 0, 0, 0);
    capaMsg->addWidget(lblMsg);
    capaMsg->addWidget(pbrClonar);

    auto* barra = new QWidget(this);
    btnClonar = new ui::Button(QStringLiteral("Duplicar"), barra);
    btnClonar->setObjectName(QStringLiteral("btnClonar"));
    btnCancelar = ui::NewCancelButton(barra);
    auto* capaBarra = new QHBoxLayout(barra);
    capaBarra->setContentsMargins(0, 0, 0, 0);
    capaBarra->addStretch(1);
    capaBarra->addWidget(btnClonar);
    capaBarra->addWidget(btnCancelar);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->addWidget(grpOrigen);
    capa->addWidget(pnlMsg);
    capa->addStretch(1);
    capa->addWidget(barra);
    setFixedSize(624, 218);

    if (dmVRX03) {
        dbtFolio->Bind(&dmVRX03->dtsProduccion, QStringLiteral("Folio"));
        dbtDescripcion->Bind(&dmVRX03->dtsProduccion, QStringLiteral("Descripcion"));
        dbtCliente->Bind(&dmVRX03->dtsClientes, QStringLiteral("razon_comercial"));
    }
    btnClonar->SetOnClick([this] { btnClonarClick(); });
    SetOnShow([this] { FormShow(); });
}

TfrmProyectoClonar::~TfrmProyectoClonar()
{
    for (ui::DBText* t : {dbtFolio, dbtDescripcion, dbtCliente}) t->SetDataSource(nullptr);
}

void TfrmProyectoClonar::FormShow()
{
    if (!dmVRX03) return;
    dmVRX03->fdqClientes.Locate(QStringLiteral("id_cliente"),
                                dmVRX03->fdqProduccion.FieldByName(QStringLiteral("id_cliente")).Value());
}

void TfrmProyectoClonar::reject()
{
    // The close box while the copy runs: the copy finishes (or fails) first.
    if (FCopiando) return;
    TXELFormEdit::reject();
}

void TfrmProyectoClonar::Mensaje(const QString& ATexto)
{
    // The captions alternate line by line: painting each at once would cost more than the copy itself, and
    // no eye follows more than a few dozen a second. The label and the bar are painted at most every 40 ms;
    // a text set in between is painted by the next of these, or when the window next paints.
    FMensajePendiente = nullptr;
    if (lblMsg->text() == ATexto) return;
    lblMsg->setText(ATexto);
    if (FUltimoRepintado.isValid() && FUltimoRepintado.elapsed() < 40) return;
    pnlMsg->repaint();
    FUltimoRepintado.start();
}

void TfrmProyectoClonar::MensajeLinea(const char* ATexto)
{
    // Setting a label's text lays it out again, which costs more than copying the line: between two
    // paintings the captions of the lines only wait, the last one is set when the label is painted next or
    // when the copy ends.
    FMensajePendiente = ATexto;
    if (FUltimoRepintado.isValid() && FUltimoRepintado.elapsed() < 40) return;
    FMensajePendiente = nullptr;
    Mensaje(QString::fromUtf8(ATexto));
}

void TfrmProyectoClonar::Pausa()
{
    for (int i = 0; i <= 100; ++i) {
        pbrClonar->SetPeakValue(i);
        if (FPausaPaso == 0) continue;
        // The window repaints meanwhile; the user's clicks and keys wait.
        QEventLoop espera;
        QTimer::singleShot(FPausaPaso, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void TfrmProyectoClonar::btnClonarClick()
{
    btnClonar->setEnabled(false);
    btnCancelar->setEnabled(false);
    FCopiando = true;
    struct Rehabilitar {
        TfrmProyectoClonar* F;
        ~Rehabilitar()
        {
            if (F->FMensajePendiente)
                F->lblMsg->setText(QString::fromUtf8(std::exchange(F->FMensajePendiente, nullptr)));
            F->FCopiando = false;
            F->btnClonar->setEnabled(true);
            F->btnCancelar->setEnabled(true);
        }
    } rehabilitar{this};

    FIDProyecto = 0;
    pbrClonar->SetShowPeak(true);
    pbrClonar->SetPeakValue(0);
    pbrClonar->SetOverloadValue(0);
    pbrClonar->SetPosition(0);
    Mensaje(sPreparando);
    Pausa();
    pbrClonar->SetPosition(10);
    CursorEspera();

    Mensaje(sCopiandoProyecto);
    pbrClonar->SetPeakValue(0);
    dmVRX03->fdqClonarProyecto.Close();
    CursorEspera();
    FIDProyecto = Copiar();
    SetModalResult(ui::mrOk);
}

int64_t TfrmProyectoClonar::Copiar()
{
    TdmVRX03& dm = *dmVRX03;
    db::Dataset& origen = dm.fdqProduccion;
    TEncabezadoCopia h;
    h.IDCliente = F(origen, "id_cliente").Value();
    h.FechaProduccion = F(origen, "Fecha_Produccion").Value();
    h.FechaPromesa = F(origen, "Fecha_Promesa").Value();
    h.Descripcion = F(origen, "Descripcion").Value();
    h.Costo = F(origen, "Costo").Value();
    h.Total = F(origen, "Total").Value();
    h.Notas = F(origen, "Notas").Value();
    const qint64 idOrigen = F(origen, "id_produccion").AsLargeInt();

    // The source's lines under its elements and those under none come from two datasets of the same fields.
    struct TCampos {
        db::Field *Cantidad, *Observaciones, *Descripcion;
    };
    const auto campos = [](db::Dataset& ALineas) {
        return TCampos{&F(ALineas, "Cantidad"), &F(ALineas, "Observaciones"), &F(ALineas, "Descripcion")};
    };
    const TCampos conElemento = campos(dm.fdqCopiaProduccionPartidas);
    const TCampos sinElemento = campos(dm.fdqCopiaProduccionSinElemento);
    const auto linea = [&](TPartidaCopia& ADestino, db::Dataset& ALinea) {
        const TCampos& o = &ALinea == &dm.fdqCopiaProduccionSinElemento ? sinElemento : conElemento;
        ADestino.Cantidad = o.Cantidad->Value();
        ADestino.Observaciones = o.Observaciones->Value();
        ADestino.Descripcion = o.Descripcion->Value();
    };

    TAvisosCopia avisos;
    avisos.Encabezado = [this] { pbrClonar->SetPosition(25); };
    avisos.Elemento = [this] { Mensaje(sCopiandoElementos); };
    avisos.Lineas = [this] { pbrClonar->SetPeakValue(0); };
    avisos.Partida = [this] { MensajeLinea(sCopiandoPartidas); };
    avisos.Subpartidas = [this] { MensajeLinea(sCopiandoSubpartidas); };
    avisos.PartidaCopiada = [this] { pbrClonar->SetPeakValue(pbrClonar->PeakValue() + 1); };
    const int cuantos = dm.fdqProduccionElementos.RecordCount();
    avisos.ElementoCopiado = [this, cuantos] { pbrClonar->SetPosition(pbrClonar->Position() + 75.0 / cuantos); };

    // The second pause comes before the header is written rather than after it: the copy's transaction then
    // holds the database's write lock only while it writes.
    Pausa();
    return CopiarProyecto(dm, TdmVRX03::TOrigenCopia::Proyecto, idOrigen, h, linea, avisos);
}
