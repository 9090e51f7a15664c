/*
 * Prints entries to standard output: a header stamped at print time, then the text word-wrapped at
 * ConsoleWidth, each piece on its own line.
 */
#include "logging/uvornLogToConsole.h"

#include "platform/os/Processes.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <string>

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
    // The flag latches: once os::ThreadCount reports more than one thread it is never cleared, so
    // headers carry the thread id from then on.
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
    // The writer's thread is stopped and joined before the members it uses are destroyed.
    if (Thread()) {
        Thread()->Terminate();
        Thread()->WaitFor();
    }
}

void TvornLogToConsole::Write(uint8_t, TLogSeverity ASeverity, uint8_t, const QString& S, const QString& AIndentSpaces,
                              uint32_t AThreadID, const QDateTime&)
{
    try {
        // The time of printing, not the entry's own; the thread id once the process runs more than one.
        std::string out;
        const qsizetype headerChars = FHeader.Append(out, TLogLineHeader::DefaultDateTimeFormat(), vornlog::Now(),
                                                     IsMultiThread() ? &AThreadID : nullptr, ASeverity);
        const QByteArray indent = AIndentSpaces.toUtf8();
        const QStringList pieces = WordWrap(S, ConsoleWidth);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // Later pieces are padded by the header's width so their text lines up under the first
            // piece's.
            if (i > 0) out.append(size_t(headerChars), ' ');
            out += ' ';
            out.append(indent.constData(), size_t(indent.size()));
            const QByteArray piece = pieces[i].toUtf8();
            out.append(piece.constData(), size_t(piece.size()));
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    } catch (const rtl::Exception& E) {
        // When building the line raises an rtl::Exception, its message is printed in place of the
        // entry.
        PrintLine(E.Message());
        std::fflush(stdout);
    }
}
