/*
 * Holds one loaded translation in process-wide state under a single mutex. Load builds the new
 * key-to-text table from the file without the lock, then swaps it in together with the language
 * and the active flag, so each single read sees either the old table or the new one. Text falls
 * back to the caller's text, and its one-argument form to the built-in table. Keys and DefaultText
 * search that table, which loading never changes.
 */
#include "platform/ui/Translation.h"

#include "platform/rtl/IniFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace ui {

namespace {
// Guards gTexts, gLanguage and gActive; held only for the swap in Load and for each read.
QMutex gLock;
using Texts = QHash<QString, QString>;
Q_GLOBAL_STATIC(Texts, gTexts)
int gLanguage = 0;
bool gActive = false;

struct BuiltIn {
    const char* Key;
    const char* Text;
};
// The Spanish texts of the window layer, as the translation file carries them.
constexpr BuiltIn kBuiltIn[] = {
    {TextKeys::NavigatorFirst, "Primer registro"},
    {TextKeys::NavigatorPriorPage, "Página anterior"},
    {TextKeys::NavigatorPrior, "Registro anterior"},
    {TextKeys::NavigatorNext, "Siguiente registro"},
    {TextKeys::NavigatorNextPage, "Página siguiente"},
    {TextKeys::NavigatorLast, "Último registro"},
    {TextKeys::NavigatorInsert, "Insertar registro"},
    {TextKeys::NavigatorAppend, "Agregar registro"},
    {TextKeys::NavigatorDelete, "Eliminar registro"},
    {TextKeys::NavigatorEdit, "Editar registro"},
    {TextKeys::NavigatorPost, "Guardar cambios"},
    {TextKeys::NavigatorCancel, "Cancelar cambios"},
    {TextKeys::NavigatorRefresh, "Actualizar datos"},
    {TextKeys::NavigatorSaveBookmark, "Guardar marcador"},
    {TextKeys::NavigatorGotoBookmark, "Ir al marcador"},
    {TextKeys::NavigatorFilter, "Filtrar datos"},
    {TextKeys::NavigatorInfoText, "[RecordIndex] de [RecordCount]"},
    {TextKeys::DeleteConfirmation, "¿Eliminar el registro?"},
    {TextKeys::DeleteConfirmationCaption, "Confirmar"},
    {TextKeys::FindPlaceholder, "Buscar..."},
    {TextKeys::FindButton, "Buscar"},
    {TextKeys::FindClear, "Limpiar"},
    {TextKeys::GridNoData, "<No hay datos para mostrar>"},
    {TextKeys::GridInvalidCurrency, "'%1' no es un importe válido"},
    {TextKeys::GridInvalidDate, "'%1' no es una fecha válida"},
    {TextKeys::EditFormOk, "Aceptar"},
    {TextKeys::EditFormCancel, "Cancelar"},
};
}  // namespace

bool Translation::Load(const QString& fileName, int language)
{
    QHash<QString, QString> texts;
    const QFileInfo fi(fileName);
    bool ok = fi.exists() && fi.isFile();
    if (ok) {
        const rtl::IniFile ini(fileName);
        const QString section = QString::number(language);
        // one reading of the file for the whole section ("key=value": a key holds no "="); a second one
        // only to tell an empty section from a missing one
        const QStringList lines = ini.ReadSectionValues(section);
        ok = !lines.isEmpty() || ini.SectionExists(section);
        for (const QString& line : lines) {
            // Split at the first "=", so a value may hold more: "A=b=c" gives key "A" and text
            // "b=c".
            const qsizetype eq = line.indexOf(u'=');
            QString text = line.mid(eq + 1);
            // The two characters backslash and n in the file become a line break.
            text.replace(QLatin1String("\\n"), QLatin1String("\n"));
            texts.insert(line.left(eq), text);
        }
    }
    QMutexLocker lock(&gLock);
    *gTexts = ok ? texts : QHash<QString, QString>();
    gActive = ok;
    gLanguage = ok ? language : 0;
    return ok;
}

void Translation::Clear()
{
    QMutexLocker lock(&gLock);
    gTexts->clear();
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
    const auto it = gTexts->constFind(key);
    return it == gTexts->constEnd() ? fallback : *it;
}

QString Translation::Text(const char* key)
{
    return Text(key, DefaultText(key));
}

QString Translation::DefaultText(const char* key)
{
    // Compares contents, not pointers, so any string equal to a key matches; a key outside the
    // table gives an empty string.
    for (const BuiltIn& b : kBuiltIn)
        if (qstrcmp(b.Key, key) == 0) return QString::fromUtf8(b.Text);
    return {};
}

QStringList Translation::Keys()
{
    QStringList keys;
    // The built-in table's keys, in its order; keys that only the loaded file has are not listed.
    for (const BuiltIn& b : kBuiltIn) keys << QString::fromLatin1(b.Key);
    return keys;
}

qsizetype Translation::Count()
{
    QMutexLocker lock(&gLock);
    // The number of loaded texts, 0 after Clear or a failed Load, not the built-in count.
    return gTexts->size();
}

}  // namespace ui
