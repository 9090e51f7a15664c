#pragma once
// The exported functions of the module (include/VRX03.h) and the one frame they all run: the host's window,
// wait cursor, a fresh data module with its connection and user, the record opened, the window shown
// modally, the outcome stored or discarded, everything freed, errors of any kind shown in the function's own
// box and never passed to the host.
#include "VRX03.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TdmVRX03;
namespace ui {
class Form;
}

// Error texts of the functions' boxes.
extern const char sErrorEditarPlantilla[];   // "Error el editar la plantilla"
extern const char sErrorEditarCosteos[];     // "Error el editar las Costeos"
extern const char sErrorEditarProduccion[];  // "Error el editar la produccion: " + step
extern const char sErrorClonarProyecto[];    // "Error el clonar proyecto"
extern const char sErrorProyectoPedido[];    // "Error al crear proyecto dede pedido"

class TMarcoVRX03 {
public:
    // ATextoError: the text of the error box, asked for when the box is shown.
    explicit TMarcoVRX03(std::function<QString()> ATextoError);
    explicit TMarcoVRX03(const QString& ATextoError);

    // Runs before the data module is made, with the host's window set: a choice made outside the module (the
    // order picker). False ends the function with false; nothing is opened or written then.
    std::function<bool()> Antes;
    // Opens the function's record in the fresh data module, given the low 32 bits of the record id.
    std::function<void(TdmVRX03& dm, int32_t AID)> Abrir;
    // Makes the window, which the frame then owns and shows modally. Empty: the function shows no window,
    // runs Confirmado and is done.
    std::function<std::unique_ptr<ui::Form>(TdmVRX03& dm)> Ventana;
    // Confirmado stores the outcome: after a positive modal result, or at once without a window. Rechazado
    // discards it after any other result.
    std::function<void(TdmVRX03& dm)> Confirmado;
    std::function<void(TdmVRX03& dm)> Rechazado;
    // Told each step reached ("result", "frm Free", "Cerrar DB", "dm free").
    std::function<void(const QString& APaso)> Paso;

    // Runs the frame; true when the confirmed path (or the work) completed. Never raises: whatever a step or
    // the frame itself raises, of any type, is shown in the function's box and gives false.
    bool Ejecutar(uint64_t AHandle, int64_t AIDUsuario, int64_t AID);

    // The signed 32-bit id the opening methods take. Ids the module cannot reach (negative, or above
    // 2,147,483,647) raise ERangeError: their low 32 bits would name another record.
    static int32_t IDModulo(int64_t AID);

private:
    bool Correr(uint64_t AHandle, int64_t AIDUsuario, int64_t AID);
    void Avance(const QString& APaso) const;
    std::function<QString()> FTextoError;
};
