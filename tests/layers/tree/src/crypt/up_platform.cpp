#include "platform/rtl/Text.h"
