#pragma once
#include <QString>
#include "platform/db/Dataset.h"
#include "platform/rtl/Text.h"
#include "ui_Form.h"
