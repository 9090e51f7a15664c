#pragma once
// Running processes, read from /proc.
#include <QList>
#include <QString>

namespace os {

struct ProcessInfo {
    qint64 Pid = 0;
    QString ExeName;      // file name of /proc/<pid>/exe; empty when the system does not let us read it
    QString CommandName;  // file name of the program as its command line names it (argv[0]), else its comm
};

QList<ProcessInfo> RunningProcesses();

// True when a process runs whose executable file name or command name equals `exeFileName`, the letters a
// to z compared without regard to case.
bool ProcessExists(const QString& exeFileName);

// Asks every process whose executable file name is exactly `exeFileName` to end (SIGTERM). Only the real
// executable counts, never a command name a process gave itself. Returns 1 when the last request was
// delivered, 0 when it failed or no process matched.
int KillTask(const QString& exeFileName);

// How many threads this process runs, from /proc/self/status; 0 when that cannot be read.
int ThreadCount();

// The system's id of the calling thread (gettid); a caller that asks often keeps it per thread.
quint32 CurrentThreadId();

}  // namespace os
