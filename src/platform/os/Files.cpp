#include "platform/os/Files.h"

#include "platform/os/Paths.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace os {

QStringList ListFiles(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

int DeleteFiles(const QString& folder, const QString& mask)
{
    // As on the original's system, "*.*" means every name, with or without a dot.
    const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    const QString base = IncludeTrailingDelimiter(NativePath(folder));
    int deleted = 0;
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!re.match(name).hasMatch()) continue;
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) continue;
        if (QFile::remove(base + name)) ++deleted;
    }
    return deleted;
}

QDateTime CreationTime(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct statx sx {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
        const int code = errno;
        throw rtl::EOSError(code, QString::fromLocal8Bit(std::strerror(code)));
    }
    const struct statx_timestamp& ts = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

}  // namespace os
