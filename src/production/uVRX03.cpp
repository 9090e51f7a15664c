#include "production/uVRX03.h"

#include "core/uDLL.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Mensajes.h"
#include "foundation/Quelb.Tools.h"
#include "logging/uvornLogMgr.h"
#include "platform/db/ScopedTransaction.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ExceptionGuard.h"
#include "production/dVRX03.h"
#include "production/fCerrarProduccion.h"
#include "production/fEditarPlantilla.h"
#include "production/fEditarProduccion.h"
#include "production/fPlantillaCosteos.h"
#include "production/fPlantillaDisenos.h"
#include "production/fPlantillaPartidas.h"
#include "production/fProgramacion.h"
#include "production/fProyectoClonar.h"
#include "production/fProyectoCosteos.h"
#include "production/fProyectoPartidas.h"
#include "production/fProyectosAvance.h"
#include "production/fProyectosDisenos.h"
#include "production/fProyectosDocumentos.h"
#include "production/fSeleccionarPlantilla.h"
#include "production/uNuevoProyecto.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <limits>

constexpr char sErrorEditarPlantilla[] = "Error el editar la plantilla";
constexpr char sErrorEditarCosteos[] = "Error el editar las Costeos";
constexpr char sErrorEditarProduccion[] = "Error el editar la produccion: ";
constexpr char sErrorClonarProyecto[] = "Error el clonar proyecto";
constexpr char sErrorProyectoPedido[] = "Error al crear proyecto dede pedido";

namespace {

int32_t Bajos32(int64_t AValor)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(AValor)));
}

using TAbrir = void (TdmVRX03::*)(int32_t);
using TPaso = std::function<void(TdmVRX03&)>;

// An opening method given an id that no row has leaves a new header behind; storing it would create a
// record the caller never asked for.
void RequerirEncabezado(TdmVRX03& dm, bool APlantilla, int32_t AID)
{
    if (AID > 0 && dm.Encabezado(APlantilla).State() != db::DataSetState::Insert) return;
    throw ERegistroInexistente(APlantilla ? QStringLiteral("No existe la plantilla con id %1.").arg(AID)
                                          : QStringLiteral("No existe el proyecto con id %1.").arg(AID));
}

// The functions that write an id back fail before opening anything when given nowhere to write it.
void RequerirDestino(const int64_t* AID, bool APlantilla)
{
    if (AID) return;
    throw rtl::EArgumentError(APlantilla ? QStringLiteral("No se recibió dónde escribir el id de la plantilla.")
                                         : QStringLiteral("No se recibió dónde escribir el id del proyecto."));
}

// Opens a header that must exist (with ANuevo, id 0 opens a new one instead).
std::function<void(TdmVRX03&, int32_t)> AbrirEncabezado(TAbrir AAbrir, bool APlantilla, bool ANuevo = false)
{
    return [=](TdmVRX03& dm, int32_t AID32) {
        (dm.*AAbrir)(AID32);
        if (!ANuevo || AID32 != 0) RequerirEncabezado(dm, APlantilla, AID32);
    };
}

// Drops the header's pending changes.
TPaso DescartarEncabezado(bool APlantilla)
{
    return [APlantilla](TdmVRX03& dm) { dm.Encabezado(APlantilla).Cancel(); };
}

// Makes the function's window; AConfigurar, when given, sets it up before it is shown.
template <class TVentana>
std::function<std::unique_ptr<ui::Form>(TdmVRX03&)> CrearVentana(std::function<void(TVentana&)> AConfigurar = {})
{
    return [AConfigurar](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TVentana>(nullptr);
        if (AConfigurar) AConfigurar(*frm);
        return frm;
    };
}

