#include "platform/os/FileIcons.h"

#include <QDir>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace os {

namespace {

struct Entry {
    QString Name;
    QIcon Icon;
};

QHash<QString, Entry>& Cache()
{
    static QHash<QString, Entry> cache;
    return cache;
}

// Without a desktop (offscreen, a bare X server) Qt knows no icon theme, or only the freedesktop base theme
// "hicolor", which has no file-type icons, and no folder to find one in. The base theme then falls back to
// an installed full theme, so that file types still get their icons. A theme the desktop set is left alone.
void EnsureIconTheme()
{
    static bool done = false;
    if (done) return;
    done = true;
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& d : data) {
        const QString icons = QDir(d).filePath(QStringLiteral("icons"));
        if (QDir(icons).exists() && !paths.contains(icons)) paths.append(icons);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("hicolor"));
    if (!QIcon::fallbackThemeName().isEmpty()) return;
    QStringList found;
    for (const QString& p : paths)
        for (const QString& t : QDir(p).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (t != QLatin1String("hicolor") && t != QLatin1String("default") &&
                QFileInfo::exists(QDir(p).filePath(t + QStringLiteral("/index.theme"))))
                found.append(t);
    // breeze has an icon for each file type; Adwaita only one for each kind (document, spreadsheet, image)
    for (const char* preferred : {"breeze", "Adwaita"})
        if (found.contains(QLatin1String(preferred))) {
            QIcon::setFallbackThemeName(QLatin1String(preferred));
            return;
        }
    if (!found.isEmpty()) QIcon::setFallbackThemeName(found.first());
}

// A white page with a folded corner.
QIcon DrawnPage()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal m = size / 8.0, fold = size / 4.0;
        const QRectF r(m, 0.5, size - 2 * m, size - 1.0);
        QPainterPath page;
        page.moveTo(r.topLeft());
        page.lineTo(r.right() - fold, r.top());
        page.lineTo(r.right(), r.top() + fold);
        page.lineTo(r.bottomRight());
        page.lineTo(r.bottomLeft());
        page.closeSubpath();
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(Qt::white);
        p.drawPath(page);
        QPainterPath corner;
        corner.moveTo(r.right() - fold, r.top());
        corner.lineTo(r.right() - fold, r.top() + fold);
        corner.lineTo(r.right(), r.top() + fold);
        p.setBrush(QColor(0xd8, 0xd8, 0xd8));
        p.drawPath(corner);
        icon.addPixmap(pm);
    }
    return icon;
}

const Entry& Lookup(const QString& fileName)
{
    static const QMimeDatabase mimes;
    // By name only: the file is never opened, and a missing file still shows its type's icon.
    const QMimeType type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QHash<QString, Entry>& cache = Cache();
    auto it = cache.constFind(type.name());
    if (it != cache.constEnd()) return *it;
    EnsureIconTheme();
    Entry e;
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            e.Name = name;
            e.Icon = QIcon::fromTheme(name);
            break;
        }
    }
    if (e.Icon.isNull()) e.Icon = DrawnPage();
    return *cache.insert(type.name(), e);
}

}  // namespace

QIcon FileTypeIcon(const QString& fileName)
{
    return Lookup(fileName).Icon;
}

QString FileTypeIconName(const QString& fileName)
{
    return Lookup(fileName).Name;
}

int FileTypeIconLookups()
{
    return int(Cache().size());
}

}  // namespace os
