#pragma once
#include "VRX03.h"
