#include "core/dBase.h"
