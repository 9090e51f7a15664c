/*
 * Wraps dlopen, dlsym and dlclose in a move-only owner that raises rtl::EOSError with
 * Windows-style codes. The constructor maps a Windows library name to a Linux one. It searches the
 * executable's folder or a test's folders, and falls back to the system's own search only when no
 * test override is set. It then loads the library with every symbol bound at once. Symbol looks up
 * exports on the loaded handle.
 */
#include "platform/os/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace os {

namespace {

QString DlErrorText()
{
    // dlerror returns the last error and clears it, so it gives its text only once for each
    // failure.
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown error");
}

[[noreturn]] void RaiseOSError(int code, const QString& text)
{
    throw rtl::EOSError(code, QStringLiteral("Error del sistema. C\u00f3digo: %1.\n%2").arg(code).arg(text));
}

}  // namespace

QString Library::FileName(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    QString file = path.mid(slash + 1);
    // For example, "Plugins\QuelbCrypt.DLL" becomes "Plugins/libQuelbCrypt.so". The .dll test
    // ignores case but the .so test does not, so "x.SO" becomes "libx.SO.so".
    if (file.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) file.chop(4);
    const bool isSo = file.endsWith(QLatin1String(".so")) || file.contains(QLatin1String(".so."));
    if (!isSo) {
        if (!file.startsWith(QLatin1String("lib"))) file.prepend(QLatin1String("lib"));
        file.append(QLatin1String(".so"));
    }
    return folder + file;
}

QString Library::ExecutableFolder()
{
    // canonicalFilePath resolves symbolic links, so a linked launcher yields the folder of the
    // real executable.
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return exe.absolutePath();
}

Overridable<QStringList>& LibrarySearchOverride()
{
    static Overridable<QStringList> folders;
    return folders;
}

QStringList Library::SearchFolders()
{
    if (std::optional<QStringList> folders = LibrarySearchOverride().Get()) return *folders;
    return {ExecutableFolder()};
}

Library::Library(const QString& name)
{
    const QString file = FileName(name);
    // A test's folders replace the executable's and the system's search; read once, so that both agree.
    const std::optional<QStringList> testFolders = LibrarySearchOverride().Get();
    const bool systemSearch = !testFolders;
    if (file.contains(QLatin1Char('/'))) {
        FPath = file;  // a path names one file: no search
    } else {
        for (const QString& folder : testFolders ? *testFolders : SearchFolders()) {
            const QString candidate = QDir(folder).filePath(file);
            if (QFileInfo(candidate).isFile()) {
                FPath = candidate;
                break;
            }
        }
        // Only a test override makes a miss fatal here. Otherwise the bare name goes to dlopen,
        // which applies the system's search.
        if (FPath.isEmpty()) {
            if (!systemSearch)
                RaiseOSError(ErrorModuleNotFound,
                             QStringLiteral("%1: cannot open shared object file: No such file or directory").arg(file));
            FPath = file;
        }
    }
    // Clears any stale error so that DlErrorText reports this dlopen only.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here instead of at their first call. RTLD_LOCAL keeps
    // the library's symbols from resolving libraries loaded later.
    FHandle = dlopen(QFile::encodeName(FPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) RaiseOSError(ErrorModuleNotFound, DlErrorText());
}

Library::~Library()
{
    if (FHandle) dlclose(FHandle);
}

// The moved-from object is left with a null handle, so its destructor closes nothing.
Library::Library(Library&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FPath(std::move(other.FPath))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    if (this != &other) {
        if (FHandle) dlclose(FHandle);
        FHandle = std::exchange(other.FHandle, nullptr);
        FPath = std::move(other.FPath);
    }
    return *this;
}

void* Library::Symbol(const char* exportName) const
{
    if (!FHandle) RaiseOSError(ErrorModuleNotFound, QStringLiteral("Library not loaded"));
    dlerror();
    void* address = dlsym(FHandle, exportName);
    if (!address) {
        const char* text = dlerror();  // a null export is of no use to a caller either
        RaiseOSError(ErrorProcNotFound, text ? QString::fromLocal8Bit(text)
                                             : QStringLiteral("%1: undefined symbol").arg(QLatin1String(exportName)));
    }
    return address;
}

}  // namespace os
