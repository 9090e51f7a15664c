#include "platform/os/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>

namespace os {

namespace {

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
        QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);
        p.ExeName = BaseName(exe);
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray all = cmdline.read(4096);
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
    for (const ProcessInfo& p : RunningProcesses())
        if (UpperAscii(p.ExeName) == wanted || UpperAscii(p.CommandName) == wanted) found = true;
    return found;
}

int KillTask(const QString& exeFileName)
{
    int result = 0;
    if (exeFileName.isEmpty()) return result;
    for (const ProcessInfo& p : RunningProcesses())
        if (!p.ExeName.isEmpty() && p.ExeName == exeFileName)
            result = ::kill(pid_t(p.Pid), SIGTERM) == 0 ? 1 : 0;
    return result;
}

}  // namespace os
