#pragma once
// Calls into the suite's sibling modules: each routine loads the library by name, calls its picker and
// unloads it again. A library or export that cannot be had is shown ("Ocurrió un problema al cargar la
// Dll.") and gives false, as if nothing had been chosen.
#include <QString>
#include <cstdint>

// Products module "VRX05.dll": the chosen product's id.
bool DLLBuscarProductoID(uint64_t AHandle, int64_t AIDUsuario, int64_t* AIDProducto);
// Products module "VRX05.dll": the chosen product's description.
bool DLLBuscarProducto(uint64_t AHandle, int64_t AIDUsuario, QString& ADescripcion);
// Orders module "VRX06.dll": the chosen authorised order's id.
bool DLLSeleccionarPedidoAutorizados(uint64_t AHandle, int64_t AIDUsuario, int64_t* AIDPedido);
