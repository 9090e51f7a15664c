#pragma once
// Cursor procedures, the file and folder helper, the system helper and the Spanish month tables.
#include "platform/os/Network.h"
#include "platform/rtl/DateTime.h"

#include <QIODevice>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

enum TTaskBarPos { _TOP, _BOTTOM, _LEFT, _RIGHT, _NONE };

// January first.
const QStringList& MesesCortos();
const QStringList& MesesLargos();

// Hourglass, or the arrow again (no nesting); both process pending events so that the cursor shows at once.
void CursorEspera();
void CursorNormal();

class TQuelbIO {
public:
    // Paths are Linux paths; a Windows path given here ("C:\docs") is mapped first (os::NativePath).
    QString AddBackslash(const QString& APath) const;
    // A new empty file named "~..." in GetTempDir(); raises rtl::EOSError when it cannot be created.
    QString CreateTempFile() const;
    // The folder for temporary files, with a trailing "/"; raises rtl::EOSError when none can be used.
    QString GetTempDir() const;
    // The system's own folder ("/usr/").
    QString GetWindowsDir() const;
    QString FileSizePretty(qint64 aBytes) const;
    QString FormatByteSize(qint64 bytes) const;
    // Shortens the path with "..." in place of middle folders towards Count characters; the path's own
    // separator ("/" or "\") is kept.
    QString GetShortPath(const QString& Path, int Count) const;
    QString makeNameFileFriendly(const QString& inName) const;
    // Build time of this library, minus one day (LinkerTimeStamp(FileName) gives a binary's own time).
    rtl::TDateTime LinkerTimestamp() const;
    // Build time stamped into the given binary of ours; raises rtl::EOSError when it has none.
    rtl::TDateTime LinkerTimeStamp(const QString& FileName) const;
    // The day (UTC) the file was created; raises rtl::EOSError when the file cannot be read.
    rtl::TDateTime GetCreationFileDate(const QString& FileName) const;
    // Adds the names of the folder's plain files to ALista (at the top when ADesc); the list is not cleared.
    void ListaArchivos(const QString& ARuta, QStringList& ALista, bool ADesc) const;
    int TotalArchivos(const QString& ARuta) const;
    void DeleteFiles(const QString& APath, const QString& AFileSpec) const;
    // True when the file is open for reading only or for writing only.
    bool IsOpen(const QIODevice& F) const;
};

class TQuelbSystem {
public:
    int TaskBarHeight() const;
    TTaskBarPos GetTaskBarPos() const;
    // The position rule on a panel rectangle (none: no panel) on a screen of the given size.
    static TTaskBarPos TaskBarPosOf(const std::optional<QRect>& ATaskBar, const QSize& AScreen);
    int KillTask(const QString& ExeFileName) const;
    bool processExists(const QString& exeFileName) const;
    void ScanNetworkResources(quint32 ResourceType, quint32 DisplayType, QList<os::NetworkResource>& List) const;
};

extern TQuelbIO* GlobalIO;
extern TQuelbSystem* GlobalSystem;

// Load and unload code of the library.
void CreateGlobalTools();
void FreeGlobalTools();
