// A stand-in for the sibling modules whose pickers raise instead of answering: a std::exception from the
// product picker, a plain int from the others. Copied in under a sibling's name, it shows that nothing a
// sibling raises gets past the module.
#include <VRX05.h>
#include <VRX06.h>

#include <stdexcept>

extern "C" {

VRX05_API uint8_t BuscarProductoID(uint64_t, int64_t, int64_t*)
{
    throw std::runtime_error("roto");
}

VRX05_API uint8_t BuscarProducto(uint64_t, int64_t, char**)
{
    throw 42;
}

VRX05_API void LiberarTexto(char*)
{
}

VRX06_API uint8_t SeleccionarPedidoAutorizados(uint64_t, int64_t, int64_t*)
{
    throw 42;
}

}  // extern "C"
