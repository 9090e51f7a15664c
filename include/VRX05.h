/* VRX05: the suite's products module (libVRX05.so), loaded by name at run time for one call.
 *
 * Every export shows a modal, searchable list of the products over the window `handle` (the host's window
 * id, 0 for none) and returns 1 when the user chose one, 0 when the list was closed without a choice or
 * could not be shown. `user_id` is the acting user's id. The database is the one named in section "DB"
 * (or, in multi-database mode, the current database of the bases file) of "config.ini" in the folder of
 * the running executable.
 *
 * Exports, in this order:
 *   BuscarProductoID  on 1, writes the chosen product's id (Productos.id_producto) to *product_id; on 0
 *                     leaves it as it was.
 *   BuscarProducto    on 1, *description becomes a new NUL-terminated UTF-8 text with the chosen product's
 *                     Descripcion, which belongs to the caller: free it with LiberarTexto of this same library,
 *                     before unloading it. On 0, *description is set to null. The caller passes the address
 *                     of a null pointer.
 *   LiberarTexto      frees a text BuscarProducto returned (null is ignored).
 * A null pointer argument returns 0 and shows nothing.
 */
#ifndef VRX05_H
#define VRX05_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VRX05_API __attribute__((visibility("default")))

VRX05_API uint8_t BuscarProductoID(uint64_t handle, int64_t user_id, int64_t* product_id);
VRX05_API uint8_t BuscarProducto(uint64_t handle, int64_t user_id, char** description);
VRX05_API void LiberarTexto(char* text);

typedef uint8_t (*TBuscarProductoID)(uint64_t, int64_t, int64_t*);
typedef uint8_t (*TBuscarProducto)(uint64_t, int64_t, char**);
typedef void (*TLiberarTexto)(char*);

#ifdef __cplusplus
}
#endif

#endif
