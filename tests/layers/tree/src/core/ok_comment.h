#pragma once
// #include "production/uVRX03.h" is what the core must never do
#include "foundation/Quelb.Tools.h"
