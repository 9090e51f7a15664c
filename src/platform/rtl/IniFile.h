#pragma once
// An INI file that several programs share and edit by hand: sections and keys
// matched in any letter case, every read goes to the file at that moment, every write is saved at once.
// Values are taken verbatim (no quoting or escaping, backslashes kept); blanks around a value are dropped
// when it is read. Lines starting with ";" are comments. The file's line ends (CR LF or LF) are kept; a
// new file gets CR LF. UTF-8 (with or without a byte-order mark); a file that isn't valid UTF-8 is read
// and kept as Latin-1, one with a UTF-16 little-endian byte-order mark stays UTF-16. A missing file reads as empty; the
// first write creates it, in an existing folder. A failed write raises EInOutError and leaves the file as it was.
#include <QString>
#include <QStringList>

namespace rtl {

class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A text with a line break, or a key that could not be read back ("=", leading "[" or ";"), raises
    // EInOutError: one value must never turn into further lines of the file.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    qint64 ReadInt64(const QString& section, const QString& key, qint64 def) const;
    void WriteInt64(const QString& section, const QString& key, qint64 value);
    // Read as an integer (non-zero is true; "true" is not a number and gives the default); written "1"/"0".
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteBool(const QString& section, const QString& key, bool value);
    // Written with FloatToStr, read with the locale's decimal separator; bad text gives the default.
    double ReadFloat(const QString& section, const QString& key, double def) const;
    void WriteFloat(const QString& section, const QString& key, double value);

    // A section exists when its header is in the file, with or without keys.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;        // key names, in file order
    QStringList ReadSections() const;                             // section names, in file order
    QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

private:
    QString FFileName;
};

}  // namespace rtl
