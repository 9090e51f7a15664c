#pragma once
// Start-up of the library's log: GlobalLog with a disk writer (and a console writer in a console program).
#include "logging/uvornLogMgr.h"
#include "logging/uvornLogToConsole.h"
#include "logging/uvornLogToDisk.h"

extern TvornLogToDisk* DiskLogWriter;        // owned by GlobalLog
extern TvornLogToConsole* ConsoleLogWriter;  // owned by GlobalLog; none unless a console program

// Called by the library's load code. The library is no console program, so its log has the disk writer
// alone; AIsConsole adds the console writer. Does nothing when the log exists already.
void CreateGlobalLog(bool AIsConsole = false);
// Called by the library's unload code: GlobalLog is cleared first, then the log and its writers are freed.
void FreeGlobalLog();
