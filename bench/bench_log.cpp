// Log entries per second into the log file, three sides measured back to back in every run:
// - direct: the log with one disk writer and the separate-thread mode off; each entry is formatted on the
//   caller's thread and written between an open and a close of the file;
// - threaded: the same log with the separate-thread mode on, timed from the first call until every line is
//   in the file (the caller formats and queues, the write thread writes); the caller's side alone (until
//   the last call returns) is shown beside it;
// - floor: plain code, no logging framework: the same lines (time stamp of the moment, thread id, tag,
//   text) formatted with snprintf into a 64 KiB buffer that goes to the file in one write() when full.
// Ratios are the median of the per-run ratios (BenchCommon.h); the first run (cold) is shown apart. A last part sends a
// burst larger than the queue through the threaded path and counts what was written and what was dropped,
// once with the write thread free and once with it kept from the writer (its lock held) for the burst.
#include "BenchCommon.h"
#include "logging/uvornLogMgr.h"
#include "logging/uvornLogToDisk.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr int kEntries = 16000;  // below the queue bound, so the threaded side drops nothing
constexpr int kBurst = 4 * LogQueueCapacity;
const QString kFormat = QStringLiteral("bench entry %.5d");
constexpr qint64 kLineBytes = 38 + 1 + 17 + 2;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

TvornLogToDisk* NewDisk(const QString& folder, const QString& name)
{
    auto* disk = new TvornLogToDisk(llAll);
    disk->SetBasePath(folder);
    disk->SetFileNameMain(name);
    QFile::remove(disk->LogFileName());
    return disk;
}

void Check(const char* side, const QString& file, qint64 lines)
{
    if (FileSizeOf(file) != lines * kLineBytes) std::fprintf(stderr, "%s: lines missing\n", side);
}

double Direct(const QString& folder)
{
    TvornLog log(llInfo, 0);
    auto* disk = NewDisk(folder, QStringLiteral("direct"));
    log.RegisterLogWriter(disk);
    const auto start = Clock::now();
    for (int i = 0; i < kEntries; ++i) log.LogInfo(kFormat, {i});
    const double rate = kEntries / Seconds(start, Clock::now());
    Check("direct", disk->LogFileName(), kEntries);
    return rate;
}

struct ThreadedRate {
    double InFile;
    double Caller;
};

ThreadedRate Threaded(const QString& folder)
{
    TvornLog log(llInfo, 0);
    auto* disk = NewDisk(folder, QStringLiteral("threaded"));
    const QString file = disk->LogFileName();
    log.RegisterLogWriter(disk);
    log.SetUseSeparateThreadToWrite(true);
    const auto start = Clock::now();
    for (int i = 0; i < kEntries; ++i) log.LogInfo(kFormat, {i});
    const auto returned = Clock::now();
    while (FileSizeOf(file) < kEntries * kLineBytes) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const ThreadedRate rate{kEntries / Seconds(start, Clock::now()), kEntries / Seconds(start, returned)};
    log.SetUseSeparateThreadToWrite(false);
    Check("threaded", file, kEntries);
    return rate;
}

double Floor(const QString& folder)
{
    const QString file = folder + QStringLiteral("/floor.log");
    QFile::remove(file);
    const auto start = Clock::now();
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    const unsigned tid = unsigned(::gettid());
    std::vector<char> buffer(65536);
    size_t used = 0;
    auto flush = [&] {
        if (used > 0 && ::write(fd, buffer.data(), used) != ssize_t(used)) std::fprintf(stderr, "floor: write\n");
        used = 0;
    };
    for (int i = 0; i < kEntries; ++i) {
        timespec ts;
        ::clock_gettime(CLOCK_REALTIME, &ts);
        tm t;
        ::localtime_r(&ts.tv_sec, &t);
        if (buffer.size() - used < 128) flush();
        used += size_t(std::snprintf(buffer.data() + used, buffer.size() - used,
                                     "%04d-%02d-%02d %02d:%02d:%02d.%03d %08X Info  bench entry %05d\r\n",
                                     t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                     int(ts.tv_nsec / 1000000), tid, i));
    }
    flush();
    ::close(fd);
    const double rate = kEntries / Seconds(start, Clock::now());
    Check("floor", file, kEntries);
    return rate;
}

// A burst of kBurst entries as fast as the caller can send them; waits until the queue is empty and the
// file has stopped growing, then counts the lines.
void FullQueue(const QString& folder, bool holdWriter)
{
    TvornLog log(llInfo, 0);
    auto* disk = NewDisk(folder, QStringLiteral("burst"));
    const QString file = disk->LogFileName();
    log.RegisterLogWriter(disk);
    log.SetUseSeparateThreadToWrite(true);
    std::unique_lock hold(disk->Lock(), std::defer_lock);
    if (holdWriter) hold.lock();
    const auto start = Clock::now();
    for (int i = 0; i < kBurst; ++i) log.LogInfo(kFormat, {i % 100000});
    const double callerSeconds = Seconds(start, Clock::now());
    if (holdWriter) hold.unlock();
    int64_t size = -1;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int64_t now = FileSizeOf(file);
        if (now == size && log.WriteQueue()->QueueSize() == 0) break;
        size = now;
    }
    log.SetUseSeparateThreadToWrite(false);
    const int64_t written = FileSizeOf(file) / kLineBytes;
    std::printf("burst of %d entries (queue of %d), write thread %s: sent in %.1f ms, %lld written, %lld dropped\n",
                kBurst, LogQueueCapacity, holdWriter ? "held" : "free", callerSeconds * 1000, (long long)written,
                (long long)(kBurst - written));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Encabezado("log entries into the file");
    testsupport::TestFolder dir;

    std::printf("log entries per run: %d, lines of %lld bytes, TZ %s, %d runs (the first cold, apart)\n", kEntries,
                (long long)kLineBytes, qEnvironmentVariableIsSet("TZ") ? "set" : "unset", kRuns);
    std::printf("run    direct/s  threaded/s    caller/s     floor/s  threaded/direct  threaded/floor  caller/floor\n");
    std::vector<double> perDirect, perFloor, perCaller;
    for (int run = 0; run < kRuns; ++run) {
        const double direct = Direct(dir.Path());
        const ThreadedRate threaded = Threaded(dir.Path());
        const double floor = Floor(dir.Path());
        std::printf("%-4s %10.0f  %10.0f  %10.0f  %10.0f  %15.2f  %14.2f  %12.2f\n",
                    run == 0 ? "cold" : qPrintable(QString::number(run)), direct, threaded.InFile, threaded.Caller,
                    floor, threaded.InFile / direct, threaded.InFile / floor, threaded.Caller / floor);
        if (run > 0) {
            perDirect.push_back(threaded.InFile / direct);
            perFloor.push_back(threaded.InFile / floor);
            perCaller.push_back(threaded.Caller / floor);
        }
    }
    std::printf(
        "median of the warm runs, entries per second: threaded/direct %.2f, threaded/floor %.2f (the caller's "
        "side alone %.2f)\n",
        bench::Mediana(perDirect), bench::Mediana(perFloor), bench::Mediana(perCaller));
    // as time: the threaded path's time for the entries against the floor's
    std::vector<double> timeToFloor;
    for (double r : perFloor) timeToFloor.push_back(r > 0 ? 1 / r : 0);
    bench::Razon(QStringLiteral("threaded log, time to write the entries against the plain batched writes"),
                 bench::Mediana(timeToFloor), 1.5, int(timeToFloor.size()));
    FullQueue(dir.Path(), false);
    FullQueue(dir.Path(), true);
    return 0;
}
