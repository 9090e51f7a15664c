#include "platform/ui/FileDialog.h"

#include "platform/os/KnownFolders.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace ui {

namespace {

// The user's own settings file, whatever organisation the host set on its application object.
QSettings UserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vrx03"), QStringLiteral("dialogs"));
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
    // a folder that is not there would open its parent with its own name typed in the name box
    const QString documents = os::DocumentsFolder();
    if (QFileInfo(documents).isDir()) return documents;
    return os::HomeFolder();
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
    // Qt's own dialog, not the desktop's: its texts are ours (Qt's Spanish says "fichero", Mexico says
    // "archivo") and it looks the same under any session
    QFileDialog dialog(parent, request.Title, RememberedFolder(request.Identity), filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("vrxFileOpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Archivos de tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.selectFile(QString());  // the name box starts empty
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString path = dialog.selectedFiles().constFirst();
    RememberFolder(request.Identity, QFileInfo(path).absolutePath());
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

ServiceSlot<FileDialogService>& FileDialogSlot()
{
    static QtFileDialogService real;
    static ServiceSlot<FileDialogService> slot(real);
    return slot;
}

}  // namespace ui
