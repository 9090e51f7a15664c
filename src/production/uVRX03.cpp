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

// An opening method given an id that no row has leaves a new header behind; storing it would create a
// record the caller never asked for.
void RequerirProyecto(TdmVRX03& dm, int32_t AID)
{
    if (AID <= 0 || dm.fdqProduccion.State() == db::DataSetState::Insert)
        throw ERegistroInexistente(QStringLiteral("No existe el proyecto con id %1.").arg(AID));
}

// The same for templates.
void RequerirPlantilla(TdmVRX03& dm, int32_t AID)
{
    if (AID <= 0 || dm.fdqPlantillas.State() == db::DataSetState::Insert)
        throw ERegistroInexistente(QStringLiteral("No existe la plantilla con id %1.").arg(AID));
}

// The frame of a window over the rows of one project or template: open them (the header must exist: rows
// of a missing one would be stamped with no header), show the window, then the confirmed or refused step.
template <class TVentana>
bool VentanaDelEncabezado(uint64_t AHandle, int64_t AIDUsuario, int32_t AID, bool APlantilla,
                          void (TdmVRX03::*AAbrir)(int32_t), std::function<void(TdmVRX03&)> AConfirmado,
                          std::function<void(TdmVRX03&)> ARechazado, const QString& ATitulo = QString())
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    marco.Abrir = [AAbrir, APlantilla](TdmVRX03& dm, int32_t AID32) {
        (dm.*AAbrir)(AID32);
        if (APlantilla)
            RequerirPlantilla(dm, AID32);
        else
            RequerirProyecto(dm, AID32);
    };
    marco.Ventana = [ATitulo](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TVentana>(nullptr);
        if (!ATitulo.isEmpty()) frm->SetCaption(ATitulo);
        return frm;
    };
    marco.Confirmado = std::move(AConfirmado);
    marco.Rechazado = std::move(ARechazado);
    return marco.Ejecutar(AHandle, AIDUsuario, AID);
}

// The three windows that attach files: commit on OK, drop the header's pending changes otherwise.
template <class TVentana>
bool ArchivosAdjuntos(uint64_t AHandle, int64_t AIDUsuario, int32_t AID, bool APlantilla,
                      void (TdmVRX03::*AAbrir)(int32_t), const QString& ATitulo = QString())
{
    return VentanaDelEncabezado<TVentana>(
        AHandle, AIDUsuario, AID, APlantilla, AAbrir, [](TdmVRX03& dm) { dm.fdcMain.CommitRetaining(); },
        [APlantilla](TdmVRX03& dm) { dm.Encabezado(APlantilla).Cancel(); }, ATitulo);
}

// The costing and line-item windows store the header on OK with the totals of its stored lines; refused,
// the header keeps those totals and nothing else of its pending changes.
std::function<void(TdmVRX03&)> GuardarEncabezado(bool APlantilla, TdmVRX03::TLineas ALineas)
{
    return [=](TdmVRX03& dm) { dm.GuardarEncabezadoConTotales(APlantilla, ALineas); };
}

std::function<void(TdmVRX03&)> ConservarTotales(bool APlantilla, TdmVRX03::TLineas ALineas)
{
    return [=](TdmVRX03& dm) { dm.ConservarTotales(APlantilla, ALineas); };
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
    const int64_t id = AID ? *AID : 0;
    marco.Abrir = [AID](TdmVRX03& dm, int32_t AID32) {
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id de la plantilla."));
        dm.AbrirPlantilla(AID32);
        if (AID32 != 0) RequerirPlantilla(dm, AID32);
    };
    marco.Ventana = [id](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TfrmEditarPlantilla>(nullptr);
        frm->SetNuevo(id == 0);
        return frm;
    };
    marco.Confirmado = [AID](TdmVRX03& dm) {
        dm.fdqPlantillas.Post();
        *AID = dm.fdqPlantillas.FieldByName(QStringLiteral("id_plantilla")).AsLargeInt();
        dm.fdcMain.CommitRetaining();
    };
    marco.Rechazado = [](TdmVRX03& dm) { dm.fdqPlantillas.Cancel(); };
    return marco.Ejecutar(AHandle, AIDUsuario, id) ? 1 : 0;
}

