/*
 * Maps Windows-style paths onto Linux ones and finds or creates temporary folders and files,
 * raising rtl::EOSError with the system's message on failure. TempFolder tries its candidates in
 * order through UsableFolder and returns the first that is a directory or can be made one.
 */
#include "platform/os/Paths.h"

#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace os {

namespace {

rtl::EOSError LastError(int code)
{
    return rtl::EOSError(code, QString::fromLocal8Bit(std::strerror(code)));
}

bool UsableFolder(const QString& path)
{
    QFileInfo fi(path);
    if (fi.isDir()) return true;
    if (fi.exists()) return false;
    // A path that exists but is not a directory is refused. If mkdir fails because another process
    // created the directory in the meantime, the path is still accepted.
    return QDir().mkdir(path) || QFileInfo(path).isDir();
}

}  // namespace

QString NativePath(const QString& path)
{
    QString p = path;
    // Backslashes become slashes first, so "C:\docs" turns into "C:/docs" and then into "/docs".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive letter has no meaning here: "C:/x" names "/x".
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128) p.remove(0, 2);
    return p;
}

bool EndsWithDelimiter(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

QString IncludeTrailingDelimiter(const QString& path)
{
    if (path.isEmpty() || EndsWithDelimiter(path)) return path;
    return path + PathDelimiter;
}

QString TempFolder()
{
    const QString candidates[] = {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")};
    int lastError = ENOENT;
    for (const QString& c : candidates) {
        if (c.isEmpty()) continue;
        // errno is cleared so that only a failure of this candidate is recorded; ENOENT is raised
        // when no candidate set errno.
        errno = 0;
        if (UsableFolder(c)) return IncludeTrailingDelimiter(QDir::cleanPath(c));
        if (errno != 0) lastError = errno;
    }
    throw LastError(lastError);
}

QString CreateTempFile(const QString& folder, const QString& prefix)
{
    QByteArray templ = QFile::encodeName(IncludeTrailingDelimiter(folder) + prefix) + "XXXXXX";
    // mkstemp replaces the six X's in place and creates the file. The descriptor is closed at
    // once, which leaves an empty file for the caller to open by name.
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) throw LastError(errno);
    ::close(fd);
    return QFile::decodeName(templ);
}

QString SystemFolder()
{
    return QStringLiteral("/usr/");
}

}  // namespace os
