#pragma once
// The log's own entry: stamped on the calling thread, a short text kept inside it, made from a pool.
#include "logging/uvornLogEntryIntf.h"

class TLogEntry final : public IvornLogEntry {
public:
    static constexpr qsizetype InlineChars = 120;

    // Stamped now, on the calling thread; the second form copies the text.
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QString ALogString);
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QStringView ALogText);
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent, QString ALogString,
              uint32_t AThreadID, const QDateTime& ATimeStamp);

    QString GetLogString() const override
    {
        return FInline ? QString(reinterpret_cast<const QChar*>(FChars), FCharCount) : FLogString;
    }
    QStringView GetLogText() const override
    {
        return FInline ? QStringView(FChars, FCharCount) : QStringView(FLogString);
    }
    QString GetIndent() const override { return FIndent; }
    uint32_t GetThreadID() const override { return FThreadID; }
    QDateTime GetTimeStamp() const override { return FHasReading ? vornlog::StampOf(FReading) : FTimeStamp; }
    TLogSeverity GetSeverity() const override { return FSeverity; }
    uint8_t GetTopic() const override { return FTopic; }
    uint8_t GetDebugVerbosity() const override { return FDebugVerbosity; }
    bool GetClockReading(vornlog::TClockReading& AReading) const override
    {
        if (FHasReading) AReading = FReading;
        return FHasReading;
    }

private:
    // The fields of an entry made now, on the calling thread; the text is set after.
    TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent);
    void StampNow();
    void SetText(QString AText);
    void SetText(QStringView AText);

    QString FLogString;  // the text unless FInline
    QString FIndent;
    vornlog::TClockReading FReading;  // the stamp while FHasReading, else FTimeStamp
    QDateTime FTimeStamp;
    uint32_t FThreadID;
    bool FHasReading = false;
    bool FInline = false;
    TLogSeverity FSeverity;
    uint8_t FTopic;
    uint8_t FDebugVerbosity;
    uint16_t FCharCount = 0;
    char16_t FChars[InlineChars];
};

IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QString ALogString);
// The same, sharing `AString` when given (a long text is not copied), else copying the view.
IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QStringView AText, const QString* AString);
