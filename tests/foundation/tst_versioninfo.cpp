// Version numbers and link date read from the stamp of a binary.
#include "foundation/Quelb.VersionInfo.h"
#include "platform/os/VersionStamp.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <elf.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QTest>
#include <cstring>

namespace {

// A minimal ELF file whose only data is a version stamp section.
QByteArray ElfConSello(quint32 major, quint32 minor, quint32 patch, quint32 build, qint64 epoch)
{
    // ".shstrtab" starts at offset 1 and ".vrx_version" at offset 1 + 9 + 1 = 11, which are the
    // sh_name values below. The explicit length of 24 keeps the embedded zero bytes.
    const QByteArray names("\0.shstrtab\0.vrx_version\0", 24);
    // Stamp layout: an 8-byte tag, four 32-bit numbers, then 64-bit epoch seconds, 32 bytes in
    // all. The values are copied in host byte order, which matches ELFDATA2LSB only on a
    // little-endian machine.
    QByteArray stamp("VRXSTMP1", 8);
    auto add32 = [&](quint32 v) { stamp.append(reinterpret_cast<const char*>(&v), 4); };
    add32(major);
    add32(minor);
    add32(patch);
    add32(build);
    stamp.append(reinterpret_cast<const char*>(&epoch), 8);

    // Layout: the ELF header, the 24-byte name table padded to a 32-byte slot (613), the stamp,
    // and finally the three section headers.
    const quint64 namesOff = sizeof(Elf64_Ehdr);
    const quint64 stampOff = namesOff + 32;
    const quint64 shOff = stampOff + quint64(stamp.size());
    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_DYN;
    eh.e_machine = EM_X86_64;
    eh.e_version = EV_CURRENT;
    eh.e_shoff = shOff;
    eh.e_ehsize = sizeof(Elf64_Ehdr);
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 3;
    // Section 1 holds the section names; section 0 stays all zeros, as ELF requires of its null
    // section.
    eh.e_shstrndx = 1;
    Elf64_Shdr sh[3]{};
    sh[1].sh_name = 1;
    sh[1].sh_type = SHT_STRTAB;
    sh[1].sh_offset = namesOff;
    sh[1].sh_size = quint64(names.size());
    sh[2].sh_name = 11;
    sh[2].sh_type = SHT_PROGBITS;
    sh[2].sh_offset = stampOff;
    sh[2].sh_size = quint64(stamp.size());

    QByteArray out(reinterpret_cast<const char*>(&eh), sizeof eh);
    out += names;
    out += QByteArray(int(stampOff - namesOff) - names.size(), '\0');
    out += stamp;
    out.append(reinterpret_cast<const char*>(sh), sizeof sh);
    return out;
}

qint64 Epoch(int y, int m, int d, int h = 12)
{
    // Noon UTC by default keeps the date the same under nearby time zones; the "late UTC" row
    // passes hour 23.
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC).toSecsSinceEpoch();
}

}  // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT

