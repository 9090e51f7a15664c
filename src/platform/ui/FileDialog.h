#pragma once
// The file-open dialog behind a service that tests can script. Each dialog names an identity; dialogs of one
// identity share the folder last chosen in any of them, kept in the user's settings.
#include "platform/ui/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

struct FileType {
    QString Name;  // "Documento PDF"
    QString Mask;  // "*.pdf", or several: "*.jpg, *.jpeg, *.png" / "*.jpg *.jpeg *.png"
};

struct FileOpenRequest {
    QString Identity;  // dialogs with one identity remember one folder
    QString Title;
    QList<FileType> Types;  // in the order they are offered; the first is chosen
};

// The Qt name filter of a file type: "Documento PDF (*.pdf)"; a name that already ends with its masks in
// parentheses is kept as it is.
QString NameFilter(const FileType& type);

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path, or empty when the user cancels.
    virtual QString GetOpenFileName(QWidget* parent, const FileOpenRequest& request) = 0;
};

// QFileDialog, opened in the identity's remembered folder (the user's documents folder at first).
class QtFileDialogService : public FileDialogService {
public:
    QString GetOpenFileName(QWidget* parent, const FileOpenRequest& request) override;
};

// The folder a dialog of this identity opens in, and the one it remembers after a choice.
QString RememberedFolder(const QString& identity);
void RememberFolder(const QString& identity, const QString& folder);

// For tests: answers each dialog from a queue (empty answer = cancel) and records every request.
class ScriptedFileDialogService : public FileDialogService {
public:
    QString GetOpenFileName(QWidget* parent, const FileOpenRequest& request) override;
    ScriptedFileDialogService& Answer(const QString& path);  // "" cancels
    const QList<FileOpenRequest>& Requests() const { return FRequests; }

private:
    QStringList FAnswers;
    QList<FileOpenRequest> FRequests;
};

// The process-wide service the module's file dialogs go through.
ServiceSlot<FileDialogService>& FileDialogSlot();
inline FileDialogService& FileDialogs()
{
    return FileDialogSlot().Current();
}
// Makes `service` current (not owned); nullptr restores the real one.
inline void SetFileDialogService(FileDialogService* service)
{
    FileDialogSlot().Set(service);
}
using ScopedFileDialogService = ScopedService<FileDialogService, FileDialogSlot>;

}  // namespace ui
