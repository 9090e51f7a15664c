#pragma once
#include <QString>
#include "production/dVRX03.h"