VRX03_API uint8_t CosteosPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return VentanaDelEncabezado<TfrmPlantillaCosteos>(AHandle, AIDUsuario, AID, true, &TdmVRX03::AbrirPlantillasCosteos,
                                                      GuardarEncabezado(true, TdmVRX03::TLineas::Costeos),
                                                      ConservarTotales(true, TdmVRX03::TLineas::Costeos))
               ? 1
               : 0;
}

VRX03_API uint8_t PartidasPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return VentanaDelEncabezado<TfrmPlantillaPartidas>(AHandle, AIDUsuario, AID, true,
                                                       &TdmVRX03::AbrirPlantillasPartidas,
                                                       GuardarEncabezado(true, TdmVRX03::TLineas::Partidas),
                                                       ConservarTotales(true, TdmVRX03::TLineas::Partidas))
               ? 1
               : 0;
}

VRX03_API uint8_t IngenieriaPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmPlantillaDisenos>(AHandle, AIDUsuario, AID, true, &TdmVRX03::AbrirPlantillasDocumentos)
               ? 1
               : 0;
}

VRX03_API uint8_t SeleccionarPlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    // AID is only written: the picker stands where the record would be opened and its window shown.
    TMarcoVRX03 marco(sErrorEditarCosteos);
    marco.Abrir = [AID](TdmVRX03& dm, int32_t) {
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id de la plantilla."));
        dm.AbrirPlantillas();
    };
    marco.Ventana = [](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        return std::make_unique<TfrmSeleccionarPlantilla>(nullptr);
    };
    marco.Confirmado = [AID](TdmVRX03& dm) { *AID = PlantillaElegida(dm); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t EditarProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    QString paso = QStringLiteral("inicio");
    TMarcoVRX03 marco([&paso] { return sErrorEditarProduccion + paso; });
    marco.Paso = [&paso](const QString& APaso) { paso = APaso; };
    const int64_t id = AID ? *AID : 0;
    marco.Abrir = [AID](TdmVRX03& dm, int32_t AID32) {
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id del proyecto."));
        dm.AbrirProduccion(AID32);
        if (AID32 != 0) RequerirProyecto(dm, AID32);
    };
    marco.Ventana = [id](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TfrmEditarProduccion>(nullptr);
        frm->SetNuevo(id == 0);
        return frm;
    };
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
    marco.Rechazado = [](TdmVRX03& dm) { dm.fdqProduccion.Cancel(); };
    return marco.Ejecutar(AHandle, AIDUsuario, id) ? 1 : 0;
}

VRX03_API uint8_t CosteosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return VentanaDelEncabezado<TfrmProyectoCosteos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirCosteos,
                                                     GuardarEncabezado(false, TdmVRX03::TLineas::Costeos),
                                                     ConservarTotales(false, TdmVRX03::TLineas::Costeos))
               ? 1
               : 0;
}

VRX03_API uint8_t PartidasProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return VentanaDelEncabezado<TfrmProyectoPartidas>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirPartidas,
                                                      GuardarEncabezado(false, TdmVRX03::TLineas::Partidas),
                                                      ConservarTotales(false, TdmVRX03::TLineas::Partidas))
               ? 1
               : 0;
}

VRX03_API uint8_t AvanceProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    // The id is logged whole before anything is opened, also one the module cannot reach.
    marco.Abrir = [AID](TdmVRX03& dm, int32_t) {
        if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("AID: ") + QString::number(AID));
        const int32_t id = TMarcoVRX03::IDModulo(AID);
        dm.AbrirAvance(id);
        RequerirProyecto(dm, id);
    };
    marco.Ventana = [](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        return std::make_unique<TfrmProyectosAvance>(nullptr);
    };
    marco.Confirmado = [](TdmVRX03& dm) { dm.fdcMain.CommitRetaining(); };
    marco.Rechazado = [](TdmVRX03& dm) { dm.fdqProduccion.Cancel(); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t DocumentosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmProyectosDocumentos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirDocumentos,
                                                     QStringLiteral("Ingeniería"))
               ? 1
               : 0;
}

