#include "core/uDLL.h"
