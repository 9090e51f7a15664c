/*
 * Keeps an INI file as a list of text lines, loaded from disk afresh by every call. Classify
 * parses one line at a time, and Document finds section ranges and key lines. Each write loads
 * strictly, edits the lines in place and saves them through a temporary file. Lines it does not
 * touch, comments and blanks included, go back in the encoding and line ending detected when
 * reading, as far as the new text allows. Nothing is cached between calls, so separate IniFile
 * objects or programs see each other's changes only through the file.
 */
#include "platform/rtl/IniFile.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace rtl {

namespace {

// Only spaces and tabs are trimmed, so any other control character stays part of a name or value.
QString TrimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
    return s.mid(b, e - b).toString();
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Line {
    // Other covers blank lines, comments, a "[" without "]" and text without "=".
    enum Kind { Other, Header, Key } kind = Other;
    QString name;   // section or key, trimmed
    QString value;  // trimmed
};

Line Classify(const QString& raw)
{
    Line l;
    const QString t = TrimBlanks(raw);
    // A comment, even one holding "=" or "[", is never a key or a header.
    if (t.startsWith(u';')) return l;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        // indexOf gives -1 when "]" is missing, so such a line stays Other; text after "]" is
        // ignored, so "[a] x" is section "a".
        if (close > 0) {
            l.kind = Line::Header;
            l.name = TrimBlanks(QStringView(t).mid(1, close - 1));
        }
        return l;
    }
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = t.indexOf(u'=');
    if (eq >= 0) {
        l.kind = Line::Key;
        l.name = TrimBlanks(QStringView(t).left(eq));
        l.value = TrimBlanks(QStringView(t).mid(eq + 1));
    }
    return l;
}

// The file as lines, with what it takes to write it back the same way.
struct Document {
    QStringList lines;
    // A new file gets CR LF and a line end after its last line.
    QString eol = QStringLiteral("\r\n");
    bool finalEol = true;
    bool bom = false;
    bool latin1 = false;
    bool utf16 = false;  // little-endian with its byte-order mark, as some Windows tools write
    bool exists = false;

    // Where section `name` (first occurrence) starts and ends: [header, end).
    std::optional<std::pair<int, int>> Find(const QString& name) const
    {
        // Only the first header matching in any case counts; later headers of that name are
        // reached only once earlier ones are removed, as EraseSection does.
        for (int i = 0; i < lines.size(); ++i) {
            Line l = Classify(lines[i]);
            if (l.kind == Line::Header && Same(l.name, name)) {
                // The range runs to the next header of any name or to the end, so blanks and
                // comments before the next header belong to it.
                int end = i + 1;
                while (end < lines.size() && Classify(lines[end]).kind != Line::Header) ++end;
                return std::make_pair(i, end);
            }
        }
        return std::nullopt;
    }

    int FindKey(const QString& section, const QString& key) const
    {
        auto range = Find(section);
        if (!range) return -1;
        for (int i = range->first + 1; i < range->second; ++i) {
            Line l = Classify(lines[i]);
            // The first matching key wins; a repeated key below it is hidden from reads.
            if (l.kind == Line::Key && Same(l.name, key)) return i;
        }
        return -1;
    }
};

