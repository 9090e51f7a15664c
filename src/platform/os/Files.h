#pragma once
// Listing, copying, deleting and dating files.
#include "platform/os/ScopedOverride.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace os {

// Names (without folder) of the plain files of `folder`, hidden ones included, in the order the file system
// returns them; folders are left out. A missing folder gives an empty list.
QStringList ListFiles(const QString& folder);

// Deletes the entries of `folder` whose names match the wildcard `mask` ("*.tmp", "a?.txt"), compared without
// regard to case, as configured masks are written for case-blind file systems; entries that cannot be deleted (folders)
// are skipped. No recursion. Returns how many were deleted.
int DeleteFiles(const QString& folder, const QString& mask);

// The file's creation time in UTC: its birth time where the file system keeps one (statx), else its last
// modification time. Raises rtl::EOSError when the file's attributes cannot be read.
QDateTime CreationTime(const QString& fileName);

// Copies `source` over `target`: into a temporary file of the target's folder first, then renamed over the
// target in one step, so that a failed copy leaves any earlier file of that name as it was and no partial
// file behind. The copy keeps the source's read and write permissions. Raises rtl::EOSError (the errno and
// a text naming the file) when the source cannot be read or the target's folder written. Temporary files
// that ended copies left in the folder (a process killed midway) are removed first.
void CopyFileReplacing(const QString& source, const QString& target);

// Copies `source` to `target` as CopyFileReplacing does, except that a file of that name is never replaced,
// not even one that another process puts there while the copy runs: when the name is taken at the end of
// the copy, `another(taken)` gives the next path to try (it may raise to give up; the copy is then
// dropped). Returns the path the copy was given.
QString CopyFileNew(const QString& source, const QString& target,
                    const std::function<QString(const QString&)>& another);

// Removes the temporary files of copies into `folder` whose process has ended: a copy in progress holds a
// lock on its file for as long as it runs, and is never touched. Returns how many were removed.
int RemoveStaleCopies(const QString& folder);

// Whether the two paths name one existing file or folder (one device and inode), however each is spelled
// (symbolic links, "..", doubled separators). False when either does not exist.
bool SameFile(const QString& a, const QString& b);

// The device and inode of an existing file or folder: what stays its own while it exists, whatever it is
// renamed to, and what a new file put in its place does not share. False when it does not exist.
bool FileIdentity(const QString& path, quint64& device, quint64& inode);

// Test seam: called with the bytes written so far after each block of a copy.
Overridable<std::function<void(qint64)>>& CopyProgressHook();

}  // namespace os
