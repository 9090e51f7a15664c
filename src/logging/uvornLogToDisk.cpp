/*
 * Writes log entries to a text file, each line a header, the indent and the text, ending in CR LF
 * and wrapped when too long or holding line breaks. Lines gather in a byte buffer that goes to the
 * file at 64 KiB and on close. The file's path joins a checked base folder, prefix, main name,
 * suffix and extension, rebuilt whenever one is set. Opening a file that has reached the size
 * limit first shifts the older files up one number, so writing starts in a new file.
 */
#include "logging/uvornLogToDisk.h"

#include "platform/os/FileAccess.h"
#include "platform/os/KnownFolders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the run time's Trim removes: every character up to the blank, at both ends.
QString TrimText(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

bool HasInvalidPathChars(const QString& path)
{
    QStringView v(path);
    if (v.startsWith(QLatin1String("\\\\?\\"))) v = v.mid(4);  // extended-length prefix
    for (QChar c : v) {
        const char16_t u = c.unicode();
        // A path may hold separators and ':', so only control characters and the wildcard and
        // redirection characters are refused.
        if (u < 32 || u == u'"' || u == u'<' || u == u'>' || u == u'|' || u == u'?' || u == u'*') return true;
    }
    return false;
}

bool HasInvalidFileNameChars(const QString& name)
{
    // A name part also refuses separators and ':', so it cannot add a folder level.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 32) return true;
        switch (u) {
        case u'"':
        case u'*':
        case u'/':
        case u':':
        case u'<':
        case u'>':
        case u'?':
        case u'\\':
        case u'|': return true;
        default: break;
        }
    }
    return false;
}

[[noreturn]] void RaiseIO(const QString& what, const QString& path, int err)
{
    throw rtl::EInOutError(QStringLiteral("%1 \"%2\": %3").arg(what, path, os::ErrorText(err)));
}

constexpr size_t kFlushBytes = 65536;

// Appends the text as it stands when every character is ASCII other than CR and LF (when `ALine`) and
// answers true; else appends nothing and answers false.
bool AppendAscii(std::string& out, QStringView s, bool ALine)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    const size_t at = out.size();
    // The string grows once and is written in place; at the first non-ASCII or refused break
    // character it is cut back to its old size. E.g. "ok" appends two bytes, "né" appends none.
    out.resize(at + size_t(n));
    char* d = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80 || (ALine && (c == u'\r' || c == u'\n'))) {
            out.resize(at);
            return false;
        }
        d[i] = char(c);
    }
    return true;
}

void AppendUtf8(std::string& out, QStringView s)
{
    // ASCII text is copied directly; only text with other characters pays for a UTF-8 conversion.
    if (s.isEmpty() || AppendAscii(out, s, false)) return;
    const QByteArray bytes = s.toUtf8();
    out.append(bytes.constData(), size_t(bytes.size()));
}

// A part of the file's path, trimmed; a character it cannot hold (a folder's or a file name's) raises the
// error that names the part.
QString CheckedNamePart(const QString& AValue, bool AFolder, const char* APart)
{
    const QString v = TrimText(AValue);
    if (AFolder ? HasInvalidPathChars(v) : HasInvalidFileNameChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in %1: %2").arg(QLatin1String(APart), v));
    return v;
}

}  // namespace

QString DefaultBasePath()
{
    const QString configured = QString::fromLocal8Bit(os::EnvironmentValue("VRX_LOG_DIR"));
    // A value that is not blank is used untrimmed, as given.
    if (!configured.trimmed().isEmpty()) return configured;
    // Without a data folder the path keeps only its last part, as the system call's failure leaves it.
    return os::SharedDataFolder() + QStringLiteral("/log");
}

