#include "platform/os/Files.h"

#include "platform/os/Paths.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os {

namespace {

[[noreturn]] void RaiseFileError(int code, const QString& what, const QString& path)
{
    throw rtl::EOSError(code,
                        QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(std::strerror(code))));
}

constexpr char kCopyPrefix[] = ".vrx03-copia-";

// The temporary file of a copy, locked for as long as this process copies into it. A cleaner may have
// removed the new file between its creation and the lock: then another is made.
int CreateLockedCopy(const QString& folder, QByteArray& path, mode_t mode)
{
    for (;;) {
        path = QFile::encodeName(folder + u'/' + kCopyPrefix + QStringLiteral("XXXXXX"));
        const int fd = ::mkstemp(path.data());
        if (fd < 0) return -1;
        // readable by those who may read the copy, so that their cleaners can test the lock
        ::fchmod(fd, (mode & 0666) | S_IRUSR | S_IWUSR);
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) break;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
}

}  // namespace

Overridable<std::function<void(qint64)>>& CopyProgressHook()
{
    static Overridable<std::function<void(qint64)>> hook;
    return hook;
}

int RemoveStaleCopies(const QString& folder)
{
    int removed = 0;
    QDirIterator it(folder, {QString(kCopyPrefix) + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QByteArray path = QFile::encodeName(it.filePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // the lock is free only when no process copies into the file any more
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    if (a.isEmpty() || b.isEmpty()) return false;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool FileIdentity(const QString& path, quint64& device, quint64& inode)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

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
    // "*.*" means every name, with or without a dot, as masks written for Windows expect.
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

namespace {

// Puts the finished copy `tmp` at `target` without replacing a file there: false (errno EEXIST) when one is.
bool PlaceNew(const QByteArray& tmp, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // a file system without the flag: a second name made exclusively, then the temporary one dropped
    if (::link(tmp.constData(), target.constData()) != 0) return false;
    ::unlink(tmp.constData());
    return true;
}

// The copy of both public forms; `another` null replaces the target, else it names the next target to try
// while the one tried is taken.
QString CopyInto(const QString& source, QString target, const std::function<QString(const QString&)>* another)
{
    const QString cannotRead = QStringLiteral("No se pudo leer el archivo");
    const QString cannotWrite = QStringLiteral("No se pudo escribir el archivo");
    const QByteArray src = QFile::encodeName(source);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) RaiseFileError(errno, cannotRead, source);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
        ::close(in);
        RaiseFileError(e, cannotRead, source);
    }
    const QString folder = QFileInfo(target).absolutePath();
    RemoveStaleCopies(folder);
    QByteArray tmp;
    const int out = CreateLockedCopy(folder, tmp, st.st_mode);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        RaiseFileError(e, QStringLiteral("No se pudo escribir en la carpeta"), folder);
    }
    auto fail = [&](int e, const QString& what, const QString& path) {
        ::close(in);
        ::unlink(tmp.constData());
        ::close(out);
        RaiseFileError(e, what, path);
    };
    const auto progress = CopyProgressHook().Get();
    qint64 written = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, cannotRead, source);
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                fail(errno, cannotWrite, target);
            }
            done += w;
        }
        written += n;
        if (progress && *progress) (*progress)(written);
    }
    ::fchmod(out, st.st_mode & 0666);
    if (::fsync(out) != 0) fail(errno, cannotWrite, target);
    ::close(in);
    // placed while still locked: no cleaner takes the file for a leftover in between
    for (;;) {
        const QByteArray to = QFile::encodeName(target);
        if (another ? PlaceNew(tmp, to) : ::rename(tmp.constData(), to.constData()) == 0) break;
        const int e = errno;
        if (another && e == EEXIST) {
            try {
                target = (*another)(target);
                continue;
            } catch (...) {
                ::unlink(tmp.constData());
                ::close(out);
                throw;
            }
        }
        ::unlink(tmp.constData());
        ::close(out);
        RaiseFileError(e, cannotWrite, target);
    }
    if (::close(out) != 0) RaiseFileError(errno, cannotWrite, target);
    return target;
}

}  // namespace

void CopyFileReplacing(const QString& source, const QString& target)
{
    CopyInto(source, target, nullptr);
}

QString CopyFileNew(const QString& source, const QString& target, const std::function<QString(const QString&)>& another)
{
    return CopyInto(source, target, &another);
}

}  // namespace os
