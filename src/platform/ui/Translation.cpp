#include "platform/ui/Translation.h"

#include "platform/rtl/IniFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace ui {

namespace {
QMutex gLock;
QHash<QString, QString> gTexts;
int gLanguage = 0;
bool gActive = false;
}  // namespace

bool Translation::Load(const QString& fileName, int language)
{
    QHash<QString, QString> texts;
    const QFileInfo fi(fileName);
    bool ok = fi.exists() && fi.isFile();
    if (ok) {
        const rtl::IniFile ini(fileName);
        const QString section = QString::number(language);
        ok = ini.SectionExists(section);
        if (ok) {
            for (const QString& key : ini.ReadSection(section)) {
                QString text = ini.ReadString(section, key, QString());
                text.replace(QLatin1String("\\n"), QLatin1String("\n"));
                texts.insert(key, text);
            }
        }
    }
    QMutexLocker lock(&gLock);
    gTexts = ok ? texts : QHash<QString, QString>();
    gActive = ok;
    gLanguage = ok ? language : 0;
    return ok;
}

void Translation::Clear()
{
    QMutexLocker lock(&gLock);
    gTexts.clear();
    gActive = false;
    gLanguage = 0;
}

bool Translation::Active()
{
    QMutexLocker lock(&gLock);
    return gActive;
}

int Translation::Language()
{
    QMutexLocker lock(&gLock);
    return gLanguage;
}

QString Translation::Text(const char* key, const QString& fallback)
{
    return Text(QString::fromLatin1(key), fallback);
}

QString Translation::Text(const QString& key, const QString& fallback)
{
    QMutexLocker lock(&gLock);
    const auto it = gTexts.constFind(key);
    return it == gTexts.constEnd() ? fallback : *it;
}

qsizetype Translation::Count()
{
    QMutexLocker lock(&gLock);
    return gTexts.size();
}

}  // namespace ui
