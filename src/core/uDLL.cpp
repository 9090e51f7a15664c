#include "core/uDLL.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/os/Library.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionGuard.h"

#include <VRX05.h>
#include <VRX06.h>

namespace {

constexpr char sErrorDll[] = "Ocurri\u00f3 un problema al cargar la Dll.";
constexpr char sVRX05[] = "VRX05.dll";
constexpr char sVRX06[] = "VRX06.dll";

// Wait cursor, the call, the error box; the library is unloaded when the call returns (or fails). A sibling
// is outside code: whatever it raises, of any type, ends in the box.
template <class F>
bool LlamarDll(F&& ALlamada)
{
    bool result = false;
    ui::Guard(
        [&] {
            const ui::ScopedWaitCursor espera;
            result = ALlamada();
        },
        [](const rtl::Exception& e) {
            if (GlobalMsg) GlobalMsg->MostrarExcepcion(e, sErrorDll);
        });
    return result;
}

}  // namespace

bool DLLBuscarProductoID(uint64_t AHandle, int64_t AIDUsuario, int64_t* AIDProducto)
{
    return LlamarDll([&] {
        os::Library lib(sVRX05);
        const auto buscar = lib.Function<TBuscarProductoID>("BuscarProductoID");
        return buscar(AHandle, AIDUsuario, AIDProducto) != 0;
    });
}

bool DLLBuscarProducto(uint64_t AHandle, int64_t AIDUsuario, QString& ADescripcion)
{
    return LlamarDll([&] {
        os::Library lib(sVRX05);
        const auto buscar = lib.Function<TBuscarProducto>("BuscarProducto");
        const auto liberar = lib.Function<TLiberarTexto>("LiberarTexto");
        char* texto = nullptr;
        const bool elegido = buscar(AHandle, AIDUsuario, &texto) != 0;
        // The text belongs to the library's allocator: copy it, free it there, before unloading.
        if (elegido) ADescripcion = QString::fromUtf8(texto);
        liberar(texto);
        return elegido;
    });
}

bool DLLSeleccionarPedidoAutorizados(uint64_t AHandle, int64_t AIDUsuario, int64_t* AIDPedido)
{
    return LlamarDll([&] {
        os::Library lib(sVRX06);
        const auto seleccionar = lib.Function<TSeleccionarPedidoAutorizados>("SeleccionarPedidoAutorizados");
        return seleccionar(AHandle, AIDUsuario, AIDPedido) != 0;
    });
}
