#pragma once
// A log entry as the writers read it, and the shared reference the queues hold.
#include "logging/uvornLogClock.h"
#include "logging/uvornLogTypes.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IvornLogEntry {
public:
    virtual ~IvornLogEntry() = default;
    virtual QString GetLogString() const = 0;
    // The same text without a copy, valid while the entry lives.
    virtual QStringView GetLogText() const = 0;
    virtual QString GetIndent() const = 0;
    virtual uint32_t GetThreadID() const = 0;
    virtual QDateTime GetTimeStamp() const = 0;
    virtual TLogSeverity GetSeverity() const = 0;
    virtual uint8_t GetTopic() const = 0;
    virtual uint8_t GetDebugVerbosity() const = 0;
    // The time stamp as the clock reading it was made from, when the entry keeps one; false when only
    // GetTimeStamp answers (a fixed clock, a given stamp).
    virtual bool GetClockReading(vornlog::TClockReading& AReading) const
    {
        (void)AReading;
        return false;
    }
};

// Entries are shared between the queues of several threads: the reference count is atomic.
using IvornLogEntryRef = std::shared_ptr<const IvornLogEntry>;

using TvornLogEntryList = std::vector<IvornLogEntryRef>;
