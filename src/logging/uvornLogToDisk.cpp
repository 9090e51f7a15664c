#include "logging/uvornLogToDisk.h"

#include "platform/rtl/FormatSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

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
        if (u < 32 || u == u'"' || u == u'<' || u == u'>' || u == u'|' || u == u'?' || u == u'*') return true;
    }
    return false;
}

bool HasInvalidFileNameChars(const QString& name)
{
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

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void RaiseIO(const QString& what, const QString& path, int err)
{
    throw rtl::EInOutError(QStringLiteral("%1 \"%2\": %3").arg(what, path, ErrnoText(err)));
}

constexpr size_t kFlushBytes = 65536;
constexpr qint64 kSecondsPerDay = 86400;
constexpr char kDefaultDateTimeFormat[] = "yyyy-mm-dd hh:nn:ss.zzz";

// Appends the text as it stands when every character is ASCII other than CR and LF (when `ALine`) and
// answers true; else appends nothing and answers false.
bool AppendAscii(std::string& out, QStringView s, bool ALine)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    const size_t at = out.size();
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
    if (s.isEmpty() || AppendAscii(out, s, false)) return;
    const QByteArray bytes = s.toUtf8();
    out.append(bytes.constData(), size_t(bytes.size()));
}

void AppendDigits(std::string& out, int v, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i, v /= 10) digits[i] = char('0' + v % 10);
    out.append(digits, size_t(width));
}

// "yyyy-mm-dd hh:nn:ss" with the locale's time separator (UTF-8); false, nothing written, for a year out of
// four digits.
bool AppendWallTime(std::string& out, const QDate& d, int hour, int minute, int second, char16_t sep)
{
    if (d.year() < 0 || d.year() > 9999) return false;
    char sepText[4] = {char(sep), 0, 0, 0};
    size_t sepBytes = 1;
    if (sep >= 0x80) {
        const QByteArray bytes = QString(QChar(sep)).toUtf8();
        sepBytes = size_t(std::min<qsizetype>(bytes.size(), 3));
        std::memcpy(sepText, bytes.constData(), sepBytes);
    }
    AppendDigits(out, d.year(), 4);
    out += '-';
    AppendDigits(out, d.month(), 2);
    out += '-';
    AppendDigits(out, d.day(), 2);
    out += ' ';
    AppendDigits(out, hour, 2);
    out.append(sepText, sepBytes);
    AppendDigits(out, minute, 2);
    out.append(sepText, sepBytes);
    AppendDigits(out, second, 2);
    return true;
}

void AppendThreadID(std::string& out, uint32_t id)
{
    static const char kHex[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i, id >>= 4) text[i] = kHex[id & 0xF];
    out.append(text, 8);
}

bool FileExists(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0;
}

}  // namespace

QString DefaultBasePath()
{
    const QString configured = qEnvironmentVariable("VRX_LOG_DIR");
    if (!configured.trimmed().isEmpty()) return configured;
    // Without a data folder the path keeps only its last part, as the system call's failure leaves it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/log");
}

QString DefaultFileNameMain()
{
    QString exe;
    if (QCoreApplication::instance()) exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty()) exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString name = QFileInfo(exe).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

int64_t FileSizeOf(const QString& AFileName)
{
    struct stat st;
    if (::stat(QFile::encodeName(AFileName).constData(), &st) != 0) return -1;
    return int64_t(st.st_size);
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
    FDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz");
}

TvornLogToDisk::~TvornLogToDisk()
{
    // The writer's thread must not use a writer that is half destroyed.
    if (Thread()) {
        Thread()->Terminate();
        Thread()->WaitFor();
    }
    try {
        if (FIsOpen) CloseLogChannel();
    } catch (...) {
    }
    if (FLogFile >= 0) ::close(FLogFile);
}