private slots:
    // Version writes the prefix, the four numbers, a space and then the suffix, so an empty suffix
    // still leaves a trailing space.
    void versionText_data()
    {
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<QString>("sufijo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << ""
                               << ""
                               << "1.0.0.239 ";
        QTest::newRow("prefix") << "v"
                                << ""
                                << "v1.0.0.239 ";
        QTest::newRow("suffix") << ""
                                << "beta"
                                << "1.0.0.239 beta";
        QTest::newRow("both") << "Versión "
                              << "(64 bits)"
                              << "Versión 1.0.0.239 (64 bits)";
    }
    void versionText()
    {
        QFETCH(QString, prefijo);
        QFETCH(QString, sufijo);
        QFETCH(QString, esperado);
        testsupport::TestFolder folder;
        const QString path = folder.Write(QStringLiteral("libDemo.so"), ElfConSello(1, 0, 0, 239, Epoch(2026, 3, 5)));
        TQuelbFileVersion v(path);
        QCOMPARE(v.FileName(), path);
        // The parts are quint16, so 65535 in the next test is the largest build number.
        QCOMPARE(v.FileVersion().Major, quint16(1));
        QCOMPARE(v.FileVersion().Build, quint16(239));
        v.SetPrefijo(prefijo);
        v.SetSufijo(sufijo);
        QCOMPARE(v.Version(), esperado);
    }

    void numbersInTheirOrder()
    {
        testsupport::TestFolder folder;
        const QString path = folder.Write(QStringLiteral("x"), ElfConSello(4, 12, 7, 65535, Epoch(2026, 1, 1)));
        TQuelbFileVersion v(path);
        QCOMPARE(v.Version(), QStringLiteral("4.12.7.65535 "));
    }

    void withoutAFile()
    {
        TQuelbFileVersion v;
        QVERIFY(v.FileName().isEmpty());
        // Without a file, all four numbers read as zero.
        QCOMPARE(v.Version(), QStringLiteral("0.0.0.0 "));
    }

    void linkDate_data()
    {
        QTest::addColumn<qint64>("epoch");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("march") << Epoch(2026, 3, 5) << "05-marzo-2026";
        QTest::newRow("december") << Epoch(2025, 12, 31) << "31-diciembre-2025";
        // the stamp is UTC: late on the 1st is still the 1st
        QTest::newRow("late UTC") << Epoch(2026, 9, 1, 23) << "01-septiembre-2026";
    }
    void linkDate()
    {
        QFETCH(qint64, epoch);
        QFETCH(QString, esperado);
        testsupport::TestFolder folder;
        TQuelbFileVersion v(folder.Write(QStringLiteral("x"), ElfConSello(1, 0, 0, 1, epoch)));
        QCOMPARE(v.FechaEXE(), esperado);
    }

    void readsOurOwnBinary()
    {
        const os::VersionStamp own = os::OwnVersionStamp();
        TQuelbFileVersion v(QCoreApplication::applicationFilePath());
        // The running test binary carries its own stamp, and reading its file must give the same
        // numbers as OwnVersionStamp.
        QCOMPARE(v.Version(),
                 QStringLiteral("%1.%2.%3.%4 ").arg(own.Major).arg(own.Minor).arg(own.Patch).arg(own.Build));
        QVERIFY(!v.FechaEXE().isEmpty());
    }

    void filesWithoutVersionRaiseTheSystemError_data()
    {
        QTest::addColumn<QByteArray>("contenido");  // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray("no soy un binario");
        // The same ELF with its tag overwritten, so only the stamp is missing.
        QTest::newRow("elf without stamp") << ElfConSello(1, 2, 3, 4, 0).replace("VRXSTMP1", "XXXXXXXX");
    }
    void filesWithoutVersionRaiseTheSystemError()
    {
        QFETCH(QByteArray, contenido);
        testsupport::TestFolder folder;
        const QString path =
            contenido.isEmpty() ? folder.File(QStringLiteral("nada")) : folder.Write(QStringLiteral("x"), contenido);
        try {
            TQuelbFileVersion v(path);
            QFAIL("no error");
        } catch (const rtl::EOSError& e) {
            QVERIFY(e.ErrorCode() != 0);
        }
        // writing the name: the same error, and the numbers read before are kept
        const QString good = folder.Write(QStringLiteral("bueno"), ElfConSello(2, 1, 0, 5, Epoch(2026, 1, 1)));
        TQuelbFileVersion v(good);
        // SetFileName raises EOSError but still keeps the new name, while the numbers read from
        // the good file stay; FechaEXE also raises for the broken path.
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, v.SetFileName(path));
        QCOMPARE(v.FileName(), path);
        QCOMPARE(v.Version(), QStringLiteral("2.1.0.5 "));
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, v.FechaEXE());
    }
};

// No GUI is needed here, only file reading.
QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
