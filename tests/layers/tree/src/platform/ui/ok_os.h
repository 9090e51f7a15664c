#pragma once
#include "platform/os/Library.h"
#include "platform/rtl/Text.h"
#include <QString>
#include "ui_Form.h"