// The frame of a window over the rows of one project or template: open them (the header must exist: rows
// of a missing one would be stamped with no header), show the window, then the confirmed or refused step.
template <class TVentana>
uint8_t VentanaDelEncabezado(uint64_t AHandle, int64_t AIDUsuario, int32_t AID, bool APlantilla, TAbrir AAbrir,
                             TPaso AConfirmado, TPaso ARechazado, const QString& ATitulo = QString())
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    marco.Abrir = AbrirEncabezado(AAbrir, APlantilla);
    marco.Ventana = CrearVentana<TVentana>([ATitulo](TVentana& frm) {
        if (!ATitulo.isEmpty()) frm.SetCaption(ATitulo);
    });
    marco.Confirmado = std::move(AConfirmado);
    marco.Rechazado = std::move(ARechazado);
    return marco.Ejecutar(AHandle, AIDUsuario, AID) ? 1 : 0;
}

// The three windows that attach files: commit on OK, drop the header's pending changes otherwise.
template <class TVentana>
uint8_t ArchivosAdjuntos(uint64_t AHandle, int64_t AIDUsuario, int32_t AID, bool APlantilla, TAbrir AAbrir,
                         const QString& ATitulo = QString())
{
    return VentanaDelEncabezado<TVentana>(
        AHandle, AIDUsuario, AID, APlantilla, AAbrir, [](TdmVRX03& dm) { dm.fdcMain.CommitRetaining(); },
        DescartarEncabezado(APlantilla), ATitulo);
}

// The costing and line-item windows store the header on OK with the totals of its stored lines; refused,
// the header keeps those totals and nothing else of its pending changes.
template <class TVentana>
uint8_t LineasDelEncabezado(uint64_t AHandle, int64_t AIDUsuario, int32_t AID, bool APlantilla, TAbrir AAbrir,
                            TdmVRX03::TLineas ALineas)
{
    return VentanaDelEncabezado<TVentana>(
        AHandle, AIDUsuario, AID, APlantilla, AAbrir,
        [=](TdmVRX03& dm) { dm.GuardarEncabezadoConTotales(APlantilla, ALineas); },
        [=](TdmVRX03& dm) { dm.ConservarTotales(APlantilla, ALineas); });
}

// The two editors of a header: *AID names the record, 0 a new one; the confirmed step (the caller's) writes
// the stored id back.
template <class TVentana>
void EditorDelEncabezado(TMarcoVRX03& AMarco, int64_t* AID, bool APlantilla, TAbrir AAbrir)
{
    const bool nuevo = !AID || *AID == 0;
    AMarco.Abrir = [AID, APlantilla, abrir = AbrirEncabezado(AAbrir, APlantilla, true)](TdmVRX03& dm, int32_t AID32) {
        RequerirDestino(AID, APlantilla);
        abrir(dm, AID32);
    };
    AMarco.Ventana = CrearVentana<TVentana>([nuevo](TVentana& frm) { frm.SetNuevo(nuevo); });
    AMarco.Rechazado = DescartarEncabezado(APlantilla);
}

// The template picker in the place of the record and its window; AID, which must be given, takes an id on
// the confirmed path (APlantilla: the template's own, else the new project's).
void SelectorDePlantilla(TMarcoVRX03& AMarco, int64_t* AID, bool APlantilla)
{
    AMarco.Abrir = [AID, APlantilla](TdmVRX03& dm, int32_t) {
        RequerirDestino(AID, APlantilla);
        dm.AbrirPlantillas();
    };
    AMarco.Ventana = CrearVentana<TfrmSeleccionarPlantilla>();
}

// Closing and cancelling a project store its new status (closing may also complete its progress).
void GuardarStatus(TdmVRX03& dm, int AStatus)
{
    dm.fdqProduccion.FieldByName(QStringLiteral("Status")).SetAsInteger(AStatus);
    dm.fdqProduccion.Post();
    dm.fdcMain.CommitRetaining();
}

}  // namespace

TMarcoVRX03::TMarcoVRX03(std::function<QString()> ATextoError) : FTextoError(std::move(ATextoError))
{
}

TMarcoVRX03::TMarcoVRX03(const QString& ATextoError) : FTextoError([ATextoError] { return ATextoError; })
{
}

