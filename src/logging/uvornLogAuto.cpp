/*
 * Creates the process-wide log with a disk writer, plus a console writer when asked, and frees the
 * log together with its writers.
 */
#include "logging/uvornLogAuto.h"

TvornLogToDisk* DiskLogWriter = nullptr;
TvornLogToConsole* ConsoleLogWriter = nullptr;

void CreateGlobalLog(bool AIsConsole)
{
    if (GlobalLog) return;
    GlobalLog = new TvornLog(llInfo, 0);
    DiskLogWriter = new TvornLogToDisk(llAll);
    GlobalLog->RegisterLogWriter(DiskLogWriter);
    if (AIsConsole) {
        ConsoleLogWriter = new TvornLogToConsole(llAll);
        GlobalLog->RegisterLogWriter(ConsoleLogWriter);
    }
}

void FreeGlobalLog()
{
    TvornLog* log = GlobalLog;
    if (!log) return;
    // Clearing GlobalLog before deleting means code reached during the deletion finds no log.
    GlobalLog = nullptr;
    // The writers die with the log that owns them, so their pointers are cleared too.
    DiskLogWriter = nullptr;
    ConsoleLogWriter = nullptr;
    delete log;
}
