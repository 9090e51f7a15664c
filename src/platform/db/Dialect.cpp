/*
 * Adapts T-SQL texts for SQLite and reads parameter names and the source table out of them. Split
 * cuts a text into code segments and into string, bracketed, double-quoted and comment segments,
 * each kept verbatim. Rewrite, ScanParams and SelectTable then work only on what lies in code
 * segments. Text inside a literal or comment is therefore never rewritten, never taken for a
 * parameter and never read as a key word.
 */
#include "platform/db/Dialect.h"

#include <QRegularExpression>
#include <vector>

namespace db {

namespace {

// The kinds Split tells apart; Rewrite changes only Code text and Bracket names, and ScanParams
// looks for parameters only in Code.
enum class SegKind { Code, String, Bracket, Quoted, Comment };

struct Segment {
    SegKind Kind;
    QString Text;  // as written, delimiters included
};

// Splits a statement into code and the parts that must never be rewritten.
std::vector<Segment> Split(const QString& sql)
{
    std::vector<Segment> out;
    // the code since the last literal, copied in one piece when it ends
    qsizetype codeStart = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto flushCode = [&] {
        if (i > codeStart) out.push_back({SegKind::Code, sql.mid(codeStart, i - codeStart)});
    };
    while (i < n) {
        const QChar c = sql[i];
        // Scans to the closing delimiter, where a doubled delimiter counts as an escaped
        // character: "'it''s'" is one string. An unterminated literal runs to the end of the text.
        auto scanDelimited = [&](QChar close, SegKind kind) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            flushCode();
            out.push_back({kind, sql.mid(i, j - i)});
            i = codeStart = j;
        };
        if (c == u'\'') {
            scanDelimited(u'\'', SegKind::String);
            continue;
        }
        if (c == u'[') {
            scanDelimited(u']', SegKind::Bracket);
            continue;
        }
        if (c == u'"') {
            scanDelimited(u'"', SegKind::Quoted);
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment stops before its newline, which stays in the following code.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            flushCode();
            out.push_back({SegKind::Comment, sql.mid(i, j - i)});
            i = codeStart = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // An unclosed block comment takes the rest of the text.
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            flushCode();
            out.push_back({SegKind::Comment, sql.mid(i, j - i)});
            i = codeStart = j;
            continue;
        }
        ++i;
    }
    flushCode();
    return out;
}

// Strips the brackets and undoes the doubling: "[a]]b]" gives "a]b". An unclosed bracket loses
// only its opening one.
QString BracketInner(const QString& seg)
{
    QString inner = seg.mid(1, seg.endsWith(u']') ? seg.size() - 2 : seg.size() - 1);
    inner.replace(QStringLiteral("]]"), QStringLiteral("]"));
    return inner;
}

QString QuotedInner(const QString& seg)
{
    QString inner = seg.mid(1, seg.endsWith(u'"') ? seg.size() - 2 : seg.size() - 1);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

bool IsIdentChar(QChar c)
{
    // The characters of a T-SQL name, so names such as @x or #t count as one word.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// A word character and a blank as the rewrites' expressions know them (letters, digits and the underscore;
// separators and the ASCII controls that are blanks).
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
bool IsBlank(QChar c)
{
    return (c >= u'\t' && c <= u'\r') || c.category() == QChar::Separator_Space ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

// Takes out every "with (nolock)" hint of a piece of code, in any case and spacing. Written out rather than
// as an expression: the module's reads are full of the hint, and compiling an expression costs a process's
// first statements more than all their scans.
void RemoveNolock(QString& t)
{
    const QLatin1String with("with");
    const QLatin1String nolock("nolock");
    qsizetype from = 0;
    // Each 'with' not preceded by a word character is checked for blanks, '(', 'nolock' and ')' in
    // turn; a failed match moves the search on by one character.
    for (qsizetype k; (k = t.indexOf(with, from, Qt::CaseInsensitive)) >= 0;) {
        from = k + 1;
        if (k > 0 && IsWordChar(t[k - 1])) continue;
        qsizetype j = k + with.size();
        auto skipBlanks = [&] {
            while (j < t.size() && IsBlank(t[j])) ++j;
        };
        skipBlanks();
        if (j >= t.size() || t[j] != u'(') continue;
        ++j;
        skipBlanks();
        if (QStringView(t).mid(j, nolock.size()).compare(nolock, Qt::CaseInsensitive) != 0) continue;
        j += nolock.size();
        skipBlanks();
        if (j >= t.size() || t[j] != u')') continue;
        // The hint is cut from 'with' to ')' and the scan resumes at the same place, so 'from t
        // with ( NOLOCK ) where' becomes 'from t  where'.
        t.remove(k, j + 1 - k);
        from = k;
    }
}

}  // namespace

QString Dialect::QuoteIdentifier(DialectKind kind, const QString& name)
{
    if (kind == DialectKind::MSSQL) {
        QString s = name;
        s.replace(u']', QStringLiteral("]]"));
        return u'[' + s + u']';
    }
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString Dialect::Rewrite(DialectKind kind, const QString& sql)
{
    if (kind == DialectKind::MSSQL) return sql;

    static const QRegularExpression dbo(QStringLiteral("\\bdbo\\s*\\.\\s*"), QRegularExpression::CaseInsensitiveOption);
    // Matches 'select top 10', 'select distinct top (10)' and the like, with the number ending at
    // a blank, '*' or the end. Group 1 keeps the select words; groups 2 and 3 hold the number in
    // or out of parentheses.
    static const QRegularExpression top(
        QStringLiteral("\\b(select(?:\\s+distinct)?)\\s+top\\s*(?:\\(\\s*(\\d+)\\s*\\)|(\\d+))(?=\\s|\\*|$)"),
        QRegularExpression::CaseInsensitiveOption);

    std::vector<Segment> segs = Split(sql);
    QString limit;
    QString out;
    for (size_t k = 0; k < segs.size(); ++k) {
        Segment& s = segs[k];
        switch (s.Kind) {
        case SegKind::Code: {
            // Each expression needs its key word in the text: most statements hold none of them, and an
            // expression not run is never compiled.
            QString t = s.Text;
            RemoveNolock(t);
            if (t.contains(QLatin1String("dbo"), Qt::CaseInsensitive)) t.replace(dbo, QString());
            // Only the first 'top' of the statement becomes the limit; once one is taken, later
            // ones stay as written.
            if (limit.isEmpty() && t.contains(QLatin1String("top"), Qt::CaseInsensitive)) {
                QRegularExpressionMatch m = top.match(t);
                if (m.hasMatch()) {
                    limit = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
                    // The whole match is replaced by the select words, so 'select top 5 *' becomes
                    // 'select *'.
                    t.replace(m.capturedStart(), m.capturedLength(), m.captured(1));
                }
            }
            out += t;
            break;
        }
        case SegKind::Bracket: {
            const QString inner = BracketInner(s.Text);
            // [dbo].[Table]: the schema goes with its dot
            if (inner.compare(QStringLiteral("dbo"), Qt::CaseInsensitive) == 0 && k + 1 < segs.size() &&
                segs[k + 1].Kind == SegKind::Code && segs[k + 1].Text.trimmed().startsWith(u'.')) {
                // The bracket itself is dropped, and the next segment loses the dot and the blanks
                // after it, so '[dbo].[T]' comes out as '"T"'.
                QString& next = segs[k + 1].Text;
                next = next.mid(next.indexOf(u'.') + 1);
                while (!next.isEmpty() && next[0].isSpace()) next.remove(0, 1);
                break;
            }
            // Any other bracketed name becomes a double-quoted one, with its quotes doubled.
            out += QuoteIdentifier(DialectKind::SQLite, inner);
            break;
        }
        // Strings, double-quoted names and comments pass through untouched.
        default: out += s.Text; break;
        }
    }
    if (!limit.isEmpty()) {
        // the limit closes the statement: before a trailing semicolon and blanks
        qsizetype end = out.size();
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == u';')) --end;
        // For example, 'select top 5 * from t;' ends as 'select * from t limit 5;'.
        const QString tail = out.mid(end);
        out = out.left(end) + QStringLiteral(" limit ") + limit + tail;
    }
    return out;
}

namespace {

// The parameters' names in order of use, and, when `out` is given, the text with each of them as `?`.
void ScanParams(const QString& sql, QStringList& names, QString* out)
{
    names.clear();
    if (out) {
        out->clear();
        out->reserve(sql.size());
    }
    for (const Segment& s : Split(sql)) {
        if (s.Kind != SegKind::Code) {
            if (out) *out += s.Text;
            continue;
        }
        const QString& t = s.Text;
        const qsizetype n = t.size();
        qsizetype copied = 0;  // the text before it is in `out`
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = t[i];
            // A parameter is a colon before a letter or underscore that follows neither a colon
            // nor a name character, so '::int' casts and 'a:b' are left alone. For example, 'id =
            // :id' gives the name id and the text 'id = ?'.
            if (c == u':' && i + 1 < n && (t[i + 1].isLetter() || t[i + 1] == u'_') &&
                (i == 0 || (t[i - 1] != u':' && !IsIdentChar(t[i - 1])))) {
                qsizetype j = i + 1;
                while (j < n && (t[j].isLetterOrNumber() || t[j] == u'_')) ++j;
                names << t.mid(i + 1, j - i - 1);
                if (out) {
                    *out += QStringView(t).mid(copied, i - copied);
                    *out += u'?';
                }
                // The text up to the end of the name counts as handled, and the loop resumes after
                // the name.
                copied = j;
                i = j - 1;
            }
        }
        if (out) *out += QStringView(t).mid(copied);
    }
}

}  // namespace

QString Dialect::ExtractParams(const QString& sql, QStringList& names)
{
    QString out;
    ScanParams(sql, names, &out);
    return out;
}

QStringList Dialect::ParamNames(const QString& sql)
{
    // Duplicates are dropped by a case-insensitive comparison with every name kept so far, and the
    // first spelling is kept: ':Id, :id' gives Id only.
    QStringList all;
    ScanParams(sql, all, nullptr);
    QStringList distinct;
    for (const QString& n : all) {
        bool seen = false;
        for (const QString& d : distinct)
            if (d.compare(n, Qt::CaseInsensitive) == 0) {
                seen = true;
                break;
            }
        if (!seen) distinct << n;
    }
    return distinct;
}

QString Dialect::SelectTable(const QString& sql)
{
    // Flatten: code words plus identifiers as single tokens; literals and comments dropped.
    struct Tok {
        QString Text;
        bool Ident;
    };
    std::vector<Tok> toks;
    // Parenthesis depth of each token. An opening parenthesis is recorded inside its own level and
    // a closing one before leaving it, so both count as nested.
    int depth = 0;
    std::vector<int> depths;
    for (const Segment& s : Split(sql)) {
        if (s.Kind == SegKind::Bracket) {
            // Bracketed and quoted names are marked as identifiers, so '[from]' is never taken for
            // the key word; strings become a placeholder token.
            toks.push_back({BracketInner(s.Text), true});
            depths.push_back(depth);
            continue;
        }
        if (s.Kind == SegKind::Quoted) {
            toks.push_back({QuotedInner(s.Text), true});
            depths.push_back(depth);
            continue;
        }
        if (s.Kind == SegKind::String) {
            toks.push_back({QStringLiteral("''"), false});
            depths.push_back(depth);
            continue;
        }
        if (s.Kind == SegKind::Comment) continue;
        const QString& t = s.Text;
        for (qsizetype i = 0; i < t.size();) {
            const QChar c = t[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (IsIdentChar(c)) {
                qsizetype j = i;
                while (j < t.size() && IsIdentChar(t[j])) ++j;
                toks.push_back({t.mid(i, j - i), false});
                depths.push_back(depth);
                i = j;
                continue;
            }
            if (c == u'(') ++depth;
            toks.push_back({QString(c), false});
            depths.push_back(depth);
            if (c == u')') --depth;
            ++i;
        }
    }
    auto isWord = [&](size_t k, const char* w) {
        return k < toks.size() && !toks[k].Ident && toks[k].Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    // Finds the first 'from' outside parentheses, which skips the from of any subquery in the
    // select list. No 'from', or nothing after it, gives an empty name.
    size_t from = toks.size();
    for (size_t k = 0; k < toks.size(); ++k)
        if (depths[k] == 0 && isWord(k, "from")) {
            from = k;
            break;
        }
    if (from + 1 >= toks.size()) return {};
    size_t k = from + 1;
    // A derived table in parentheses names no table.
    if (toks[k].Text == QStringLiteral("(")) return {};
    QString name = toks[k].Text;
    // schema prefix
    if (k + 2 < toks.size() && toks[k + 1].Text == QStringLiteral(".")) {
        name = toks[k + 2].Text;
        k += 2;
    }
    ++k;
    // after the table: optional alias and hint, then the end of the from clause
    for (; k < toks.size(); ++k) {
        // Nested tokens are skipped. A top-level comma or join means a second table and gives an
        // empty result, while the first clause key word ends the check: 'select * from
        // dbo.[Orders] o where ...' gives Orders.
        if (depths[k] > 0) continue;
        const QString& t = toks[k].Text;
        if (!toks[k].Ident && (t == QStringLiteral(",") || isWord(k, "join"))) return {};
        if (isWord(k, "where") || isWord(k, "order") || isWord(k, "group") || isWord(k, "having") ||
            isWord(k, "union") || isWord(k, "limit"))
            break;
    }
    return name;
}

}  // namespace db