int32_t TMarcoVRX03::IDModulo(int64_t AID)
{
    if (AID < 0 || AID > std::numeric_limits<int32_t>::max())
        throw rtl::ERangeError(
            QStringLiteral("El id %1 está fuera de los ids que el módulo alcanza (0 a 2147483647).").arg(AID));
    return static_cast<int32_t>(AID);
}

void TMarcoVRX03::Avance(const QString& APaso) const
{
    if (Paso) Paso(APaso);
}

bool TMarcoVRX03::Ejecutar(uint64_t AHandle, int64_t AIDUsuario, int64_t AID)
{
    bool result = false;
    // Whatever the frame or a step raises, of any type, ends here in the function's box, never in the host.
    ui::Guard([&] { result = Correr(AHandle, AIDUsuario, AID); },
              [this](const rtl::Exception& e) {
                  // a box needs the QApplication; without one the text goes to the error stream
                  if (GlobalMsg && qobject_cast<QApplication*>(QCoreApplication::instance()))
                      GlobalMsg->MostrarExcepcion(e, FTextoError());
                  else
                      std::fprintf(stderr, "VRX03: %s\n", e.what());
              });
    return result;
}

bool TMarcoVRX03::Correr(uint64_t AHandle, int64_t AIDUsuario, int64_t AID)
{
    // Windows need a QApplication: the host's, or ours when the host has none.
    if (!ui::EnsureApplication()) {
        std::fputs("VRX03: the host runs a QCoreApplication, which cannot show the module's windows\n", stderr);
        return false;
    }
    if (AHandle != ui::App().Handle()) ui::App().SetHandle(AHandle);
    const ui::ScopedPlainTitles titulos;  // each window shows its own caption alone
    // the crypt library, when the call needs it, is loaded once for the whole call
    const TQuelbCryptSesion cifrado;
    if (Antes && !Antes()) return false;
    const ui::ScopedWaitCursor espera;

    // Declared before the window, so that the window (bound to its data sources) goes first.
    std::unique_ptr<TdmVRX03> dm(new TdmVRX03(nullptr));
    dmVRX03 = dm.get();
    struct LimpiarGlobal {
        ~LimpiarGlobal() { dmVRX03 = nullptr; }
    } limpiarGlobal;
    std::unique_ptr<ui::Form> frm;
    std::exception_ptr pendiente;
    bool result = false;
    try {
        dm->AbrirDB();  // a failure has shown its box; the next access raises
        dm->Usuario()->SetIDUsuario(Bajos32(AIDUsuario));
        if (Abrir) Abrir(*dm, IDModulo(AID));
        if (Ventana) {
            frm = Ventana(*dm);
            result = ui::IsPositiveResult(frm->ShowModal());
            if (result) {
                Avance(QStringLiteral("result"));
                if (Confirmado) Confirmado(*dm);
            } else if (Rechazado) {
                Rechazado(*dm);
            }
        } else {
            if (Confirmado) Confirmado(*dm);
            result = true;
        }
    } catch (...) {
        pendiente = std::current_exception();
    }
    // Clean-up, also after a failure; its own failure takes the place of the first one.
    if (frm) {
        frm.reset();
        Avance(QStringLiteral("frm Free"));
    }
    if (dm->fdcMain.InTransaction()) dm->fdcMain.RollbackRetaining();
    dm->CerrarDB();
    Avance(QStringLiteral("Cerrar DB"));
    dm.reset();
    Avance(QStringLiteral("dm free"));
    if (pendiente) std::rethrow_exception(pendiente);
    return result;
}

// ---- the exported functions, in the order of the module's export table -------------------------------------

extern "C" {

VRX03_API uint8_t EditarPlantillas(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorEditarPlantilla);
    EditorDelEncabezado<TfrmEditarPlantilla>(marco, AID, true, &TdmVRX03::AbrirPlantilla);
    marco.Confirmado = [AID](TdmVRX03& dm) {
        dm.fdqPlantillas.Post();
        *AID = dm.fdqPlantillas.FieldByName(QStringLiteral("id_plantilla")).AsLargeInt();
        dm.fdcMain.CommitRetaining();
    };
    return marco.Ejecutar(AHandle, AIDUsuario, AID ? *AID : 0) ? 1 : 0;
}

