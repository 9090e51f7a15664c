/* VRX03: the production-projects module (libVRX03.so), loaded by name at run time.
 *
 * Calling contract, the same for every export:
 *   - Call on the host's user-interface thread, one call at a time (the module keeps its data module and its
 *     window in process-wide variables during a call). A host without a QApplication gets one of the module's
 *     own; a host running a bare QCoreApplication cannot show windows and gets 0 back.
 *   - AHandle is the host's main window (an X11 window id, QWidget::winId()); the module's windows and boxes
 *     open over it. 0 is allowed (no parent).
 *   - AIDUsuario is the id of the acting user (table Usuarios); only its low 32 bits are read, as a signed
 *     32-bit id, except by NuevoProyectoDesdePedido, which hands all 64 bits to the order picker. No login and
 *     no permission check: the module acts as the user it is given.
 *   - AID is a record id: by value (int32_t, or int64_t for AvanceProduccion) or by reference (int64_t*, read
 *     and written: 0 creates a new record; out: the id stored, chosen or created). The module reaches ids
 *     from 1 to 2,147,483,647.
 *   - The result is 1 when the user confirmed and the work was stored (or, without a window, when it was
 *     done), 0 when the user refused, nothing was picked, or an error box was shown.
 *   - The module reads "config.ini", "cxsp.ini" and the crypt key from the host executable's folder.
 *
 * ELF has no ordinals. The original export table numbered the functions as below (1 and 2 were not the
 * module's); the declarations follow that table from the highest number down:
 *
 *   ord  function                      AID
 *    19  EditarPlantillas              int64_t*  in: template id (0 = new), out: stored id
 *    18  CosteosPlantillas             int32_t   template id
 *    17  PartidasPlantillas            int32_t   template id
 *    16  IngenieriaPlantillas          int32_t   template id
 *    15  SeleccionarPlantilla          int64_t*  out: chosen template id
 *    14  EditarProduccion              int64_t*  in: project id (0 = new), out: stored id
 *    13  CosteosProduccion             int32_t   project id
 *    12  PartidasProduccion            int32_t   project id
 *    11  AvanceProduccion              int64_t   project id
 *    10  DocumentosProduccion          int32_t   project id
 *     9  IngenieriaProduccion          int32_t   project id
 *     8  CerrarProduccion              int32_t   project id
 *     7  CancelarProduccion            int32_t   project id (no window: sets Status 9)
 *     6  ClonarProyecto                int64_t*  in: source project id, out: id of the copy
 *     5  NuevoProyectoDesdePedido      int64_t*  out: id of the new project
 *     4  NuevoProyectoDesdePlantilla   int64_t*  out: id of the new project
 *     3  CrearProgramacion             none
 */
#ifndef VRX03_H
#define VRX03_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VRX03_API __attribute__((visibility("default")))

/* 19: edits a template header; *AID 0 creates one. */
VRX03_API uint8_t EditarPlantillas(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 18: the costing lines of a template. */
VRX03_API uint8_t CosteosPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 17: the elements, line items and sub-items of a template. */
VRX03_API uint8_t PartidasPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 16: the engineering files of a template. */
VRX03_API uint8_t IngenieriaPlantillas(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 15: the template picker; *AID receives the chosen template. */
VRX03_API uint8_t SeleccionarPlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 14: edits a project header; *AID 0 creates a project, which takes the next folio when stored. */
VRX03_API uint8_t EditarProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 13: the costing lines of a project. */
VRX03_API uint8_t CosteosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 12: the line items and sub-items of a project. */
VRX03_API uint8_t PartidasProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 11: progress of a project on a calendar. */
VRX03_API uint8_t AvanceProduccion(uint64_t AHandle, int64_t AIDUsuario, int64_t AID);
/* 10: the documents of a project. */
VRX03_API uint8_t DocumentosProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 9: the design files of a project. */
VRX03_API uint8_t IngenieriaProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 8: closes a project. */
VRX03_API uint8_t CerrarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 7: cancels a project (Status 9) without a window. */
VRX03_API uint8_t CancelarProduccion(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
/* 6: clones a project; *AID in: the source, out: the copy. */
VRX03_API uint8_t ClonarProyecto(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 5: a new project from an authorised customer order chosen in the order picker. */
VRX03_API uint8_t NuevoProyectoDesdePedido(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 4: a new project from a template chosen in the template picker. */
VRX03_API uint8_t NuevoProyectoDesdePlantilla(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
/* 3: the weekly production schedule of a year. */
VRX03_API uint8_t CrearProgramacion(uint64_t AHandle, int64_t AIDUsuario);

/* Pointer types, for hosts that look the functions up with dlsym. */
typedef uint8_t (*VRX03FuncionPorReferencia)(uint64_t AHandle, int64_t AIDUsuario, int64_t* AID);
typedef uint8_t (*VRX03FuncionId32)(uint64_t AHandle, int64_t AIDUsuario, int32_t AID);
typedef uint8_t (*VRX03FuncionId64)(uint64_t AHandle, int64_t AIDUsuario, int64_t AID);
typedef uint8_t (*VRX03FuncionSinId)(uint64_t AHandle, int64_t AIDUsuario);

#ifdef __cplusplus
}
#endif

#endif /* VRX03_H */
