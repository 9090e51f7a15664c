#pragma once
// File names as the module finds them: beside the host executable, with Windows separators in configured
// folders, and without regard to letter case ("Bases.ini" and "bases.ini" name one file there).
#include "platform/os/ScopedOverride.h"

#include <QString>

namespace os {

// Folder of the host executable, without a trailing slash (Library::ExecutableFolder), or a test's stand-in.
QString ExecutableFolder();

// Test seam: while alive, ExecutableFolder() answers `folder`.
Overridable<QString>& ExecutableFolderOverride();
using ScopedExecutableFolder = ScopedOverride<QString, &ExecutableFolderOverride>;

// A configured path as a Linux path (NativePath: "\" separators, drive letters); a relative one is taken
// from the host executable's folder, where the suite's programs keep their files. Empty gives that folder.
QString HostPath(const QString& path);

// The path of the file in `folder` whose name equals `fileName` without regard to letter case (an exact
// match wins when there are several); when there is none, `folder` joined with `fileName` as given.
// `folder` is used as given (no mapping); empty means the current folder.
QString FindFileNoCase(const QString& folder, const QString& fileName);
// The same for a path: its folder part as given, its last part matched without regard to case.
QString FindFileNoCase(const QString& path);

// False when the text holds a character no path may hold here: NUL or another control character
// (below U+0020). The Windows-only ones (< > | ") are ordinary characters of a Linux file name.
bool HasValidPathChars(const QString& path);

}  // namespace os
