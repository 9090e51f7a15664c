#pragma once
// Libraries loaded by name at run time (dlopen/dlsym/dlclose).
//
// Names may be given as on Windows: "QuelbCrypt.dll" is looked up as "libQuelbCrypt.so". The search order is
// the running executable's folder first, then the system's own search (LD_LIBRARY_PATH, run paths, ld.so.cache).
// Every failure is an rtl::EOSError carrying one of the codes below and the text of dlerror().
#include "platform/os/ScopedOverride.h"
#include "platform/rtl/Exception.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace os {

// dlopen and dlsym report text only; these are the codes our EOSError carries, the numbers a Windows host
// gives the same two failures, so that support notes keep their meaning.
inline constexpr int ErrorModuleNotFound = 126;  // the library can't be found or loaded
inline constexpr int ErrorProcNotFound = 127;    // the library has no export of that name

class Library {
public:
    // Loads the library: raises rtl::EOSError (ErrorModuleNotFound) when it can't be found or loaded.
    explicit Library(const QString& name);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;

    // What was passed to dlopen: a full path when found in a searched folder, else the bare file name.
    const QString& Path() const { return FPath; }

    // Address of an export: raises rtl::EOSError (ErrorProcNotFound) when there is none.
    void* Symbol(const char* exportName) const;
    template <class F>
    F Function(const char* exportName) const
    {
        return reinterpret_cast<F>(Symbol(exportName));
    }

    // The Linux file name of a library named as on Windows: "QuelbCrypt.dll" -> "libQuelbCrypt.so",
    // "QuelbCrypt" -> "libQuelbCrypt.so"; names ending in ".so" (or ".so.N") and folders are kept.
    static QString FileName(const QString& name);

    // Folder of the running executable (from /proc/self/exe), without a trailing slash.
    static QString ExecutableFolder();

    // Folders searched before the system's search: the executable's folder, or a test's override.
    static QStringList SearchFolders();

private:
    void* FHandle = nullptr;
    QString FPath;
};

// Test seam: while alive, libraries are looked up in `folders` only (no system search), so that a test can
// show a missing library or put a stand-in in its place.
Overridable<QStringList>& LibrarySearchOverride();
using ScopedLibrarySearch = ScopedOverride<QStringList, &LibrarySearchOverride>;

// Loads `library`, looks up `exportName`, calls it with `args` and unloads the library again: the library
// stays loaded only for the call. F is the export's function-pointer type.
template <class F, class... Args>
decltype(auto) CallLibraryFunction(const QString& library, const char* exportName, Args&&... args)
{
    Library lib(library);
    const F function = lib.Function<F>(exportName);
    return function(std::forward<Args>(args)...);
}

}  // namespace os