VRX03_API uint8_t CosteosPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return LineasDelEncabezado<TfrmPlantillaCosteos>(AHandle, AIDUsuario, AID, true, &TdmVRX03::AbrirPlantillasCosteos,
                                                     TdmVRX03::TLineas::Costeos);
}

VRX03_API uint8_t PartidasPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return LineasDelEncabezado<TfrmPlantillaPartidas>(AHandle, AIDUsuario, AID, true,
                                                      &TdmVRX03::AbrirPlantillasPartidas, TdmVRX03::TLineas::Partidas);
}

VRX03_API uint8_t IngenieriaPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmPlantillaDisenos>(AHandle, AIDUsuario, AID, true, &TdmVRX03::AbrirPlantillasDocumentos);
}

VRX03_API uint8_t SeleccionarPlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    // AID is only written: the picker stands where the record would be opened and its window shown.
    TMarcoVRX03 marco(sErrorEditarCosteos);
    SelectorDePlantilla(marco, AID, true);
    marco.Confirmado = [AID](TdmVRX03& dm) { *AID = PlantillaElegida(dm); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t EditarProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    QString paso = QStringLiteral("inicio");
    TMarcoVRX03 marco([&paso] { return sErrorEditarProduccion + paso; });
    marco.Paso = [&paso](const QString& APaso) { paso = APaso; };
    EditorDelEncabezado<TfrmEditarProduccion>(marco, AID, false, &TdmVRX03::AbrirProduccion);
    const int64_t id = AID ? *AID : 0;
    marco.Confirmado = [AID, id, &paso](TdmVRX03& dm) {
        // The folio and the header are stored together: a header that fails to store gives its folio back.
        db::ScopedTransaction t(dm.fdcMain, db::ScopedTransaction::Joined::CommitRetaining);
        if (id == 0) {
            const qint64 folio = dm.Config()->Produccion()->NuevoFolio();
            dm.fdqProduccion.FieldByName(QStringLiteral("Folio")).SetAsLargeInt(folio);
            paso = QStringLiteral("folio");
        }
        dm.fdqProduccion.Post();
        paso = QStringLiteral("post");
        *AID = dm.fdqProduccion.FieldByName(QStringLiteral("id_produccion")).AsLargeInt();
        paso = QStringLiteral("AID");
        t.Commit();
        paso = QStringLiteral("Commit");
    };
    return marco.Ejecutar(AHandle, AIDUsuario, id) ? 1 : 0;
}

VRX03_API uint8_t CosteosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return LineasDelEncabezado<TfrmProyectoCosteos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirCosteos,
                                                    TdmVRX03::TLineas::Costeos);
}

VRX03_API uint8_t PartidasProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return LineasDelEncabezado<TfrmProyectoPartidas>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirPartidas,
                                                     TdmVRX03::TLineas::Partidas);
}

VRX03_API uint8_t AvanceProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    // The id is logged whole before anything is opened, also one the module cannot reach.
    marco.Abrir = [AID, abrir = AbrirEncabezado(&TdmVRX03::AbrirAvance, false)](TdmVRX03& dm, int32_t) {
        if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("AID: ") + QString::number(AID));
        abrir(dm, TMarcoVRX03::IDModulo(AID));
    };
    marco.Ventana = CrearVentana<TfrmProyectosAvance>();
    marco.Confirmado = [](TdmVRX03& dm) { dm.fdcMain.CommitRetaining(); };
    marco.Rechazado = DescartarEncabezado(false);
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t DocumentosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmProyectosDocumentos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirDocumentos,
                                                     QStringLiteral("Ingeniería"));
}

VRX03_API uint8_t IngenieriaProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmProyectosDisenos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirDisenos);
}