// Reads the file; `strict` turns a file that exists but can't be read into an error (before a write,
// so that nothing is lost), otherwise it reads as empty.
Document Load(const QString& path, bool strict)
{
    Document doc;
    QFile f(path);
    // A missing file gives an empty document with the defaults, even when strict.
    if (!f.exists()) return doc;
    if (!f.open(QIODevice::ReadOnly)) {
        if (strict) throw EInOutError(QStringLiteral("Unable to read %1: %2").arg(path, f.errorString()));
        return doc;
    }
    QByteArray bytes = f.readAll();
    doc.exists = true;
    QString text;
    // UTF-16 LE is recognised only by its mark; the mark is dropped from the text and Save writes
    // it again.
    if (bytes.startsWith("\xFF\xFE")) {
        doc.utf16 = true;
        text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            doc.bom = true;
            bytes.remove(0, 3);
        }
        // A stateless decoder reports any invalid byte, and then the whole file is read as
        // Latin-1, which accepts every byte.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            text = QString::fromLatin1(bytes);
            doc.latin1 = true;
        }
    }
    // CR LF anywhere wins over LF; text without any break keeps the CR LF default.
    if (text.contains(QLatin1String("\r\n")))
        doc.eol = QStringLiteral("\r\n");
    else if (text.contains(u'\n'))
        doc.eol = QStringLiteral("\n");
    // Splitting empty text would give one empty line, so an empty file keeps no lines.
    if (text.isEmpty()) return doc;
    // Splitting on LF and then chopping CR handles both endings: "a\r\nb\r\n" gives "a", "b", "",
    // and the trailing "" is removed with finalEol true.
    doc.lines = text.split(u'\n');
    for (QString& l : doc.lines)
        if (l.endsWith(u'\r')) l.chop(1);
    // A last line without a break sets finalEol false, so Save writes nothing after it.
    doc.finalEol = doc.lines.last().isEmpty();
    if (doc.finalEol) doc.lines.removeLast();
    return doc;
}

void Write(const QString& path, const QByteArray& bytes);

void Save(const QString& path, const Document& doc)
{
    QString text = doc.lines.join(doc.eol);
    // With no lines the file is written empty, without a line end.
    if (doc.finalEol && !doc.lines.isEmpty()) text += doc.eol;
    QByteArray bytes;
    if (doc.utf16) {
        bytes = "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
        return Write(path, bytes);
    }
    // Latin-1 is kept only while every character fits in one byte; otherwise the whole file
    // becomes UTF-8, and a mark it had is written only then.
    bool latin1 = doc.latin1;
    if (latin1)
        for (QChar c : text)
            if (c.unicode() > 0xFF) {
                latin1 = false;
                break;
            }
    if (doc.bom && !latin1) bytes = "\xEF\xBB\xBF";
    bytes += latin1 ? text.toLatin1() : text.toUtf8();
    Write(path, bytes);
}

// Through a temporary file renamed over the old one: a failed write leaves the file as it was.
void Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // A failed open, a short write or a failed commit raises, and the uncommitted temporary file
    // is discarded, so the old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(QStringLiteral("Unable to write to %1: %2").arg(path, f.errorString()));
}

bool HasBreak(const QString& s)
{
    // Either character would end the line early when the file is read back.
    return s.contains(u'\n') || s.contains(u'\r');
}

}  // namespace

IniFile::IniFile(const QString& fileName) : FFileName(fileName)
{
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    // Non-strict: an unreadable file reads like a missing one and gives `def`.
    const Document doc = Load(FFileName, false);
    const int i = doc.FindKey(TrimBlanks(section), TrimBlanks(key));
    // The value is parsed again from the stored line, with the blanks around it dropped.
    return i < 0 ? def : Classify(doc.lines[i]).value;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString s = TrimBlanks(section), k = TrimBlanks(key);
    // Each check keeps the written line reading back as the same key: "]" would end the header
    // early, "=" would move the split, and a leading "[" or ";" would make a header or a comment;
    // an empty key is refused too.
    if (HasBreak(s) || s.contains(u']') || HasBreak(k) || k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') ||
        k.startsWith(u';') || HasBreak(value))
        throw EInOutError(QStringLiteral("Unable to write to %1: section '%2', key '%3' or its value cannot be "
                                         "stored in one line")
                              .arg(FFileName, section, key));
    // Strict, so an existing file that cannot be read raises instead of being replaced by a file
    // holding only this key.
    Document doc = Load(FFileName, true);
    auto range = doc.Find(s);
    if (!range) {
        // A new section goes at the end of the file: its header, then the key.
        doc.lines << u'[' + s + u']' << k + u'=' + value;
    } else {
        int at = doc.FindKey(s, k);
        if (at >= 0) {
            // Keeps the stored key's letter case; the line is rewritten as name=value without
            // blanks.
            doc.lines[at] = Classify(doc.lines[at]).name + u'=' + value;
        } else {
            // After the section's last non-blank line, so that a blank line before the next header stays.
            int last = range->first;
            for (int i = range->first + 1; i < range->second; ++i)
                if (!TrimBlanks(doc.lines[i]).isEmpty()) last = i;
            // Header at 0, "a=1" at 1, blank at 2, next header at 3: last is 1, and the key is
            // inserted at 2, ahead of the blank.
            doc.lines.insert(last + 1, k + u'=' + value);
        }
    }
    Save(FFileName, doc);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    // A missing key reads as empty text, and per the header's rule that is not a number, so `def`
    // is returned.
    return StrToIntDef(ReadString(section, key, QString()), def);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, IntToStr(value));
}

