/*
 * Resolves configured paths against the host executable's folder, which a test may replace through
 * ExecutableFolderOverride. Finds files by name without regard to letter case: when the exact name
 * is not a file, it lists the folder.
 */
#include "platform/os/FileNames.h"

#include "platform/os/Library.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace os {

namespace {

QString JoinName(const QString& folder, const QString& fileName)
{
    // An empty folder leaves the name bare, so it is taken from the current folder.
    if (folder.isEmpty()) return fileName;
    return IncludeTrailingDelimiter(folder) + fileName;
}

}  // namespace

Overridable<QString>& ExecutableFolderOverride()
{
    static Overridable<QString> folder;
    return folder;
}

QString ExecutableFolder()
{
    if (std::optional<QString> folder = ExecutableFolderOverride().Get()) return *folder;
    return Library::ExecutableFolder();
}

QString HostPath(const QString& path)
{
    const QString p = NativePath(path);
    if (p.isEmpty()) return ExecutableFolder();
    if (QDir::isAbsolutePath(p)) return p;
    return JoinName(ExecutableFolder(), p);
}

QString FindFileNoCase(const QString& folder, const QString& fileName)
{
    const QString exact = JoinName(folder, fileName);
    // An exact hit skips the listing. A folder with the exact name is not a file, so the search
    // goes on.
    if (fileName.isEmpty() || QFileInfo(exact).isFile()) return exact;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Sorted, so that the same file wins every time when several differ only in case.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0) return JoinName(folder, name);
    }
    return exact;
}

QString FindFileNoCase(const QString& path)
{
    // The folder part keeps its slash: "/data/Bases.INI" splits into "/data/" and "Bases.INI". A
    // path with no slash means the current folder.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) return FindFileNoCase(QString(), path);
    return FindFileNoCase(path.left(slash + 1), path.mid(slash + 1));
}

bool HasValidPathChars(const QString& path)
{
    for (const QChar c : path) {
        // The loop checks UTF-16 code units, so characters above U+FFFF pass as surrogate pairs.
        if (c.unicode() < 0x20) return false;
    }
    return true;
}

}  // namespace os
