#include "logging/uvornLogToConsole.h"

#include "platform/os/Processes.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> gMultiThread{false};

void PrintLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

}  // namespace

bool IsMultiThread()
{
    if (!gMultiThread.load(std::memory_order_relaxed) && os::ThreadCount() > 1)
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

void TvornLogToConsole::Write(uint8_t, TLogSeverity ASeverity, uint8_t, const QString& S, const QString& AIndentSpaces,
                              uint32_t AThreadID, const QDateTime&)
{
    try {
        // The time of printing, not the entry's own.
        const QString time = vornlog::FormatLogDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), vornlog::Now());
        const QString tag = LogSeverityAbbrev(ASeverity).leftJustified(5);
        const QString header =
            IsMultiThread() ? time + u' ' + vornlog::FormatThreadID(AThreadID) + u' ' + tag : time + u' ' + tag;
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
