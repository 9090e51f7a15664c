#pragma once
#include "core/dBase.h"
