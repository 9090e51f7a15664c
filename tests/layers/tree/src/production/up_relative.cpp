#include "../host/beside.h"
