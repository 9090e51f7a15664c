/*
 * Reads the process table from /proc. RunningProcesses walks every numeric directory and records
 * each process's executable file name and command name. ProcessExists and KillTask search that
 * snapshot by name, while ThreadCount and CurrentThreadId report on the calling process and
 * thread.
 */
#include "platform/os/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include <csignal>

namespace os {

namespace {

// Only a to z are raised, so all other letters must match exactly.
QString UpperAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

QString BaseName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString ReadFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLocal8Bit(f.readLine()).trimmed();
}

}  // namespace

QList<ProcessInfo> RunningProcesses()
{
    QList<ProcessInfo> result;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0) continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        ProcessInfo p;
        p.Pid = pid;
        // symLinkTarget gives an empty string when the link cannot be read. A deleted executable
        // reads with " (deleted)" appended, and those 10 characters are cut off.
        QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);
        p.ExeName = BaseName(exe);
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray all = cmdline.read(4096);
            // At most 4096 bytes are read. The text before the first NUL is argv[0], reduced to
            // its file name, and an empty command line falls back to comm below.
            p.CommandName = BaseName(QString::fromLocal8Bit(all.left(all.indexOf('\0'))));
        }
        if (p.CommandName.isEmpty()) p.CommandName = ReadFirstLine(dir + QStringLiteral("/comm"));
        if (p.ExeName.isEmpty() && p.CommandName.isEmpty()) continue;  // ended while we looked
        result.append(p);
    }
    return result;
}

bool ProcessExists(const QString& exeFileName)
{
    const QString wanted = UpperAscii(exeFileName);
    if (wanted.isEmpty()) return false;
    bool found = false;
    // The whole list is scanned even after a match. An empty name has already returned false
    // without reading /proc.
    for (const ProcessInfo& p : RunningProcesses())
        if (UpperAscii(p.ExeName) == wanted || UpperAscii(p.CommandName) == wanted) found = true;
    return found;
}

int KillTask(const QString& exeFileName)
{
    int result = 0;
    if (exeFileName.isEmpty()) return result;
    for (const ProcessInfo& p : RunningProcesses())
        if (!p.ExeName.isEmpty() && p.ExeName == exeFileName) result = ::kill(pid_t(p.Pid), SIGTERM) == 0 ? 1 : 0;
    return result;
}

int ThreadCount()
{
    // /proc files report no size: read until the end.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    QByteArray status;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) status.append(buffer, n);
    ::close(fd);
    const qsizetype at = status.indexOf("\nThreads:");
    if (at < 0) return 0;
    const qsizetype end = status.indexOf('\n', at + 1);
    // "\nThreads:" is 9 characters, so the value starts at at + 9. For "\nThreads:\t7\n" the slice
    // is "\t7", which trims to 7; a missing or unparsable value gives 0.
    return status.mid(at + 9, end < 0 ? -1 : end - at - 9).trimmed().toInt();
}

quint32 CurrentThreadId()
{
    return quint32(::gettid());
}

}  // namespace os
