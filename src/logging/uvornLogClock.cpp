#include "logging/uvornLogClock.h"

#include "platform/os/Processes.h"
#include "platform/os/TimeZone.h"
#include "platform/rtl/DateTime.h"

#include <limits>

namespace vornlog {

uint32_t CurrentThreadID()
{
    thread_local const uint32_t id = os::CurrentThreadId();
    return id;
}

QDateTime Now()
{
    if (rtl::Clock::IsFixed()) return rtl::Clock::Now();
    return StampOf(ReadClock());
}

TClockReading ReadClock()
{
    // The local time from the UTC clock and the zone's offset, which each thread asks the C library for once
    // a minute (offsets change on whole minutes); the system's local time would read the zone again on
    // every call when TZ is unset.
    thread_local qint64 cachedMinute = std::numeric_limits<qint64>::min();
    thread_local int cachedOffset = 0;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
    if (minute != cachedMinute) {
        cachedOffset = os::UtcOffsetAt(minute * 60);
        cachedMinute = minute;
    }
    return {ms, cachedOffset};
}

QDateTime StampOf(const TClockReading& AReading)
{
    return QDateTime::fromMSecsSinceEpoch(AReading.MSecs, Qt::OffsetFromUTC, AReading.Offset);
}

}  // namespace vornlog
