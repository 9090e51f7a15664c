#pragma once
#include "platform/os/Paths.h"
#include "platform/rtl/Text.h"