void TvornLogToDisk::UpdateLogFileName()
{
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
    const QString v = TrimText(AValue);
    if (HasInvalidPathChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in base file path: %1").arg(v));
    FBasePath = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNamePrefix(const QString& AValue)
{
    const QString v = TrimText(AValue);
    if (HasInvalidFileNameChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in file name prefix: %1").arg(v));
    FFileNamePrefix = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameMain(const QString& AValue)
{
    const QString v = TrimText(AValue);
    if (HasInvalidFileNameChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in file name: %1").arg(v));
    FFileNameMain = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameSuffix(const QString& AValue)
{
    const QString v = TrimText(AValue);
    if (HasInvalidFileNameChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in file name suffix: %1").arg(v));
    FFileNameSuffix = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetFileNameExtension(const QString& AValue)
{
    QString v = TrimText(AValue);
    if (HasInvalidFileNameChars(v))
        throw EInvalidCharsInFileName(QStringLiteral("Invalid characters in file name extension: %1").arg(v));
    if (!v.isEmpty() && !v.startsWith(u'.')) v.prepend(u'.');
    FFileNameExtension = v;
    UpdateLogFileName();
}

void TvornLogToDisk::SetMaxFileSize(uint64_t AValue)
{
    if (AValue != 0) FMaxFileSize = AValue;
}

void TvornLogToDisk::SetMaxLineSize(uint16_t AValue)
{
    if (AValue != 0) FMaxLineSize = AValue;
}

void TvornLogToDisk::SetFileCountToKeepInRotation(int32_t AValue)
{
    if (AValue >= 1 && AValue <= 99) FFileCountToKeepInRotation.exchange(AValue);
}

void TvornLogToDisk::RotateLogs()
{
    const int n = FileCountToKeepInRotation();
    const QFileInfo info(FLogFileName);
    const QString fileName = info.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    const QString folder = FLogFileName.left(FLogFileName.size() - fileName.size());
    auto nameOf = [&](int i) { return i == 0 ? FLogFileName : folder + base + u'.' + QString::number(i) + ext; };

    const QByteArray last = QFile::encodeName(nameOf(n));
    if (FileExists(last) && ::unlink(last.constData()) != 0) RaiseIO(QStringLiteral("Cannot delete"), nameOf(n), errno);
    for (int i = n - 1; i >= 0; --i) {
        const QByteArray from = QFile::encodeName(nameOf(i));
        if (!FileExists(from)) continue;  // a gap moves up with the others
        if (::rename(from.constData(), QFile::encodeName(nameOf(i + 1)).constData()) != 0)
            RaiseIO(QStringLiteral("Cannot rename"), nameOf(i), errno);
    }
}

void TvornLogToDisk::OpenLogChannel()
{
    if (FIsOpen) return;
    const QString fileName = FLogFileName;
    const QByteArray path = QFile::encodeName(fileName);
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC;
    if (FileExists(path)) {
        const int64_t size = FileSizeOf(fileName);
        if (size != -1 && uint64_t(size) >= FMaxFileSize) {
            RotateLogs();
            flags |= O_CREAT | O_TRUNC;
        }
    } else {
        const QString folder = QFileInfo(fileName).path();
        if (!folder.isEmpty() && !QDir().mkpath(folder))
            throw rtl::EInOutError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
        flags |= O_CREAT | O_TRUNC;
    }
    const int fd = ::open(path.constData(), flags, 0666);
    if (fd < 0) RaiseIO(QStringLiteral("Cannot open"), fileName, errno);
    FLogFile = fd;
    FIsOpen = true;
}

int TvornLogToDisk::FlushBuffer()
{
    const char* p = FBuffer.data();
    size_t left = FBuffer.size();
    int err = 0;
    while (left > 0) {
        const ssize_t done = ::write(FLogFile, p, left);
        if (done < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        p += done;
        left -= size_t(done);
    }
    FBuffer.clear();
    return err;
}

void TvornLogToDisk::CloseLogChannel()
{
    if (!FIsOpen) return;
    const int writeError = FlushBuffer();
    const int fd = FLogFile;
    FLogFile = -1;
    FIsOpen = false;
    // The descriptor is gone even when close reports an error; the failure is still raised.
    const int closeError = ::close(fd) != 0 && errno != EINTR ? errno : 0;
    if (writeError != 0) RaiseIO(QStringLiteral("Cannot write"), FLogFileName, writeError);
    if (closeError != 0) RaiseIO(QStringLiteral("Cannot close"), FLogFileName, closeError);
}

bool TvornLogToDisk::AppendLocalStamp(qint64 ALocalMSecs)
{
    qint64 second = ALocalMSecs / 1000;
    int msec = int(ALocalMSecs % 1000);
    if (msec < 0) {
        msec += 1000;
        --second;
    }
    const char16_t sep = rtl::LocaleSettings().TimeSeparator.unicode();
    if (second != FStampSecond || sep != FStampSeparator) {
        qint64 day = second / kSecondsPerDay;
        qint64 rest = second % kSecondsPerDay;
        if (rest < 0) {
            rest += kSecondsPerDay;
            --day;
        }
        const QDate d = QDate(1970, 1, 1).addDays(day);
        std::string text;
        if (!AppendWallTime(text, d, int(rest / 3600), int(rest / 60 % 60), int(rest % 60), sep)) return false;
        std::memcpy(FStampText, text.data(), text.size());
        FStampBytes = text.size();
        FStampSecond = second;
        FStampSeparator = sep;
    }
    const char millis[4] = {'.', char('0' + msec / 100), char('0' + msec / 10 % 10), char('0' + msec % 10)};
    FBuffer.append(FStampText, FStampBytes);
    FBuffer.append(millis, 4);
    return true;
}

bool TvornLogToDisk::AppendDefaultStamp(const QDateTime& AStamp)
{
    const Qt::TimeSpec kind = AStamp.timeSpec();
    // The wall time from the stamp's instant and offset.
    if (kind == Qt::UTC || kind == Qt::OffsetFromUTC)
        return AppendLocalStamp(AStamp.toMSecsSinceEpoch() + qint64(AStamp.offsetFromUtc()) * 1000);
    const QTime t = AStamp.time();
    if (!AppendWallTime(FBuffer, AStamp.date(), t.hour(), t.minute(), t.second(),
                        rtl::LocaleSettings().TimeSeparator.unicode()))
        return false;
    FBuffer += '.';
    AppendDigits(FBuffer, t.msec(), 3);
    return true;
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
    if (!FIsOpen) throw rtl::EInOutError(QStringLiteral("File not open"));
    // The header, straight into the buffer: stamp, thread id, severity tag padded to five; its width in
    // characters sets the indent of continuation lines.
    qsizetype headerChars = 23;
    bool stamped = false;
    if (FDateTimeFormat == kDefaultDateTimeFormat)
        stamped = AReading ? AppendLocalStamp(AReading->MSecs + qint64(AReading->Offset) * 1000)
                           : AppendDefaultStamp(*AStamp);
    if (!stamped) {
        const QString stamp =
            vornlog::FormatLogDateTime(FDateTimeFormat, AReading ? vornlog::StampOf(*AReading) : *AStamp);
        AppendUtf8(FBuffer, stamp);
        headerChars = stamp.size();
    }
    FBuffer += ' ';
    AppendThreadID(FBuffer, AThreadID);
    FBuffer += ' ';
    const QString tag = LogSeverityAbbrev(ASeverity);
    AppendUtf8(FBuffer, tag);
    for (qsizetype i = tag.size(); i < 5; ++i) FBuffer += ' ';
    headerChars += 1 + 8 + 1 + std::max<qsizetype>(tag.size(), 5);
    FBuffer += ' ';
    AppendUtf8(FBuffer, AIndentSpaces);

    // Most lines are short plain ASCII: copied as they stand in one pass that also finds no line break.
    const bool fits = S.size() <= FMaxLineSize;
    if (fits && AppendAscii(FBuffer, S, true)) {
        FBuffer += "\r\n";
    } else if (fits && !S.contains(u'\r') && !S.contains(u'\n')) {
        AppendUtf8(FBuffer, S);
        FBuffer += "\r\n";
    } else {
        const QStringList pieces = WordWrap(S.toString(), FMaxLineSize);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                FBuffer.append(size_t(headerChars + 1), ' ');
                AppendUtf8(FBuffer, AIndentSpaces);
            }
            AppendUtf8(FBuffer, pieces[i]);
            FBuffer += "\r\n";
        }
    }
    if (FBuffer.size() >= kFlushBytes) {
        if (const int err = FlushBuffer()) RaiseIO(QStringLiteral("Cannot write"), FLogFileName, err);
    }
}
