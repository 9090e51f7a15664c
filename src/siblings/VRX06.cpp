// libVRX06.so: the authorised-order picker of the suite's orders module.
#include "VRX06.h"

#include "siblings/Picker.h"

extern "C" {

// The user id is ignored. Only orders with Status = 1 are listed, ordered by folio, and the chosen
// order's id_pedido goes to order_id.
VRX06_API uint8_t SeleccionarPedidoAutorizados(uint64_t handle, int64_t user_id, int64_t* order_id)
{
    (void)user_id;
    return siblings::ElegirClave(order_id, [handle](QVariantList& fila) {
        // Four captions for the four columns after id_pedido. The delivery date shows as
        // day/month/year, and the total is formatted as money when it arrives as the currency
        // type.
        return siblings::MostrarLista(
            handle, QStringLiteral("Pedidos autorizados"),
            {QStringLiteral("Folio"), QStringLiteral("Cliente"), QStringLiteral("Fecha de entrega"),
             QStringLiteral("Total")},
            QStringLiteral("select id_pedido, Folio, Razon_Social, Fecha_Entrega, Total from Pedidos with (nolock) "
                           "where (Status = 1) order by Folio"),
            fila);
    });
}

}  // extern "C"
