#pragma once
// Opening a file with the program the desktop associates with its type, behind a seam that tests replace.
#include <QString>
#include <QStringList>

namespace os {

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Hands the file to the desktop; false when the desktop could not open it.
    virtual bool Open(const QString& path) = 0;
};

// The desktop's services (xdg-open and its kin, through QDesktopServices).
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool Open(const QString& path) override;
};

// For tests: records every path it is handed and answers `Result`.
class RecordingDocumentOpener : public DocumentOpener {
public:
    bool Open(const QString& path) override
    {
        Opened.append(path);
        return Result;
    }
    QStringList Opened;
    bool Result = true;
};

DocumentOpener& DocumentOpeners();
// Makes `opener` current for the guard's lifetime (not owned), then restores the previous one.
class ScopedDocumentOpener {
public:
    explicit ScopedDocumentOpener(DocumentOpener* opener);
    ~ScopedDocumentOpener();
    ScopedDocumentOpener(const ScopedDocumentOpener&) = delete;
    ScopedDocumentOpener& operator=(const ScopedDocumentOpener&) = delete;

private:
    DocumentOpener* FPrevious;
};

// Opens the file with its associated program. A path that names no file raises rtl::EOSError (ENOENT) and
// the desktop is not asked; a desktop that opens nothing raises rtl::EOSError too, so that a failure is
// never silent.
void OpenDocument(const QString& path);

}  // namespace os
