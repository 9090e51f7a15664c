/*
 * Implements two stateless helper classes reached through process-wide pointers. TQuelbIO wraps
 * file, path and size-formatting tasks, and TQuelbSystem wraps taskbar, process and network
 * queries; most methods forward to the platform os layer. The file also provides Spanish
 * month-name lists and wait-cursor helpers. CreateGlobalTools makes each global once, and
 * FreeGlobalTools deletes both and resets them to null.
 */
#include "foundation/Quelb.Tools.h"

#include "platform/os/Desktop.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/os/Processes.h"
#include "platform/os/VersionStamp.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Cursor.h"

#include <QGuiApplication>
#include <QScreen>

TQuelbIO* GlobalIO = nullptr;
TQuelbSystem* GlobalSystem = nullptr;

namespace {
// Built on first access and shared by all callers; index 0 is January.
Q_GLOBAL_STATIC(const QStringList, gMesesCortos,
                {QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                 QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                 QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dic")})
Q_GLOBAL_STATIC(const QStringList, gMesesLargos,
                {QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"), QStringLiteral("Abril"),
                 QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"), QStringLiteral("Agosto"),
                 QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
                 QStringLiteral("Diciembre")})
}  // namespace

const QStringList& MesesCortos()
{
    return *gMesesCortos;
}

const QStringList& MesesLargos()
{
    return *gMesesLargos;
}

void CursorEspera()
{
    ui::SetWaitCursor();
}

void CursorNormal()
{
    ui::RestoreCursor();
}

namespace {

rtl::TDateTime FromEpoch(qint64 seconds)
{
    // Seconds since 1970 become days (86400 seconds per day), offset by TDateTime's Unix-epoch
    // value, so 86400 seconds gives the day after the epoch.
    return rtl::TDateTime(double(seconds) / 86400.0 + rtl::TDateTime::UnixEpoch);
}

// Removes up to `count` leading components ("text up to and including the separator"); count <= 0 removes
// all of them. Returns how many it removed.
int RemoveLeading(QString& s, int count, QChar sep)
{
    int removed = 0;
    // With count <= 0 the loop runs until no separator remains.
    while (count <= 0 || removed < count) {
        const qsizetype at = s.indexOf(sep);
        if (at < 0) break;
        s.remove(0, at + 1);
        ++removed;
    }
    return removed;
}

}  // namespace

// ---- TQuelbIO ---------------------------------------------------------------------------------------------

QString TQuelbIO::AddBackslash(const QString& APath) const
{
    return os::IncludeTrailingDelimiter(os::NativePath(APath));
}

QString TQuelbIO::CreateTempFile() const
{
    return os::CreateTempFile(GetTempDir(), QStringLiteral("~"));
}

QString TQuelbIO::GetTempDir() const
{
    return os::TempFolder();
}

QString TQuelbIO::GetWindowsDir() const
{
    return os::SystemFolder();
}

QString TQuelbIO::FileSizePretty(qint64 aBytes) const
{
    constexpr qint64 KB = 1024, MB = KB * 1024, GB = MB * 1024, TB = GB * 1024, PB = TB * 1024;
    // Each unit uses integer division, which truncates: 1536 bytes gives 1 Kb, and 1048575 gives
    // 1023 Kb.
    if (aBytes < KB) return QString::number(aBytes) + QStringLiteral(" bytes");
    if (aBytes < MB) return QString::number(aBytes / KB) + QStringLiteral(" Kb");
    if (aBytes < GB) return QString::number(aBytes / MB) + QStringLiteral(" Mb");
    if (aBytes < TB) return QString::number(aBytes / GB) + QStringLiteral(" Gb");
    if (aBytes < PB) return QString::number(aBytes / TB) + QStringLiteral(" Tb");
    return QString::number(aBytes);
}

QString TQuelbIO::FormatByteSize(qint64 bytes) const
{
    constexpr double KB = 1024.0, MB = KB * 1024.0, GB = MB * 1024.0;
    const double b = double(bytes);
    // The comparisons are strict, so exactly 1024 bytes is still shown in bytes, while 1025 is
    // divided by 1024 and shown in KB.
    if (bytes > qint64(GB)) return rtl::FormatFloat(QStringLiteral("#.## GB"), b / GB);
    if (bytes > qint64(MB)) return rtl::FormatFloat(QStringLiteral("#.## MB"), b / MB);
    if (bytes > qint64(KB)) return rtl::FormatFloat(QStringLiteral("#.## KB"), b / KB);
    return rtl::FormatFloat(QStringLiteral("#.## bytes"), b);
}

QString TQuelbIO::GetShortPath(const QString& Path, int Count) const
{
    // The separator is '/' if the path contains one, otherwise a backslash.
    const QChar sep = Path.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    QString result = Path;
    int total = int(Path.count(sep));
    // Each pass keeps the head up to half the separators, then "...", then the tail with two more
    // components dropped, and lowers total by one. The loop stops when the text fits or at most 2
    // separators are counted. "C:\a\b\c\d\e.txt" with Count 10 becomes "C:\a\...\d\e.txt", then
    // "C:\a\...\e.txt", then "C:\...\e.txt".
    while (result.size() > Count && total > 2) {
        const int half = total / 2;
        QString tail = result;
        RemoveLeading(tail, half, sep);
        const qsizetype at = tail.isEmpty() ? -1 : result.indexOf(tail);
        if (at >= 0) result.truncate(at);
        RemoveLeading(tail, 2, sep);
        result += QStringLiteral("...") + sep + tail;
        --total;
    }
    return result;
}

QString TQuelbIO::makeNameFileFriendly(const QString& inName) const
{
    // Each of these characters, including '_', becomes '-', so "a.b:c" gives "a-b-c".
    static const QString bad = QStringLiteral("./:<>_|");
    QString out = inName;
    for (QChar& c : out)
        if (bad.contains(c)) c = QLatin1Char('-');
    return out;
}

rtl::TDateTime TQuelbIO::LinkerTimestamp() const
{
    return FromEpoch(os::OwnVersionStamp().BuildEpoch).IncDay(-1);
}

rtl::TDateTime TQuelbIO::LinkerTimeStamp(const QString& FileName) const
{
    return FromEpoch(os::ReadVersionStamp(FileName).BuildEpoch);
}

rtl::TDateTime TQuelbIO::GetCreationFileDate(const QString& FileName) const
{
    // Only the UTC calendar date is kept; the time of day is dropped.
    return rtl::TDateTime::FromDate(os::CreationTime(FileName).toUTC().date());
}

void TQuelbIO::ListaArchivos(const QString& ARuta, QStringList& ALista, bool ADesc) const
{
    for (const QString& name : os::ListFiles(os::NativePath(ARuta))) {
        // With ADesc each name goes to the front, reversing the order os::ListFiles returns.
        // Entries already in ALista are kept either way.
        if (ADesc)
            ALista.prepend(name);
        else
            ALista.append(name);
    }
}

int TQuelbIO::TotalArchivos(const QString& ARuta) const
{
    QStringList list;
    ListaArchivos(ARuta, list, false);
    return int(list.size());
}

void TQuelbIO::DeleteFiles(const QString& APath, const QString& AFileSpec) const
{
    os::DeleteFiles(APath, AFileSpec);
}

bool TQuelbIO::IsOpen(const QIODevice& F) const
{
    if (!F.isOpen()) return false;
    // ReadWrite sets both bits, so a device open for reading and writing gives false here; only
    // one-direction modes give true.
    const bool reads = F.openMode() & QIODevice::ReadOnly;
    const bool writes = F.openMode() & QIODevice::WriteOnly;
    return reads != writes;
}

// ---- TQuelbSystem -----------------------------------------------------------------------------------------

int TQuelbSystem::TaskBarHeight() const
{
    const std::optional<QRect> bar = os::TaskbarRect();
    // No taskbar rectangle gives a height of 0.
    return bar ? bar->height() : 0;
}

TTaskBarPos TQuelbSystem::GetTaskBarPos() const
{
    QSize screen;
    // The screen is queried only in a GUI application that has a primary screen; otherwise a
    // default QSize is passed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        screen = QGuiApplication::primaryScreen()->geometry().size();
    return TaskBarPosOf(os::TaskbarRect(), screen);
}

TTaskBarPos TQuelbSystem::TaskBarPosOf(const std::optional<QRect>& ATaskBar, const QSize& AScreen)
{
    // Without a rectangle, the taskbar is taken to be at the bottom.
    if (!ATaskBar) return _BOTTOM;
    // The rectangle's right and bottom edges lie just outside it (left + width), as in the screen rectangles
    // that callers pass.
    const int left = ATaskBar->left(), top = ATaskBar->top();
    const int right = left + ATaskBar->width(), bottom = top + ATaskBar->height();
    const int w = AScreen.width(), h = AScreen.height();
    // The tests run in order and the first match wins. On a 1920x1080 screen, a bar at (0, 1040),
    // 1920 by 40, has top 1040 > 540 and right 1920 >= 1920, so it is at the bottom.
    if (top > h / 2 && right >= w) return _BOTTOM;
    if (top < h / 2 && bottom <= w / 2) return _TOP;
    if (left < w / 2 && top <= 0) return _LEFT;
    // A bar that matched none of the earlier tests and starts in the right half is on the right;
    // anything else falls back to the bottom.
    if (left >= w / 2) return _RIGHT;
    return _BOTTOM;
}

int TQuelbSystem::KillTask(const QString& ExeFileName) const
{
    return os::KillTask(ExeFileName);
}

bool TQuelbSystem::processExists(const QString& exeFileName) const
{
    return os::ProcessExists(exeFileName);
}

void TQuelbSystem::ScanNetworkResources(quint32 ResourceType, quint32 DisplayType,
                                        QList<os::NetworkResource>& List) const
{
    for (const os::NetworkResource& r : os::NetworkResources(ResourceType))
        if (DisplayType == 0 || DisplayType == r.DisplayType) List.append(r);
}

// ---- load and unload --------------------------------------------------------------------------------------

void CreateGlobalTools()
{
    // Each global is created only if it is still null, so repeated calls keep the existing
    // instances.
    if (!GlobalIO) GlobalIO = new TQuelbIO();
    if (!GlobalSystem) GlobalSystem = new TQuelbSystem();
}

void FreeGlobalTools()
{
    delete GlobalIO;
    GlobalIO = nullptr;
    delete GlobalSystem;
    GlobalSystem = nullptr;
}
