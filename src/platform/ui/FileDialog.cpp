#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ui {

namespace {

FileDialogService* gService = nullptr;

// The user's own settings file, whatever organisation the host set on its application object.
QSettings UserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vrx03"),
                     QStringLiteral("dialogs"));
}

QString SettingsKey(const QString& identity)
{
    return QStringLiteral("folders/") + QString(identity).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

}  // namespace

QString NameFilter(const FileType& type)
{
    QString masks = type.Mask;
    masks.replace(QLatin1Char(','), QLatin1Char(' '));
    masks = masks.simplified();
    if (type.Name.endsWith(QLatin1Char(')')) && type.Name.contains(QLatin1Char('('))) return type.Name;
    return QStringLiteral("%1 (%2)").arg(type.Name, masks);
}

QString RememberedFolder(const QString& identity)
{
    const QString folder = UserSettings().value(SettingsKey(identity)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RememberFolder(const QString& identity, const QString& folder)
{
    QSettings settings = UserSettings();
    settings.setValue(SettingsKey(identity), folder);
}

QString QtFileDialogService::GetOpenFileName(QWidget* parent, const FileOpenRequest& request)
{
    QStringList filters;
    for (const FileType& type : request.Types) filters << NameFilter(type);
    const QString path = QFileDialog::getOpenFileName(parent, request.Title, RememberedFolder(request.Identity),
                                                      filters.join(QStringLiteral(";;")));
    if (!path.isEmpty()) RememberFolder(request.Identity, QFileInfo(path).absolutePath());
    return path;
}

QString ScriptedFileDialogService::GetOpenFileName(QWidget*, const FileOpenRequest& request)
{
    FRequests.append(request);
    return FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
}

ScriptedFileDialogService& ScriptedFileDialogService::Answer(const QString& path)
{
    FAnswers.append(path);
    return *this;
}

FileDialogService& FileDialogs()
{
    static QtFileDialogService real;
    return gService ? *gService : real;
}

void SetFileDialogService(FileDialogService* service)
{
    gService = service;
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : FPrevious(gService)
{
    gService = service;
}

ScopedFileDialogService::~ScopedFileDialogService()
{
    gService = FPrevious;
}

}  // namespace ui
