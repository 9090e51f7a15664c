#include "ok_beside.h"
#include "core/uDLL.h"
