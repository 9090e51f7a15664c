#pragma once
// Failures of the data-access layer: the driver's text reaches the caller unchanged.
#include "platform/rtl/Exception.h"

namespace db {

RTL_DECLARE_EXCEPTION(EDatabaseError, rtl::Exception);    // SQL errors, unknown fields or parameters, bad state
RTL_DECLARE_EXCEPTION(EConnectionError, EDatabaseError);  // the database could not be reached or opened

}  // namespace db
