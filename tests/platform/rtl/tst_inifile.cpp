/*
 * Qt Test cases for rtl::IniFile, each run in a fresh TestFolder, that compare what the class
 * reads with the exact bytes each call leaves on disk. Reading a missing file returns defaults and
 * creates nothing, and the first write creates the file. Later writes change or add only the line
 * concerned and keep the file's line ends, byte-order mark and 8-bit or UTF-16 encoding. Section
 * and key lookups ignore letter case and the first duplicate wins. A write that would break the
 * file's layout, or whose folder is missing, throws rtl::EInOutError and leaves the file as it
 * was.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "support/TestFolder.h"

#include <QtTest>

using rtl::IniFile;
using testsupport::TestFolder;

namespace {
// Reads the raw bytes on disk, so tests check what was really written and not what IniFile
// reports; a missing or unopenable file yields an empty array.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, so the comma decimal separator set in
    // typedWrites cannot carry over into later tests.
    void cleanup() { rtl::ResetLocaleSettings(); }

    void missingFileReadsAsEmptyAndIsNotCreated()
    {
        TestFolder dir;
        IniFile ini(dir.File("config.ini"));
        QCOMPARE(ini.FileName(), dir.File("config.ini"));
        QCOMPARE(ini.ReadString("DB", "Servidor", "def"), QString("def"));
        QCOMPARE(ini.ReadInteger("DB", "n", 7), 7);
        QVERIFY(!ini.SectionExists("DB"));
        QVERIFY(ini.ReadSections().isEmpty());
        // Deleting a key or erasing a section of a file that does not exist must not create the
        // file either.
        ini.DeleteKey("DB", "Servidor");
        ini.EraseSection("DB");
        QVERIFY(!QFile::exists(dir.File("config.ini")));
    }

    void firstWriteCreatesTheFileWithCrLf()
    {
        TestFolder dir;
        IniFile ini(dir.File("config.ini"));
        // The C++ literal holds one backslash, and the file must hold that single backslash
        // unchanged.
        ini.WriteString("DB", "Servidor", "srv\\SQL");
        ini.WriteString("DB", "Base", "Quelb");
        ini.WriteString("Login", "Usuario", "ana");
        // Sections appear in the order they were first written, each new key goes at the end of
        // its section, and a new file uses CRLF line ends.
        QCOMPARE(Bytes(dir.File("config.ini")),
                 QByteArray("[DB]\r\nServidor=srv\\SQL\r\nBase=Quelb\r\n[Login]\r\nUsuario=ana\r\n"));
    }

    // A file that is there: a value read, one written, and the bytes the file holds then.
    void writingAnExistingFile_data()
    {
        // The file's bytes before the write; an empty leerSeccion skips the read.
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("leerSeccion");  // none: nothing read
        QTest::addColumn<QString>("leerClave");
        QTest::addColumn<QString>("leido");
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QByteArray>("despues");
        QTest::newRow("sections and keys ignore letter case") << QByteArray("[DB]\r\nServidor=uno\r\n") << "db"
                                                              << "SERVIDOR"
                                                              << "uno"
                                                              << "dB"
                                                              << "servidor"
                                                              << "dos" << QByteArray("[DB]\r\nServidor=dos\r\n");
        // The untouched line keeps its blanks, yet reading k returns v1 trimmed; the new key is
        // written as key=value with no blanks and ends in CRLF like the rest of the file.
        QTest::newRow("CRLF file keeps CRLF") << QByteArray("[A]\r\nk = v1 \r\n") << "A"
                                              << "k"
                                              << "v1"
                                              << "A"
                                              << "j"
                                              << "v2" << QByteArray("[A]\r\nk = v1 \r\nj=v2\r\n");
        // The new section goes at the end of the file, and its lines end in LF to match the
        // existing ones.
        QTest::newRow("LF file keeps LF") << QByteArray("[A]\nk=v1\n") << ""
                                          << ""
                                          << ""
                                          << "B"
                                          << "j"
                                          << "v2" << QByteArray("[A]\nk=v1\n[B]\nj=v2\n");
        // Rewriting the last line keeps it without a line end rather than adding one.
        QTest::newRow("no line end after the last line") << QByteArray("[A]\nk=v1") << ""
                                                         << ""
                                                         << ""
                                                         << "A"
                                                         << "k"
                                                         << "v3" << QByteArray("[A]\nk=v3");
    }
    void writingAnExistingFile()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QString, leerSeccion);
        QFETCH(QString, leerClave);
        QFETCH(QString, leido);
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QByteArray, despues);
        TestFolder dir;
        IniFile ini(dir.Write("config.ini", antes));
        // When a row asks for a read, the read comes before the write, so the row also shows that
        // loading the file does not change the bytes the write produces.
        if (!leerSeccion.isEmpty()) QCOMPARE(ini.ReadString(leerSeccion, leerClave, ""), leido);
        ini.WriteString(seccion, clave, valor);
        QCOMPARE(Bytes(ini.FileName()), despues);
    }

    void valueExistsIgnoresLetterCase()
    {
        TestFolder dir;
        IniFile ini(dir.Write("config.ini", "[DB]\r\nServidor=uno\r\n"));
        // The write updates the existing Servidor line despite the different case, so ValueExists
        // finds it under any spelling and still reports a key the section lacks as missing.
        ini.WriteString("dB", "servidor", "dos");
        QVERIFY(ini.ValueExists("Db", "sErvidor"));
        QVERIFY(!ini.ValueExists("Db", "Base"));
    }

    void valuesAreVerbatim_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("backslashes") << "C:\\Docs\\Proyectos\\"
                                     << "C:\\Docs\\Proyectos\\";
        QTest::newRow("equals and semicolon") << "a=b;c"
                                              << "a=b;c";
        QTest::newRow("quotes kept") << "\"quoted\""
                                     << "\"quoted\"";
        QTest::newRow("percent") << "50% %s"
                                 << "50% %s";
        QTest::newRow("accents") << "Producción año"
                                 << "Producción año";
        // Blanks at either end are dropped on read; the blank inside stays.
        QTest::newRow("blanks around dropped") << "  x y  "
                                               << "x y";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("base64 padding") << "q83vASNFZ4k="
                                        << "q83vASNFZ4k=";
    }
    void valuesAreVerbatim()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        TestFolder dir;
        IniFile ini(dir.File("a.ini"));
        ini.WriteString("S", "K", written);
        QCOMPARE(ini.ReadString("S", "K", "default"), read);
        // A second IniFile on the same path, with names in other letter cases, reads the value
        // back from disk, so the result does not depend on state held in the first object.
        QCOMPARE(IniFile(dir.File("a.ini")).ReadString("s", "k", "default"), read);
    }

    void writesChangeOnlyTheirLine()
    {
        TestFolder dir;
        const QByteArray before =
            "; suite settings\r\n"
            "[DB]\r\n"
            "Servidor=srv\r\n"
            "; the password is encrypted\r\n"
            "Clave=abc\r\n"
            "\r\n"
            "[Bases]\r\n"
            "Multibase=0\r\n";
        IniFile ini(dir.Write("config.ini", before));
        // Changing Clave rewrites only its own line and keeps the comments. Usuario goes after the
        // last key of [DB], before the blank line that ends the section. Actual goes at the end of
        // the file, after the last key of [Bases].
        ini.WriteString("DB", "Clave", "xyz");
        ini.WriteString("DB", "Usuario", "sa");
        ini.WriteString("Bases", "Actual", "Planta");
        QCOMPARE(Bytes(ini.FileName()), QByteArray("; suite settings\r\n"
                                                   "[DB]\r\n"
                                                   "Servidor=srv\r\n"
                                                   "; the password is encrypted\r\n"
                                                   "Clave=xyz\r\n"
                                                   "Usuario=sa\r\n"
                                                   "\r\n"
                                                   "[Bases]\r\n"
                                                   "Multibase=0\r\n"
                                                   "Actual=Planta\r\n"));
        // ReadSections keeps file order, ReadSection takes a name in any case and lists only keys,
        // and ReadSectionValues returns key=value lines.
        QCOMPARE(ini.ReadSections(), QStringList({"DB", "Bases"}));
        QCOMPARE(ini.ReadSection("db"), QStringList({"Servidor", "Clave", "Usuario"}));
        QCOMPARE(ini.ReadSectionValues("DB"), QStringList({"Servidor=srv", "Clave=xyz", "Usuario=sa"}));
    }

    void firstOccurrenceWins()
    {
        TestFolder dir;
        // k appears twice in [A], and [a] repeats the section in another case; only the first of
        // each counts, so m under [a] cannot be reached and [a] is not listed.
        IniFile ini(dir.Write("dup.ini", "[A]\nk=1\nk=2\n[a]\nk=3\nm=4\n"));
        QCOMPARE(ini.ReadString("A", "k", ""), QString("1"));
        QCOMPARE(ini.ReadString("A", "m", "none"), QString("none"));
        QCOMPARE(ini.ReadSections(), QStringList({"A"}));
        QCOMPARE(ini.ReadSection("A"), QStringList({"k"}));
    }

    void eraseAndDelete()
    {
        TestFolder dir;
        IniFile ini(dir.Write("e.ini", "[A]\nk=1\nj=2\n[Vacia]\n[B]\nk=3\n"));
        // [Vacia] has no keys but still counts as a section.
        QVERIFY(ini.SectionExists("vacia"));
        QVERIFY(ini.ReadSection("Vacia").isEmpty());
        // Only the k line of [A] goes; the k line in [B] stays.
        ini.DeleteKey("a", "K");
        QCOMPARE(Bytes(ini.FileName()), QByteArray("[A]\nj=2\n[Vacia]\n[B]\nk=3\n"));
        // Erasing a section removes its header and every line under it and leaves the rest of the
        // file byte for byte.
        ini.EraseSection("a");
        QCOMPARE(Bytes(ini.FileName()), QByteArray("[Vacia]\n[B]\nk=3\n"));
        QVERIFY(!ini.SectionExists("A"));
        QCOMPARE(ini.ReadString("B", "k", ""), QString("3"));
        // Deleting a key that is not there leaves the file unchanged.
        ini.DeleteKey("B", "missing");
        QCOMPARE(Bytes(ini.FileName()), QByteArray("[Vacia]\n[B]\nk=3\n"));
    }

    void integersAndBooleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");  // read with the default false
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        // Both hex prefixes are accepted: 0x1F gives 31 and $10 gives 16.
        QTest::newRow("0x hex") << "0x1F" << 31 << true;
        QTest::newRow("dollar hex") << "$10" << 16 << true;
        // Any integer other than zero reads as true, -3 included.
        QTest::newRow("negative") << "-3" << -3 << true;
        // Text that is not an integer makes both reads return their defaults: -99, and false.
        QTest::newRow("word true is not a number") << "true" << -99 << false;
        QTest::newRow("empty") << "" << -99 << false;
        QTest::newRow("decimal") << "1.5" << -99 << false;
    }
    void integersAndBooleans()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        TestFolder dir;
        IniFile ini(dir.File("config.ini"));
        ini.WriteString("Bases", "Multibase", text);
        QCOMPARE(ini.ReadInteger("Bases", "Multibase", -99), integer);
        QCOMPARE(ini.ReadBool("Bases", "Multibase", false), boolean);
    }

    void typedWrites()
    {
        TestFolder dir;
        IniFile ini(dir.File("t.ini"));
        // Booleans are written as 1 and 0.
        ini.WriteBool("S", "on", true);
        ini.WriteBool("S", "off", false);
        ini.WriteInteger("S", "i", -12);
        // The smallest qint64 is written as -9223372036854775807 minus 1 because the literal
        // 9223372036854775808 does not fit in a signed 64-bit integer.
        ini.WriteInt64("S", "big", Q_INT64_C(-9223372036854775807) - 1);
        ini.WriteFloat("S", "f", 12.5);
        QCOMPARE(ini.ReadSectionValues("S"),
                 QStringList({"on=1", "off=0", "i=-12", "big=-9223372036854775808", "f=12.5"}));
        QCOMPARE(ini.ReadBool("S", "on", false), true);
        QCOMPARE(ini.ReadBool("S", "missing", true), true);
        QCOMPARE(ini.ReadInt64("S", "big", 0), Q_INT64_C(-9223372036854775807) - 1);
        QCOMPARE(ini.ReadFloat("S", "f", 0), 12.5);
        // ReadFloat also parses an integer string, so on=1 gives 1.0.
        QCOMPARE(ini.ReadFloat("S", "on", 0), 1.0);
        QCOMPARE(ini.ReadFloat("S", "missing", 3.5), 3.5);

        // With a comma as decimal separator, WriteFloat writes 12,5 and ReadFloat parses it back
        // under the same setting; cleanup restores the default afterwards.
        rtl::LocaleSettings().DecimalSeparator = u',';
        ini.WriteFloat("S", "f", 12.5);
        QCOMPARE(ini.ReadString("S", "f", ""), QString("12,5"));
        QCOMPARE(ini.ReadFloat("S", "f", 0), 12.5);
    }

    void missingFolderRaisesInOutError()
    {
        TestFolder dir;
        IniFile ini(dir.File("no/such/folder/config.ini"));
        // The write throws instead of creating the missing folders, and none of them is left
        // behind.
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, ini.WriteString("DB", "Base", "x"));
        QVERIFY(!QDir(dir.File("no")).exists());
    }

    void valueThatWouldBreakTheFileIsRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row would, if written, add lines, hide a key or end a section header early; this
        // value would slip a second [DB] section into the file.
        QTest::newRow("line break in value") << "DB"
                                             << "Clave"
                                             << "x\r\n[DB]\r\nServidor=evil";
        QTest::newRow("line feed in value") << "DB"
                                            << "Clave"
                                            << "a\nb";
        QTest::newRow("equals in key") << "DB"
                                       << "a=b"
                                       << "v";
        // A key of only blanks is empty once trimmed.
        QTest::newRow("empty key") << "DB"
                                   << " "
                                   << "v";
        // A key starting with a semicolon would be read back as a comment line.
        QTest::newRow("comment key") << "DB"
                                     << ";k"
                                     << "v";
        QTest::newRow("bracket in section") << "D]B"
                                            << "k"
                                            << "v";
        QTest::newRow("line break in section") << "D\nB"
                                               << "k"
                                               << "v";
    }
    void valueThatWouldBreakTheFileIsRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestFolder dir;
        const QByteArray before = "[DB]\r\nServidor=srv\r\n";
        IniFile ini(dir.Write("config.ini", before));
        // The write must throw and leave the file's bytes exactly as they were.
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, ini.WriteString(section, key, value));
        QCOMPARE(Bytes(ini.FileName()), before);
    }

    void encodings()
    {
        TestFolder dir;
        // The UTF-8 byte-order mark is skipped when section names are read and kept at the front
        // when the file is rewritten.
        IniFile bom(dir.Write("bom.ini", "\xEF\xBB\xBF[Año]\r\nk=ñ\r\n"));
        QCOMPARE(bom.ReadSections(), QStringList({"Año"}));
        QCOMPARE(bom.ReadString("año", "k", ""), QString("ñ"));
        bom.WriteString("Año", "j", "é");
        QCOMPARE(Bytes(bom.FileName()), QByteArray("\xEF\xBB\xBF[Año]\r\nk=ñ\r\nj=é\r\n"));

        // An 8-bit file from elsewhere keeps its bytes.
        IniFile latin(dir.Write("latin.ini", "[DB]\r\nBase=Producci\xF3n\r\n"));
        // The byte 0xF3 reads as ó, and the new line is written in the same single-byte form, with
        // ñ as the one byte 0xF1 rather than a UTF-8 pair.
        QCOMPARE(latin.ReadString("DB", "Base", ""), QString("Producción"));
        latin.WriteString("DB", "Usuario", "Peña");
        QCOMPARE(Bytes(latin.FileName()), QByteArray("[DB]\r\nBase=Producci\xF3n\r\nUsuario=Pe\xF1"
                                                     "a\r\n"));

        const QString utf16Text = "[DB]\r\nBase=Año\r\n";
        QByteArray utf16 = "\xFF\xFE";
        // Builds a UTF-16 file: the FF FE mark followed by the QString's raw 16-bit units, two
        // bytes each.
        utf16 += QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
        IniFile wide(dir.Write("wide.ini", utf16));
        QCOMPARE(wide.ReadString("DB", "Base", ""), QString("Año"));
        wide.WriteString("DB", "Usuario", "ñ");
        const QString after = "[DB]\r\nBase=Año\r\nUsuario=ñ\r\n";
        // The rewritten file keeps its mark and stays UTF-16, with the new line added in the same
        // form.
        QCOMPARE(Bytes(wide.FileName()),
                 "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(after.utf16()), after.size() * 2));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
