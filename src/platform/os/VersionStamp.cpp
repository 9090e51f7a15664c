/*
 * Reads version stamps from this binary's own hidden symbol or from an ELF file on disk.
 * ReadVersionStamp maps or reads the whole file, accepts only little-endian ELF, and picks the 32-
 * or 64-bit header layout for FindStamp. FindStamp bounds-checks the section table and the name
 * table, then finds ".vrx_version" and scans it for the stamp's magic. Every failure raises
 * rtl::EOSError with text that starts with the file name.
 */
#include "platform/os/VersionStamp.h"

#include "platform/os/StampSection.h"
#include "platform/rtl/Exception.h"

#include <QFile>

#include <elf.h>
#include <cerrno>
#include <cstring>

namespace os {

namespace {

VersionStamp FromRaw(const RawStamp& r)
{
    return VersionStamp{r.Major, r.Minor, r.Patch, r.Build, r.BuildEpoch};
}

[[noreturn]] void Fail(int code, const QString& fileName, const QString& why = QString())
{
    QString text = why.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : why;
    throw rtl::EOSError(code, QStringLiteral("%1: %2").arg(fileName, text));
}

template <typename Ehdr, typename Shdr>
VersionStamp FindStamp(const QByteArray& data, const QString& fileName)
{
    auto bad = [&]() { Fail(ENOEXEC, fileName, QStringLiteral("no es un archivo ELF válido")); };
    if (size_t(data.size()) < sizeof(Ehdr)) bad();
    Ehdr eh;
    std::memcpy(&eh, data.constData(), sizeof eh);
    const quint64 size = quint64(data.size());
    // The section entry size must match the layout, there must be at least one section, and the
    // name-table index must lie within the count.
    if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum) bad();
    // The table size is compared with size minus e_shoff so that the sum cannot wrap past the end
    // of the file.
    if (eh.e_shoff > size || quint64(eh.e_shnum) * sizeof(Shdr) > size - eh.e_shoff) bad();
    auto section = [&](unsigned i) {
        Shdr sh;
        std::memcpy(&sh, data.constData() + eh.e_shoff + quint64(i) * sizeof(Shdr), sizeof sh);
        return sh;
    };
    const Shdr names = section(eh.e_shstrndx);
    if (names.sh_offset > size || names.sh_size > size - names.sh_offset) bad();
    const char* strtab = data.constData() + names.sh_offset;
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        const Shdr sh = section(i);
        if (sh.sh_name >= names.sh_size) continue;
        const char* name = strtab + sh.sh_name;
        const size_t room = names.sh_size - sh.sh_name;
        // A name that runs to the end of the table without a NUL is skipped rather than read
        // beyond it.
        if (::strnlen(name, room) == room || std::strcmp(name, ".vrx_version") != 0) continue;
        if (sh.sh_type == SHT_NOBITS || sh.sh_offset > size || sh.sh_size > size - sh.sh_offset) bad();
        // The section holds our stamp; look for its magic (one stamp per binary, but be lenient on padding).
        for (quint64 off = 0; off + sizeof(RawStamp) <= sh.sh_size; off += 8) {
            RawStamp r;
            std::memcpy(&r, data.constData() + sh.sh_offset + off, sizeof r);
            if (std::memcmp(r.Magic, StampMagic, sizeof StampMagic) == 0) return FromRaw(r);
        }
        // Only the first section with this name is examined. If it has no magic, the code falls
        // through to ENODATA, as it does when no such section exists.
        break;
    }
    Fail(ENODATA, fileName, QStringLiteral("el archivo no tiene datos de versión"));
}

}  // namespace

VersionStamp OwnVersionStamp()
{
    return FromRaw(vrx_version_stamp);
}

VersionStamp ReadVersionStamp(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        const int code = QFile::exists(fileName) ? EACCES : ENOENT;
        Fail(code, fileName);
    }
    // Mapped read-only, as the binary may be large; the bytes are only looked at, never kept.
    uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr;
    // fromRawData does not copy, so data is valid only while f holds the mapping. An empty file or
    // a failed map falls back to readAll.
    const QByteArray data =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), f.size()) : f.readAll();
    // Header fields are copied raw into the structures, and only little-endian files are accepted.
    if (data.size() < EI_NIDENT || std::memcmp(data.constData(), ELFMAG, SELFMAG) != 0 ||
        data.at(EI_DATA) != ELFDATA2LSB)
        Fail(ENOEXEC, fileName, QStringLiteral("no es un archivo ELF válido"));
    if (data.at(EI_CLASS) == ELFCLASS64) return FindStamp<Elf64_Ehdr, Elf64_Shdr>(data, fileName);
    if (data.at(EI_CLASS) == ELFCLASS32) return FindStamp<Elf32_Ehdr, Elf32_Shdr>(data, fileName);
    Fail(ENOEXEC, fileName, QStringLiteral("no es un archivo ELF válido"));
}

}  // namespace os
