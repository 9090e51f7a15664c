// libVRX05.so: the product pickers of the suite's products module.
#include "VRX05.h"

#include "siblings/Picker.h"

#include <cstdlib>
#include <cstring>

namespace {

// The key comes first, then the three shown columns in caption order, with the rows sorted by
// description.
constexpr QLatin1String kSQLProductos(
    "select id_producto, Codigo, Descripcion, Precio from Productos with (nolock) order by Descripcion");

// Shared by both product exports. On true, fila holds the full row {id_producto, Codigo,
// Descripcion, Precio}.
bool ElegirProducto(uint64_t handle, QVariantList& fila)
{
    return siblings::MostrarLista(
        handle, QStringLiteral("Buscar producto"),
        {QStringLiteral("C\u00f3digo"), QStringLiteral("Descripci\u00f3n"), QStringLiteral("Precio")}, kSQLProductos,
        fila);
}

}  // namespace

extern "C" {

// The user id is ignored. The chosen product's id goes to product_id; a null pointer gives 0.
VRX05_API uint8_t BuscarProductoID(uint64_t handle, int64_t user_id, int64_t* product_id)
{
    (void)user_id;
    return siblings::ElegirClave(product_id, [handle](QVariantList& fila) { return ElegirProducto(handle, fila); });
}

// Hands back a UTF-8 copy of the chosen description in memory from malloc, which the caller
// returns through LiberarTexto. Index 2 is the description because index 0 is the key.
// *description is null whenever 0 is returned.
VRX05_API uint8_t BuscarProducto(uint64_t handle, int64_t user_id, char** description)
{
    (void)user_id;
    if (!description) return 0;
    *description = nullptr;
    try {
        QVariantList fila;
        if (!ElegirProducto(handle, fila)) return 0;
        const QByteArray utf8 = fila.at(2).toString().toUtf8();
        char* texto = static_cast<char*>(std::malloc(size_t(utf8.size()) + 1));
        if (!texto) return 0;
        // The size plus one also copies the terminating zero that QByteArray keeps after its data.
        std::memcpy(texto, utf8.constData(), size_t(utf8.size()) + 1);
        *description = texto;
        return 1;
    } catch (...) {
        return 0;
    }
}

// Frees text from BuscarProducto; a null pointer does nothing.
VRX05_API void LiberarTexto(char* text)
{
    std::free(text);
}

}  // extern "C"