qint64 IniFile::ReadInt64(const QString& section, const QString& key, qint64 def) const
{
    return StrToInt64Def(ReadString(section, key, QString()), def);
}

void IniFile::WriteInt64(const QString& section, const QString& key, qint64 value)
{
    WriteString(section, key, IntToStr(value));
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // `def` goes in as 1 or 0, so a missing or non-numeric value returns `def` itself.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    return StrToFloatDef(ReadString(section, key, QString()), def);
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

bool IniFile::SectionExists(const QString& section) const
{
    return Load(FFileName, false).Find(TrimBlanks(section)).has_value();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return Load(FFileName, false).FindKey(TrimBlanks(section), TrimBlanks(key)) >= 0;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    // Each line is cut at its first "=", which is where the key ends.
    for (const QString& line : ReadSectionValues(section)) keys << line.left(line.indexOf(u'='));
    return keys;
}

QStringList IniFile::ReadSections() const
{
    const Document doc = Load(FFileName, false);
    QStringList names;
    for (const QString& raw : doc.lines) {
        Line l = Classify(raw);
        // A repeated header is listed once, in the spelling met first.
        if (l.kind == Line::Header && !names.contains(l.name, Qt::CaseInsensitive)) names << l.name;
    }
    return names;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    const Document doc = Load(FFileName, false);
    QStringList values, seen;
    auto range = doc.Find(TrimBlanks(section));
    if (!range) return values;
    for (int i = range->first + 1; i < range->second; ++i) {
        Line l = Classify(doc.lines[i]);
        // Only the first line of a repeated key counts, the same line ReadString returns.
        if (l.kind != Line::Key || seen.contains(l.name, Qt::CaseInsensitive)) continue;
        seen << l.name;
        values << l.name + u'=' + l.value;
    }
    return values;
}

void IniFile::EraseSection(const QString& section)
{
    // A missing file has nothing to erase and is not created.
    if (!QFileInfo::exists(FFileName)) return;
    Document doc = Load(FFileName, true);
    bool changed = false;
    // Loops because Find reaches only the first header of a name; each pass removes one copy
    // together with its keys, comments and blanks.
    while (auto range = doc.Find(TrimBlanks(section))) {
        doc.lines.erase(doc.lines.begin() + range->first, doc.lines.begin() + range->second);
        changed = true;
    }
    // The file is not rewritten when nothing matched.
    if (changed) Save(FFileName, doc);
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    if (!QFileInfo::exists(FFileName)) return;
    Document doc = Load(FFileName, true);
    bool changed = false;
    // FindKey runs again after each removal, so every copy of the key in the first section of that
    // name goes.
    for (int at; (at = doc.FindKey(TrimBlanks(section), TrimBlanks(key))) >= 0;) {
        doc.lines.removeAt(at);
        changed = true;
    }
    if (changed) Save(FFileName, doc);
}

}  // namespace rtl
