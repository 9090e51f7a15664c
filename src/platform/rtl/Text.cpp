/*
 * Helpers taking 1-based positions, turned into Qt's 0-based indexes, with out-of-range arguments
 * clamped instead of failing.
 */
#include "platform/rtl/Text.h"

namespace rtl {

QString UpperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

QString AnsiUpperCase(const QString& s)
{
    return s.toUpper();
}

QString AnsiLowerCase(const QString& s)
{
    return s.toLower();
}

QString Trim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= u' ') ++b;
    while (e > b && s[e - 1].unicode() <= u' ') --e;
    return s.mid(b, e - b);
}

int Pos(const QString& sub, const QString& s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > s.size()) return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0; "c" in "abcabc" from 4 searches from
    // index 3 and gives 6.
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString Copy(const QString& s, int index, int count)
{
    if (index < 1) index = 1;
    // An index below 1 becomes 1, so Copy("abc", 0, 2) gives "ab"; mid cuts a count running past
    // the end.
    if (count <= 0 || index > s.size()) return QString();
    return s.mid(index - 1, count);
}

void Delete(QString& s, int index, int count)
{
    if (index < 1 || index > s.size() || count <= 0) return;
    s.remove(index - 1, count);
}

QString StringOfChar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

QString DupeString(const QString& s, int count)
{
    return count > 0 ? s.repeated(count) : QString();
}

}  // namespace rtl
