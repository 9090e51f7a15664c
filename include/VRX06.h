/* VRX06: the suite's orders module (libVRX06.so), loaded by name at run time for one call.
 *
 * Export:
 *   SeleccionarPedidoAutorizados  shows a modal, searchable list of the authorised customer orders
 *                     (Pedidos.Status = 1) over the window `handle` (the host's window id, 0 for none); `user_id`
 *                     is the acting user's id. Returns 1 when the user chose an order and writes its id
 *                     (Pedidos.id_pedido) to *order_id; returns 0 and leaves *order_id as it was when the list
 *                     was closed without a choice, could not be shown, or order_id is null.
 * The database is the one named in "config.ini" in the folder of the running executable, as for VRX05.
 */
#ifndef VRX06_H
#define VRX06_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VRX06_API __attribute__((visibility("default")))

VRX06_API uint8_t SeleccionarPedidoAutorizados(uint64_t handle, int64_t user_id, int64_t* order_id);

typedef uint8_t (*TSeleccionarPedidoAutorizados)(uint64_t, int64_t, int64_t*);

#ifdef __cplusplus
}
#endif

#endif
