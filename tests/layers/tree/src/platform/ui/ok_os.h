#pragma once
#include "platform/os/Library.h"
