#pragma once
// Listing, deleting and dating files.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace os {

// Names (without folder) of the plain files of `folder`, hidden ones included, in the order the file system
// returns them; folders are left out. A missing folder gives an empty list.
QStringList ListFiles(const QString& folder);

// Deletes the entries of `folder` whose names match the wildcard `mask` ("*.tmp", "a?.txt"), compared without
// regard to case as the original's file masks are; entries that cannot be deleted (folders) are skipped.
// No recursion. Returns how many were deleted.
int DeleteFiles(const QString& folder, const QString& mask);

// The file's creation time in UTC: its birth time where the file system keeps one (statx), else its last
// modification time. Raises rtl::EOSError when the file's attributes cannot be read.
QDateTime CreationTime(const QString& fileName);

}  // namespace os
