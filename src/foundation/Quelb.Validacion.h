#pragma once
// The validation object the edit windows create.
#include "foundation/Quelb.Validacion.Types.h"

class TValidacion : public TCustomValidacion {
public:
    TValidacion();
    ~TValidacion() override;
};
