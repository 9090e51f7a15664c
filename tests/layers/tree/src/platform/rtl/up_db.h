#pragma once
#include "platform/db/Dataset.h"
