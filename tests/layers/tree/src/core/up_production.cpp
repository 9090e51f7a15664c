#include "production/uVRX03.h"
