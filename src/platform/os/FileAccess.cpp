/*
 * Thin wrappers over stat, unlink, rename, open, write and close that encode paths with
 * QFile::encodeName and answer errno instead of throwing. AppendFile owns one descriptor, which is
 * -1 while closed: Open closes any earlier one, Write loops until every byte is out, and Close or
 * the destructor releases it.
 */
#include "platform/os/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os {

namespace {

bool StatOf(const QString& path, struct stat& st)
{
    // stat follows symbolic links, so a link reports on its target and a dangling link counts as
    // missing.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

bool FileExists(const QString& path)
{
    struct stat st;
    return StatOf(path, st);
}

qint64 FileSize(const QString& path)
{
    struct stat st;
    return StatOf(path, st) ? qint64(st.st_size) : -1;
}

int FileMode(const QString& path)
{
    struct stat st;
    // The mask drops the file-type bits: a regular file with st_mode 0100644 gives 0644.
    return StatOf(path, st) ? int(st.st_mode & 07777) : -1;
}

int RemoveFile(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

int RenameFile(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

AppendFile::~AppendFile()
{
    if (FHandle >= 0) ::close(FHandle);
}

int AppendFile::Open(const QString& path, bool create)
{
    if (FHandle >= 0) Close();
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC;
    if (create) flags |= O_CREAT | O_TRUNC;
    // When the file is created, the process umask further reduces the 0666.
    FHandle = ::open(QFile::encodeName(path).constData(), flags, 0666);
    return FHandle >= 0 ? 0 : errno;
}

int AppendFile::Write(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(FHandle, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // After a short write the loop moves past the bytes taken and writes the rest; after EINTR
        // it retries with nothing moved.
        data += done;
        size -= size_t(done);
    }
    return 0;
}

int AppendFile::Close()
{
    if (FHandle < 0) return 0;
    const int handle = FHandle;
    FHandle = -1;
    // The descriptor is gone even when close reports an error.
    return ::close(handle) != 0 && errno != EINTR ? errno : 0;
}

}  // namespace os
