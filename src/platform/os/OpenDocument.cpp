/*
 * Opens a file through whichever DocumentOpener is current: the pointer set by a
 * ScopedDocumentOpener, or else a function-local DesktopDocumentOpener that hands the file to
 * QDesktopServices. Each guard restores the pointer it found, so nested guards must end in reverse
 * order.
 */
#include "platform/os/OpenDocument.h"

#include "platform/rtl/Exception.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace os {

namespace {

DocumentOpener* gOpener = nullptr;

}  // namespace

bool DesktopDocumentOpener::Open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

DocumentOpener& DocumentOpeners()
{
    static DesktopDocumentOpener real;
    return gOpener ? *gOpener : real;
}

ScopedDocumentOpener::ScopedDocumentOpener(DocumentOpener* opener) : FPrevious(gOpener)
{
    gOpener = opener;
}

ScopedDocumentOpener::~ScopedDocumentOpener()
{
    gOpener = FPrevious;
}

void OpenDocument(const QString& path)
{
    // Checked before any opener is asked, so a missing path or a directory raises ENOENT and a
    // recording opener never sees it.
    if (!QFileInfo(path).isFile())
        throw rtl::EOSError(ENOENT, QStringLiteral("No se encontr\u00f3 el archivo \"%1\": %2")
                                        .arg(path, QString::fromLocal8Bit(std::strerror(ENOENT))));
    if (!DocumentOpeners().Open(path))
        throw rtl::EOSError(ENOEXEC, QStringLiteral("No hay un programa que abra el archivo \"%1\"").arg(path));
}

}  // namespace os
