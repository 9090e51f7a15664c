#include "logging/uvornLogToConsole.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<bool> gMultiThread{false};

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
    return status.mid(at + 9, end < 0 ? -1 : end - at - 9).trimmed().toInt();
}

void PrintLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

}  // namespace

bool IsMultiThread()
{
    if (!gMultiThread.load(std::memory_order_relaxed) && ThreadCount() > 1)
        gMultiThread.store(true, std::memory_order_relaxed);
    return gMultiThread.load(std::memory_order_relaxed);
}

TvornLogToConsole::TvornLogToConsole(TLogLevel ADefaultTopicLevel)
    : TvornLogWriter(ADefaultTopicLevel, StaticClassName())
{
    SetFriendlyName(QStringLiteral("Console"));
}

TvornLogToConsole::~TvornLogToConsole()
{
    if (Thread()) {
        Thread()->Terminate();
        Thread()->WaitFor();
    }
}

void TvornLogToConsole::Write(uint8_t, TLogSeverity ASeverity, uint8_t, const QString& S,
                              const QString& AIndentSpaces, uint32_t AThreadID, const QDateTime&)
{
    try {
        // The time of printing, not the entry's own.
        const QString time = vornlog::FormatLogDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), vornlog::Now());
        const QString tag = LogSeverityAbbrev(ASeverity).leftJustified(5);
        const QString header = IsMultiThread() ? time + u' ' + vornlog::FormatThreadID(AThreadID) + u' ' + tag
                                               : time + u' ' + tag;
        const QStringList pieces = WordWrap(S, ConsoleWidth);
        const QString continuation = QString(header.size() + 1, u' ') + AIndentSpaces;
        QString out;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            out += i == 0 ? header + u' ' + AIndentSpaces + pieces[i] : continuation + pieces[i];
            out += u'\n';
        }
        const QByteArray bytes = out.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    } catch (const rtl::Exception& E) {
        PrintLine(E.Message());
        std::fflush(stdout);
    }
}
