/*
 * Reads the version stamp of a binary into four 16-bit numbers and formats them as text with a
 * prefix and suffix. SetFileName stores the path and rereads the stamp at once. FechaEXE reads the
 * stamp again to turn its build time into a date.
 */
#include "foundation/Quelb.VersionInfo.h"

#include "platform/os/VersionStamp.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

TQuelbFileVersion::TQuelbFileVersion() = default;

TQuelbFileVersion::TQuelbFileVersion(const QString& AFileName)
{
    SetFileName(AFileName);
}

TQuelbFileVersion::~TQuelbFileVersion() = default;

void TQuelbFileVersion::SetFileName(const QString& AValue)
{
    FFileName = AValue;
    Actualizar();
}

void TQuelbFileVersion::Actualizar()
{
    const os::VersionStamp s = os::ReadVersionStamp(FFileName);
    // 16 bits each, as the numbers of a version resource
    FFileVersion.Major = quint16(s.Major);
    FFileVersion.Minor = quint16(s.Minor);
    FFileVersion.Release = quint16(s.Patch);
    FFileVersion.Build = quint16(s.Build);
}

QString TQuelbFileVersion::Version() const
{
    return rtl::Format(QStringLiteral("%s%d.%d.%d.%d %s"),
                       {FPrefijo, int(FFileVersion.Major), int(FFileVersion.Minor), int(FFileVersion.Release),
                        int(FFileVersion.Build), FSufijo});
}

QString TQuelbFileVersion::FechaEXE() const
{
    // The stamp is taken in UTC, like a linker's time stamp.
    const os::VersionStamp s = os::ReadVersionStamp(FFileName);
    // The date comes from a fresh read of the file, not from the stored numbers, so it follows the
    // current FileName.
    return rtl::FormatDateTime(QStringLiteral("dd-mmmm-yyyy"), rtl::TDateTime::FromUnix(s.BuildEpoch));
}
