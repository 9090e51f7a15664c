// Log entries per second into the log file: on the direct path (the file opened and closed around every
// entry) and through the write threads (batches between one open and one close), with their ratio.
#include "logging/uvornLogMgr.h"
#include "logging/uvornLogToDisk.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEntries = 16000;  // below the queue bound, so the threaded run drops nothing
const QString kFormat = QStringLiteral("bench entry %.5d");
constexpr qint64 kLineBytes = 38 + 1 + 17 + 2;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

TvornLogToDisk* NewDisk(const QString& folder, const QString& name)
{
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(folder);
    disk->SetFileNameMain(name);
    return disk;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestFolder dir;

    // Direct path.
    double direct = 0;
    {
        TvornLog log(llInfo, 0);
        auto* disk = NewDisk(dir.Path(), QStringLiteral("direct"));
        log.RegisterLogWriter(disk);
        const auto start = Clock::now();
        for (int i = 0; i < kEntries; ++i) log.LogInfo(kFormat, {i});
        direct = kEntries / Seconds(start, Clock::now());
        if (QFileInfo(disk->LogFileName()).size() != kEntries * kLineBytes) std::fprintf(stderr, "direct: lines missing\n");
    }

    // Write threads: the caller's cost, and the time until every entry is in the file.
    double queued = 0, threaded = 0;
    {
        TvornLog log(llInfo, 0);
        auto* disk = NewDisk(dir.Path(), QStringLiteral("threaded"));
        const QString file = disk->LogFileName();
        log.RegisterLogWriter(disk);
        log.SetUseSeparateThreadToWrite(true);
        const auto start = Clock::now();
        for (int i = 0; i < kEntries; ++i) log.LogInfo(kFormat, {i});
        const auto pushed = Clock::now();
        while (QFileInfo(file).size() < kEntries * kLineBytes) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto written = Clock::now();
        queued = kEntries / Seconds(start, pushed);
        threaded = kEntries / Seconds(start, written);
        log.SetUseSeparateThreadToWrite(false);
    }

    // The machine's limit: the same lines through one open file.
    double raw = 0;
    {
        const QByteArray path = QFile::encodeName(dir.File(QStringLiteral("raw.log")));
        const QString header = QStringLiteral("2026-01-01 00:00:00.000 00000001 Info  ");
        const auto start = Clock::now();
        std::FILE* f = std::fopen(path.constData(), "ab");
        for (int i = 0; i < kEntries; ++i) {
            const QByteArray line = (header + QStringLiteral("bench entry %1").arg(i, 5, 10, QLatin1Char('0'))).toUtf8() + "\r\n";
            std::fwrite(line.constData(), 1, size_t(line.size()), f);
        }
        std::fclose(f);
        raw = kEntries / Seconds(start, Clock::now());
    }

    std::printf("log entries: %d, line of %lld bytes\n", kEntries, (long long)kLineBytes);
    std::printf("direct path (open/close per entry):     %10.0f entries/s\n", direct);
    std::printf("write threads, until in the file:       %10.0f entries/s\n", threaded);
    std::printf("write threads, caller's side only:      %10.0f entries/s\n", queued);
    std::printf("one open file, no log (machine limit):  %10.0f entries/s\n", raw);
    std::printf("ratio threads/direct (in the file):     %10.2f\n", threaded / direct);
    std::printf("ratio threads/direct (caller's side):   %10.2f\n", queued / direct);
    std::printf("ratio direct/limit:                     %10.2f\n", direct / raw);
    return 0;
}
