#pragma once
// Version numbers and build time stamped into every binary of ours, in the ELF section ".vrx_version",
// so that they can be read from the binary's file as well as from memory.
#include <QString>
#include <cstdint>

namespace os {

struct VersionStamp {
    quint32 Major = 0;
    quint32 Minor = 0;
    quint32 Patch = 0;
    quint32 Build = 0;
    qint64 BuildEpoch = 0;  // seconds since 1970-01-01 UTC
};

// The stamp of this build (the os library's own: every binary of one build carries the same).
VersionStamp OwnVersionStamp();
// The stamp of the given binary file. Raises rtl::EOSError when the file cannot be read, is not an ELF file
// or carries no stamp.
VersionStamp ReadVersionStamp(const QString& fileName);

}  // namespace os
