#pragma once
// Disk writer: appends entries to a text file, opened and closed around each entry or batch, and keeps a
// fixed number of older files by rotation (H.log, H.1.log ... H.5.log, .1 the newest). The lines of a batch
// are gathered in a buffer that goes to the file in few large writes, the last one when the channel closes.
#include "logging/uvornLogMgr.h"
#include "platform/os/FileAccess.h"

#include <atomic>
#include <cstdint>
#include <string>

RTL_DECLARE_EXCEPTION(EInvalidCharsInFileName, rtl::Exception);

class TvornLogToDisk : public TvornLogWriter {
public:
    static QString StaticClassName() { return QStringLiteral("TvornLogToDisk"); }
    static constexpr uint64_t DefaultMaxFileSize = 20971520;  // 20 MiB
    static constexpr uint16_t DefaultMaxLineSize = 255;

    explicit TvornLogToDisk(TLogLevel ADefaultTopicLevel);
    ~TvornLogToDisk() override;

    void OpenLogChannel() override;
    void CloseLogChannel() override;
    void Write(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S,
               const QString& AIndentSpaces, uint32_t AThreadID, const QDateTime& ATimeStamp) override;
    // Writes the entry as Write does; an entry that keeps its clock reading is stamped from it directly.
    void WriteEntry(const IvornLogEntryRef& AEntry) override;
    void RotateLogs();

    QString BasePath() const { return FBasePath; }
    void SetBasePath(const QString& AValue);
    QString FileNamePrefix() const { return FFileNamePrefix; }
    void SetFileNamePrefix(const QString& AValue);
    QString FileNameMain() const { return FFileNameMain; }
    void SetFileNameMain(const QString& AValue);
    QString FileNameSuffix() const { return FFileNameSuffix; }
    void SetFileNameSuffix(const QString& AValue);
    QString FileNameExtension() const { return FFileNameExtension; }
    void SetFileNameExtension(const QString& AValue);
    QString LogFileName() const { return FLogFileName; }
    uint64_t MaxFileSize() const { return FMaxFileSize; }
    void SetMaxFileSize(uint64_t AValue);
    uint16_t MaxLineSize() const { return FMaxLineSize; }
    void SetMaxLineSize(uint16_t AValue);
    int32_t FileCountToKeepInRotation() const { return FFileCountToKeepInRotation.load(); }
    void SetFileCountToKeepInRotation(int32_t AValue);
    QString DateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const QString& AValue) { FDateTimeFormat = AValue; }
    bool IsOpen() const { return FIsOpen; }

private:
    void UpdateLogFileName();
    // Writes out the buffer and empties it, also on failure; the error number, 0 when all was written.
    int FlushBuffer();
    // The line of Write, stamped from `AStamp`, or from `AReading` when given.
    void WriteLine(TLogSeverity ASeverity, QStringView S, const QString& AIndentSpaces, uint32_t AThreadID,
                   const QDateTime* AStamp, const vornlog::TClockReading* AReading);

    QString FBasePath;
    QString FFileNamePrefix;
    QString FFileNameMain;
    QString FFileNameSuffix;
    QString FFileNameExtension;
    QString FLogFileName;
    os::AppendFile FLogFile;
    std::string FBuffer;  // UTF-8 lines not yet in the file
    TLogLineHeader FHeader;
    bool FIsOpen = false;
    uint64_t FMaxFileSize = DefaultMaxFileSize;
    uint16_t FMaxLineSize = DefaultMaxLineSize;
    std::atomic<int32_t> FFileCountToKeepInRotation{5};
    QString FDateTimeFormat;
};

// The folder of the log file: $VRX_LOG_DIR when set, else the "log" folder under the user's shared data
// folder (~/.local/share/log).
QString DefaultBasePath();
// The host executable's file name without folder and extension.
QString DefaultFileNameMain();
// Size of a file in bytes, -1 when it cannot be read.
int64_t FileSizeOf(const QString& AFileName);
