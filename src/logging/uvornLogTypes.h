#pragma once
// Severities and levels of log entries, the log's exceptions and how an exception reads in a log line.
#include "platform/rtl/Exception.h"

#include <QString>

#include <cstdint>
#include <exception>

enum TLogSeverity : uint8_t {
    lsEmergency = 0,
    lsAlert = 1,
    lsCritical = 2,
    lsError = 3,
    lsWarning = 4,
    lsNotice = 5,
    lsInfo = 6,
    lsDebug = 7,
};

enum TLogLevel : uint8_t {
    llOff = 0,
    llEmergency = 1,
    llAlert = 2,
    llCritical = 3,
    llError = 4,
    llWarning = 5,
    llNotice = 6,
    llInfo = 7,
    llDebug = 8,
    llAll = 9,
};

// Four-character tag of a severity as it appears in log lines ("Info", "Err ", ...).
QString LogSeverityAbbrev(TLogSeverity ASeverity);

RTL_DECLARE_EXCEPTION(EvornLogError, rtl::Exception);
RTL_DECLARE_EXCEPTION(EvornLogNoWriterRegistered, EvornLogError);

// Class name, CR, message; empty for no exception.
QString FormatException(const std::exception* E);
