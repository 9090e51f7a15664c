/*
 * Builds log entries, which carry their topic, severity, verbosity, indent, the calling thread's
 * id, a time and a text. A new entry is stamped when it is constructed. It keeps either the fixed
 * test clock's QDateTime or a raw clock reading, and FHasReading records which of the two. Text
 * short enough is copied into the entry's own character buffer; longer text goes into a QString.
 * NewLogEntry allocates each entry through the pooled allocator.
 */
#include "logging/uvornLogEntry.h"

#include "logging/uvornLogBlockPool.h"
#include "platform/rtl/DateTime.h"

#include <cstring>

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent)
    : FIndent(std::move(AIndent)),
      FThreadID(vornlog::CurrentThreadID()),
      FSeverity(ASeverity),
      FTopic(ATopic),
      FDebugVerbosity(ADebugVerbosity)
{
    // The delegating constructors rely on this: every entry built through them is stamped before
    // its text is set.
    StampNow();
}

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QString ALogString)
    : TLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent))
{
    SetText(std::move(ALogString));
}

TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QStringView ALogText)
    : TLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent))
{
    SetText(ALogText);
}

void TLogEntry::StampNow()
{
    // The clock is read raw; a fixed clock's answer is kept as it is.
    if (rtl::Clock::IsFixed())
        FTimeStamp = rtl::Clock::Now();
    else {
        FReading = vornlog::ReadClock();
        FHasReading = true;
    }
}

// This constructor takes the thread id and time from the caller and does not call StampNow, so
// FHasReading stays unset.
TLogEntry::TLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                     QString ALogString, uint32_t AThreadID, const QDateTime& ATimeStamp)
    : FIndent(std::move(AIndent)),
      FTimeStamp(ATimeStamp),
      FThreadID(AThreadID),
      FSeverity(ASeverity),
      FTopic(ATopic),
      FDebugVerbosity(ADebugVerbosity)
{
    SetText(std::move(ALogString));
}

void TLogEntry::SetText(QString AText)
{
    // A null QString is never inlined; it is kept in FLogString, so it stays null instead of
    // becoming empty inline text.
    FInline = !AText.isNull() && AText.size() <= InlineChars;
    if (!FInline) {
        FLogString = std::move(AText);
        return;
    }
    // The narrowing to uint16_t holds because the size is at most InlineChars here.
    FCharCount = uint16_t(AText.size());
    std::memcpy(FChars, AText.constData(), size_t(FCharCount) * sizeof(char16_t));
}

void TLogEntry::SetText(QStringView AText)
{
    // Unlike the QString overload there is no null case, so a null view becomes an empty inline
    // text.
    FInline = AText.size() <= InlineChars;
    if (!FInline) {
        FLogString = AText.toString();
        return;
    }
    FCharCount = uint16_t(AText.size());
    // an empty view may have no data at all
    if (FCharCount > 0) std::memcpy(FChars, AText.data(), size_t(FCharCount) * sizeof(char16_t));
}

IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QString ALogString)
{
    // allocate_shared rebinds the allocator to its combined control block, so every entry costs
    // one pooled block of that size.
    return std::allocate_shared<TLogEntry>(TPooledAllocator<TLogEntry>(), ATopic, ASeverity, ADebugVerbosity,
                                           std::move(AIndent), std::move(ALogString));
}

IvornLogEntryRef NewLogEntry(uint8_t ATopic, TLogSeverity ASeverity, uint8_t ADebugVerbosity, QString AIndent,
                             QStringView AText, const QString* AString)
{
    // A caller that has a QString takes the QString path, so a null string is kept null as SetText
    // does; otherwise the view's characters are copied into the entry.
    if (AString) return NewLogEntry(ATopic, ASeverity, ADebugVerbosity, std::move(AIndent), *AString);
    return std::allocate_shared<TLogEntry>(TPooledAllocator<TLogEntry>(), ATopic, ASeverity, ADebugVerbosity,
                                           std::move(AIndent), AText);
}
