#pragma once
// Console writer: prints entries on standard output (UTF-8), wrapped at 80 characters.
#include "logging/uvornLogMgr.h"

class TvornLogToConsole : public TvornLogWriter {
public:
    static QString StaticClassName() { return QStringLiteral("TvornLogToConsole"); }
    static constexpr uint16_t ConsoleWidth = 80;

    explicit TvornLogToConsole(TLogLevel ADefaultTopicLevel);
    ~TvornLogToConsole() override;

    void Write(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, const QString& S,
               const QString& AIndentSpaces, uint32_t AThreadID, const QDateTime& ATimeStamp) override;

private:
    TLogLineHeader FHeader;
};

// True once the process runs more than one thread (stays true afterwards).
bool IsMultiThread();
