#pragma once
#include "platform/ui/Grid.h"
