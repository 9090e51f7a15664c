#pragma once
// Single files by name: whether they exist, their size and permission bits, removing and renaming them, and
// a file written by appending, each answering the system's error number instead of raising, so that the
// caller words the failure.
#include <QString>

#include <cstddef>

namespace os {

bool FileExists(const QString& path);
// Size in bytes; -1 when the file's attributes cannot be read.
qint64 FileSize(const QString& path);
// The permission bits (07777: set-id, sticky, user, group, others); -1 when they cannot be read.
int FileMode(const QString& path);
// 0 when done, else the error number.
int RemoveFile(const QString& path);
int RenameFile(const QString& from, const QString& to);
// The system's text of an error number.
QString ErrorText(int error);

// A file opened for writing at its end; closed by Close or when it goes.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `path` for appending; `create` makes it (empty) when missing or empties it when there. 0 when
    // open, else the error number.
    int Open(const QString& path, bool create);
    // Writes every byte, going on after an interrupted write; 0 when all was written, else the error number.
    int Write(const char* data, size_t size);
    // 0 when closed cleanly, else the error number; the file is closed either way.
    int Close();
    bool IsOpen() const { return FHandle >= 0; }

private:
    int FHandle = -1;
};

}  // namespace os
