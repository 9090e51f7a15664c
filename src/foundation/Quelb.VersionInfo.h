#pragma once
// Version numbers of an executable or library of ours, as stamped into the binary at build time, written as
// text, and the binary's link date.
#include <QString>
#include <QtGlobal>

struct TFileVersion {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
};

class TQuelbFileVersion {
public:
    // Reads nothing: the four numbers stay 0.
    TQuelbFileVersion();
    // Reads the version of the file; a file without version data raises rtl::EOSError.
    explicit TQuelbFileVersion(const QString& AFileName);
    virtual ~TQuelbFileVersion();

    const QString& FileName() const { return FFileName; }
    // Stores the name and reads the version again (rtl::EOSError as above).
    void SetFileName(const QString& AValue);
    const TFileVersion& FileVersion() const { return FFileVersion; }
    const QString& Prefijo() const { return FPrefijo; }
    void SetPrefijo(const QString& AValue) { FPrefijo = AValue; }
    const QString& Sufijo() const { return FSufijo; }
    void SetSufijo(const QString& AValue) { FSufijo = AValue; }
    // Prefix, the four numbers joined by dots, a blank and the suffix.
    QString Version() const;

    // Reads the version of FileName into FileVersion.
    void Actualizar();
    // The file's link date, "dd-mmmm-yyyy" with the month's full name; rtl::EOSError for a file without it.
    QString FechaEXE() const;

private:
    QString FFileName;
    TFileVersion FFileVersion;
    QString FPrefijo;
    QString FSufijo;
};