QString DefaultFileNameMain()
{
    QString exe;
    if (QCoreApplication::instance()) exe = QCoreApplication::applicationFilePath();
    // Without a Qt application object, the executable's path is read from the /proc/self/exe link.
    if (exe.isEmpty()) exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString name = QFileInfo(exe).fileName();
    // Only the last extension is dropped: "svc.bin" gives "svc", and "svc" stays as it is.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

int64_t FileSizeOf(const QString& AFileName)
{
    return os::FileSize(AFileName);
}

TvornLogToDisk::TvornLogToDisk(TLogLevel ADefaultTopicLevel) : TvornLogWriter(ADefaultTopicLevel, StaticClassName())
{
    SetFriendlyName(QStringLiteral("Disk"));
    FMaxFileSize = DefaultMaxFileSize;
    FMaxLineSize = DefaultMaxLineSize;
    FBasePath = DefaultBasePath();
    FFileNameMain = DefaultFileNameMain();
    FFileNameExtension = QStringLiteral(".log");
    UpdateLogFileName();
    SetFileCountToKeepInRotation(5);
    FDateTimeFormat = TLogLineHeader::DefaultDateTimeFormat();
}

TvornLogToDisk::~TvornLogToDisk()
{
    // The writer's thread must not use a writer that is half destroyed.
    if (Thread()) {
        Thread()->Terminate();
        Thread()->WaitFor();
    }
    try {
        // Errors from the final flush and close are swallowed, since an exception leaving a
        // destructor would end the process.
        if (FIsOpen) CloseLogChannel();
    } catch (...) {
    }
}

void TvornLogToDisk::UpdateLogFileName()
{
    // E.g. base "/var/log", main "svc", extension ".log" and no prefix or suffix give
    // "/var/log/svc.log"; an empty base leaves a name relative to the working folder.
    const QString name = FFileNamePrefix + FFileNameMain + FFileNameSuffix + FFileNameExtension;
    if (FBasePath.isEmpty())
        FLogFileName = name;
    else if (FBasePath.endsWith(u'/'))
        FLogFileName = FBasePath + name;
    else
        FLogFileName = FBasePath + u'/' + name;
}

void TvornLogToDisk::SetBasePath(const QString& AValue)
{
    FBasePath = CheckedNamePart(AValue, true, "base file path");
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNamePrefix(const QString& AValue)
{
    FFileNamePrefix = CheckedNamePart(AValue, false, "file name prefix");
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameMain(const QString& AValue)
{
    FFileNameMain = CheckedNamePart(AValue, false, "file name");
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameSuffix(const QString& AValue)
{
    FFileNameSuffix = CheckedNamePart(AValue, false, "file name suffix");
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameExtension(const QString& AValue)
{
    QString v = CheckedNamePart(AValue, false, "file name extension");
    // "txt" becomes ".txt"; an empty extension stays empty, giving a name without one.
    if (!v.isEmpty() && !v.startsWith(u'.')) v.prepend(u'.');
    FFileNameExtension = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetMaxFileSize(uint64_t AValue)
{
    // Zero is ignored and the previous limit kept; the line width below follows the same rule.
    if (AValue != 0) FMaxFileSize = AValue;
}

void TvornLogToDisk::SetMaxLineSize(uint16_t AValue)
{
    if (AValue != 0) FMaxLineSize = AValue;
}

void TvornLogToDisk::SetFileCountToKeepInRotation(int32_t AValue)
{
    // A count outside 1 to 99 is ignored.
    if (AValue >= 1 && AValue <= 99) FFileCountToKeepInRotation.exchange(AValue);
}

void TvornLogToDisk::RotateLogs()
{
    // With n = 3 and "/l/svc.log": "/l/svc.3.log" is deleted, then svc.2 moves to svc.3, svc.1 to
    // svc.2 and svc.log to svc.1. Going downward means each rename finds its target already moved
    // away.
    const int n = FileCountToKeepInRotation();
    const QFileInfo info(FLogFileName);
    const QString fileName = info.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    // The folder part keeps its trailing separator, so the numbered names land beside the current
    // file.
    const QString folder = FLogFileName.left(FLogFileName.size() - fileName.size());
    auto nameOf = [&](int i) { return i == 0 ? FLogFileName : folder + base + u'.' + QString::number(i) + ext; };

    if (os::FileExists(nameOf(n)))
        if (const int err = os::RemoveFile(nameOf(n))) RaiseIO(QStringLiteral("Cannot delete"), nameOf(n), err);
    for (int i = n - 1; i >= 0; --i) {
        if (!os::FileExists(nameOf(i))) continue;  // a gap moves up with the others
        if (const int err = os::RenameFile(nameOf(i), nameOf(i + 1)))
            RaiseIO(QStringLiteral("Cannot rename"), nameOf(i), err);
    }
}

void TvornLogToDisk::OpenLogChannel()
{
    if (FIsOpen) return;
    const QString fileName = FLogFileName;
    bool create = false;
    if (os::FileExists(fileName)) {
        const int64_t size = FileSizeOf(fileName);
        // A size of -1 (not known) never rotates; rotation happens only here, at open, not while
        // lines are written.
        if (size != -1 && uint64_t(size) >= FMaxFileSize) {
            RotateLogs();
            create = true;
        }
    } else {
        const QString folder = QFileInfo(fileName).path();
        // A missing folder chain is created before the new file.
        if (!folder.isEmpty() && !QDir().mkpath(folder))
            throw rtl::EInOutError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
        create = true;
    }
    if (const int err = FLogFile.Open(fileName, create)) RaiseIO(QStringLiteral("Cannot open"), fileName, err);
    FIsOpen = true;
}

int TvornLogToDisk::FlushBuffer()
{
    const int err = FLogFile.Write(FBuffer.data(), FBuffer.size());
    // The buffer is emptied whatever the write returns, so those bytes are not written again by a
    // later flush.
    FBuffer.clear();
    return err;
}

void TvornLogToDisk::CloseLogChannel()
{
    if (!FIsOpen) return;
    const int writeError = FlushBuffer();
    // Cleared before close so that a raise below still leaves the writer closed and the destructor
    // does not close it again.
    FIsOpen = false;
    // The file is closed even when close reports an error; the failure is still raised.
    const int closeError = FLogFile.Close();
    // When both fail, only the write error is raised.
    if (writeError != 0) RaiseIO(QStringLiteral("Cannot write"), FLogFileName, writeError);
    if (closeError != 0) RaiseIO(QStringLiteral("Cannot close"), FLogFileName, closeError);
}

void TvornLogToDisk::Write(uint8_t, TLogSeverity ASeverity, uint8_t, const QString& S, const QString& AIndentSpaces,
                           uint32_t AThreadID, const QDateTime& ATimeStamp)
{
    WriteLine(ASeverity, S, AIndentSpaces, AThreadID, &ATimeStamp, nullptr);
}

void TvornLogToDisk::WriteEntry(const IvornLogEntryRef& AEntry)
{
    if (!AEntry) return;
    vornlog::TClockReading reading;
    // An entry without a raw clock reading takes the base writer's path; with one, the header is
    // formatted straight from the reading.
    if (!AEntry->GetClockReading(reading)) {
        TvornLogWriter::WriteEntry(AEntry);
        return;
    }
    WriteLine(AEntry->GetSeverity(), AEntry->GetLogText(), AEntry->GetIndent(), AEntry->GetThreadID(), nullptr,
              &reading);
}

void TvornLogToDisk::WriteLine(TLogSeverity ASeverity, QStringView S, const QString& AIndentSpaces, uint32_t AThreadID,
                               const QDateTime* AStamp, const vornlog::TClockReading* AReading)
{
    // Lines are written only between OpenLogChannel and CloseLogChannel.
    if (!FIsOpen) throw rtl::EInOutError(QStringLiteral("File not open"));
    // The header, straight into the buffer; its width in characters sets the indent of continuation lines.
    const qsizetype headerChars = AReading ? FHeader.Append(FBuffer, FDateTimeFormat, *AReading, &AThreadID, ASeverity)
                                           : FHeader.Append(FBuffer, FDateTimeFormat, *AStamp, &AThreadID, ASeverity);
    FBuffer += ' ';
    AppendUtf8(FBuffer, AIndentSpaces);

    // Most lines are short plain ASCII: copied as they stand in one pass that also finds no line break.
    const bool fits = S.size() <= FMaxLineSize;
    // Three paths: a short ASCII line with no break is copied in one pass; a short line without
    // breaks but with other characters goes through UTF-8 in one piece; a line longer than
    // FMaxLineSize or holding CR or LF is split by WordWrap, one CR LF per piece.
    if (fits && AppendAscii(FBuffer, S, true)) {
        FBuffer += "\r\n";
    } else if (fits && !S.contains(u'\r') && !S.contains(u'\n')) {
        AppendUtf8(FBuffer, S);
        FBuffer += "\r\n";
    } else {
        const QStringList pieces = WordWrap(S.toString(), FMaxLineSize);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                // Continuation pieces are indented by the header's width plus the one space after
                // it, then the entry's indent, so they line up under the first piece's text.
                FBuffer.append(size_t(headerChars + 1), ' ');
                AppendUtf8(FBuffer, AIndentSpaces);
            }
            AppendUtf8(FBuffer, pieces[i]);
            FBuffer += "\r\n";
        }
    }
    // Below 64 KiB the lines stay in memory until a later line or CloseLogChannel writes them.
    if (FBuffer.size() >= kFlushBytes) {
        if (const int err = FlushBuffer()) RaiseIO(QStringLiteral("Cannot write"), FLogFileName, err);
    }
}
