#pragma once
// Paths as the module sees them: Windows paths from configuration and data ("\" separators, drive letters)
// are mapped here, once, onto Linux paths.
#include <QString>

namespace os {

inline constexpr QChar PathDelimiter = QLatin1Char('/');

// "C:\docs\a.txt" -> "/docs/a.txt", "\\srv\share" -> "//srv/share"; a Linux path comes back unchanged.
QString NativePath(const QString& path);
// True when the text ends with a path delimiter ("/" or the Windows "\").
bool EndsWithDelimiter(const QString& path);
// The path with a delimiter appended, unless it is empty or already ends with one.
QString IncludeTrailingDelimiter(const QString& path);

// The folder for temporary files, ending with "/": $TMPDIR, then /tmp, then /var/tmp, the first that exists
// or can be created. Raises rtl::EOSError with the system's text when none can be used.
QString TempFolder();
// Creates a new, empty, uniquely named file in `folder` whose name starts with `prefix`; returns its full name.
// Raises rtl::EOSError when the file cannot be created.
QString CreateTempFile(const QString& folder, const QString& prefix);
// The folder of the operating system's own programs and libraries ("/usr/"), ending with "/".
QString SystemFolder();

}  // namespace os
