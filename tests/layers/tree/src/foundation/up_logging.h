#pragma once
#include <logging/uvornLogMgr.h>
