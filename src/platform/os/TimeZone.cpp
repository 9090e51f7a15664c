/*
 * tm_gmtoff from localtime_r includes any daylight saving in force at that instant; a failed
 * conversion gives 0.
 */
#include "platform/os/TimeZone.h"

#include <ctime>

namespace os {

int UtcOffsetAt(qint64 utcSeconds)
{
    const time_t seconds = time_t(utcSeconds);
    tm local{};
    return ::localtime_r(&seconds, &local) ? int(local.tm_gmtoff) : 0;
}

}  // namespace os
