#pragma once
// The local time zone as the C library reads it.
#include <QtGlobal>

namespace os {

// The local zone's offset from UTC in seconds at the instant `utcSeconds` (seconds since 1970); 0 when the
// zone cannot be read.
int UtcOffsetAt(qint64 utcSeconds);

}  // namespace os
