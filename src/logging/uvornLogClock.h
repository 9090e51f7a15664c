#pragma once
// The log's clock and thread ids: what each entry is stamped with.
#include <QDateTime>

#include <cstdint>

namespace vornlog {
// The OS id of the calling thread.
uint32_t CurrentThreadID();
// "now" as the log stamps it (through the clock seam, so tests can fix it).
QDateTime Now();

// A reading of the system clock: the UTC milliseconds and the zone's offset in seconds at that moment.
// Entries keep it raw, so the QDateTime is built (or not at all) where the entry is written.
struct TClockReading {
    qint64 MSecs = 0;
    int Offset = 0;
};
// The system clock as Now() reads it when no test has fixed the time.
TClockReading ReadClock();
// The stamp Now() gives for a reading.
QDateTime StampOf(const TClockReading& AReading);
}  // namespace vornlog