VRX03_API uint8_t CerrarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    TfrmCerrarProduccion* ventana = nullptr;  // read on the confirmed path, before the frame frees it
    marco.Abrir = AbrirEncabezado(&TdmVRX03::AbrirProduccion, false);
    marco.Ventana = CrearVentana<TfrmCerrarProduccion>([&ventana](TfrmCerrarProduccion& frm) { ventana = &frm; });
    marco.Confirmado = [&ventana](TdmVRX03& dm) {
        if (ventana->chkAvance100->isChecked())
            dm.fdqProduccion.FieldByName(QStringLiteral("Avance")).SetAsInteger(100);
        GuardarStatus(dm, 1);
    };
    marco.Rechazado = DescartarEncabezado(false);
    return marco.Ejecutar(AHandle, AIDUsuario, AID) ? 1 : 0;
}

VRX03_API uint8_t CancelarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    marco.Abrir = AbrirEncabezado(&TdmVRX03::AbrirProduccion, false);
    marco.Confirmado = [](TdmVRX03& dm) { GuardarStatus(dm, 9); };
    return marco.Ejecutar(AHandle, AIDUsuario, AID) ? 1 : 0;
}

VRX03_API uint8_t ClonarProyecto(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorClonarProyecto);
    const int64_t id = AID ? *AID : 0;
    // Only a stored project can be copied: id 0 would clone an empty new header.
    marco.Abrir = [AID, abrir = AbrirEncabezado(&TdmVRX03::AbrirProyectoCopia, false)](TdmVRX03& dm, int32_t AID32) {
        RequerirDestino(AID, false);
        abrir(dm, AID32);
        // The source header is only read.
        dm.fdqProduccion.Cancel();
    };
    TfrmProyectoClonar* ventana = nullptr;  // freed by the frame after Confirmado
    marco.Ventana = CrearVentana<TfrmProyectoClonar>([id, &ventana](TfrmProyectoClonar& frm) {
        frm.SetNuevo(id == 0);
        ventana = &frm;
    });
    // The window has stored the copy in its own transaction; a commit here has nothing left to store.
    marco.Confirmado = [AID, &ventana](TdmVRX03& dm) {
        *AID = ventana->IDProyecto();
        dm.fdcMain.CommitRetaining();
    };
    return marco.Ejecutar(AHandle, AIDUsuario, id) ? 1 : 0;
}

VRX03_API uint8_t NuevoProyectoDesdePedido(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorProyectoPedido);
    // The order is chosen before the module touches its database: nothing chosen, nothing opened or
    // written. The orders module gets the whole 64-bit user argument.
    marco.Antes = [=] { return !AID || DLLSeleccionarPedidoAutorizados(AHandle, AIDUsuario, AID); };
    int32_t pedido = 0;
    marco.Abrir = [AID, &pedido](TdmVRX03&, int32_t) {
        RequerirDestino(AID, false);
        pedido = TMarcoVRX03::IDModulo(*AID);  // the order just chosen
    };
    // A failure leaves the chosen order's id in AID.
    marco.Confirmado = [AID, &pedido](TdmVRX03& dm) { *AID = NuevoProyectoDesdePedidoCopia(dm, pedido); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t NuevoProyectoDesdePlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorProyectoPedido);
    SelectorDePlantilla(marco, AID, false);
    // The chosen template's id stays in AID when the copy fails; a refused picker leaves AID alone.
    marco.Confirmado = [AID](TdmVRX03& dm) {
        *AID = PlantillaElegida(dm);
        *AID = NuevoProyectoDesdePlantillaCopia(dm, TMarcoVRX03::IDModulo(*AID));
    };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t CrearProgramacion(uint64_t AHandle, int64_t AIDUsuario)
{
    // The window starts, commits and rolls back its own transaction.
    TMarcoVRX03 marco(sErrorProyectoPedido);
    marco.Ventana = CrearVentana<TfrmProgramacion>();
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

}  // extern "C"