VRX03_API uint8_t IngenieriaProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    return ArchivosAdjuntos<TfrmProyectosDisenos>(AHandle, AIDUsuario, AID, false, &TdmVRX03::AbrirDisenos) ? 1 : 0;
}

VRX03_API uint8_t CerrarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    TfrmCerrarProduccion* ventana = nullptr;  // read on the confirmed path, before the frame frees it
    marco.Abrir = [](TdmVRX03& dm, int32_t AID32) {
        dm.AbrirProduccion(AID32);
        RequerirProyecto(dm, AID32);
    };
    marco.Ventana = [&ventana](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TfrmCerrarProduccion>(nullptr);
        ventana = frm.get();
        return frm;
    };
    marco.Confirmado = [&ventana](TdmVRX03& dm) {
        if (ventana->chkAvance100->isChecked())
            dm.fdqProduccion.FieldByName(QStringLiteral("Avance")).SetAsInteger(100);
        dm.fdqProduccion.FieldByName(QStringLiteral("Status")).SetAsInteger(1);
        dm.fdqProduccion.Post();
        dm.fdcMain.CommitRetaining();
    };
    marco.Rechazado = [](TdmVRX03& dm) { dm.fdqProduccion.Cancel(); };
    return marco.Ejecutar(AHandle, AIDUsuario, AID) ? 1 : 0;
}

VRX03_API uint8_t CancelarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID)
{
    TMarcoVRX03 marco(sErrorEditarCosteos);
    marco.Abrir = [](TdmVRX03& dm, int32_t AID32) {
        dm.AbrirProduccion(AID32);
        RequerirProyecto(dm, AID32);
    };
    marco.Confirmado = [](TdmVRX03& dm) {
        dm.fdqProduccion.FieldByName(QStringLiteral("Status")).SetAsInteger(9);
        dm.fdqProduccion.Post();
        dm.fdcMain.CommitRetaining();
    };
    return marco.Ejecutar(AHandle, AIDUsuario, AID) ? 1 : 0;
}

VRX03_API uint8_t ClonarProyecto(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorClonarProyecto);
    const int64_t id = AID ? *AID : 0;
    marco.Abrir = [AID](TdmVRX03& dm, int32_t AID32) {
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id del proyecto."));
        dm.AbrirProyectoCopia(AID32);
        // Only a stored project can be copied: id 0 would clone an empty new header.
        RequerirProyecto(dm, AID32);
        // The source header is only read.
        dm.fdqProduccion.Cancel();
    };
    TfrmProyectoClonar* ventana = nullptr;  // freed by the frame after Confirmado
    marco.Ventana = [id, &ventana](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        auto frm = std::make_unique<TfrmProyectoClonar>(nullptr);
        frm->SetNuevo(id == 0);
        ventana = frm.get();
        return frm;
    };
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
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id del proyecto."));
        pedido = TMarcoVRX03::IDModulo(*AID);  // the order just chosen
    };
    // A failure leaves the chosen order's id in AID.
    marco.Confirmado = [AID, &pedido](TdmVRX03& dm) { *AID = NuevoProyectoDesdePedidoCopia(dm, pedido); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

VRX03_API uint8_t NuevoProyectoDesdePlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID)
{
    TMarcoVRX03 marco(sErrorProyectoPedido);
    marco.Abrir = [AID](TdmVRX03& dm, int32_t) {
        if (!AID) throw rtl::EArgumentError(QStringLiteral("No se recibió dónde escribir el id del proyecto."));
        dm.AbrirPlantillas();
    };
    marco.Ventana = [](TdmVRX03&) -> std::unique_ptr<ui::Form> {
        return std::make_unique<TfrmSeleccionarPlantilla>(nullptr);
    };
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
    marco.Ventana = [](TdmVRX03&) -> std::unique_ptr<ui::Form> { return std::make_unique<TfrmProgramacion>(nullptr); };
    return marco.Ejecutar(AHandle, AIDUsuario, 0) ? 1 : 0;
}

}  // extern "C"
