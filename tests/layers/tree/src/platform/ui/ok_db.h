#pragma once
#include "platform/db/Dataset.h"
#include "platform/rtl/Text.h"
#include <QString>
#include "ui_Form.h"
