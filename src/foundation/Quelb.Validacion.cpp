/*
 * Construction and destruction only; all behaviour comes from TCustomValidacion.
 */
#include "foundation/Quelb.Validacion.h"

TValidacion::TValidacion() = default;
TValidacion::~TValidacion() = default;
