#pragma once
// The icon of a file's type as the desktop's icon theme draws it, found from the file name alone (the file
// is never read), cached per type so that painting many cards costs one theme look-up per type.
#include <QIcon>
#include <QString>

namespace os {

// The theme's icon for the type of `fileName` (its specific icon, else the generic one of its kind), or a
// plain page drawn here when the theme has neither. Needs a QGuiApplication.
QIcon FileTypeIcon(const QString& fileName);
// The theme icon name FileTypeIcon uses for the file ("application-pdf", "x-office-spreadsheet"), or empty
// when it falls back to the drawn page.
QString FileTypeIconName(const QString& fileName);
// How many distinct types have been looked up in the theme so far (the cache's size).
int FileTypeIconLookups();

}  // namespace os
