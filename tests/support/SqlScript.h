#pragma once
// Reading the project's SQL scripts (db/*.sql): split into statements and run them on a connection.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace sqlscript {

// SQLite scripts end each statement with ";"; SQL Server scripts also separate batches by lines "GO".
enum class Separators { Semicolons, SemicolonsAndGo };

inline QString ReadText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The statements of a script in order, without comments; quoted text and [identifiers] are kept whole.
inline QStringList SplitStatements(const QString& script, Separators separators)
{
    QStringList out;
    QString cur;
    const qsizetype n = script.size();
    qsizetype i = 0;
    bool lineStart = true;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty()) out << s;
        cur.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (lineStart && separators == Separators::SemicolonsAndGo) {
            qsizetype eol = script.indexOf(QLatin1Char('\n'), i);
            if (eol < 0) eol = n;
            if (script.mid(i, eol - i).trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
                flush();
                i = eol + 1;
                continue;
            }
        }
        lineStart = false;
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            cur += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            cur += c;
            ++i;
            while (i < n) {
                cur += script.at(i);
                if (script.at(i) == close) {
                    if (i + 1 < n && script.at(i + 1) == close) {  // doubled: an escaped quote
                        cur += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            flush();
            ++i;
            continue;
        }
        cur += c;
        lineStart = c == QLatin1Char('\n');
        ++i;
    }
    flush();
    return out;
}

// Runs every statement of an SQLite script; returns the first failure as text, empty when all ran.
inline QString RunScript(QSqlDatabase& db, const QString& path)
{
    const QString text = ReadText(path);
    if (text.isEmpty()) return QStringLiteral("cannot read %1").arg(path);
    const QStringList statements = SplitStatements(text, Separators::Semicolons);
    // one transaction: a file database would otherwise sync after every statement
    const bool inTransaction = db.transaction();
    for (qsizetype k = 0; k < statements.size(); ++k) {
        QSqlQuery q(db);
        if (!q.exec(statements.at(k))) {
            const QString error = QStringLiteral("%1, statement %2: %3\n%4")
                                      .arg(path)
                                      .arg(k + 1)
                                      .arg(q.lastError().text(), statements.at(k).left(300));
            q.finish();
            if (inTransaction) db.rollback();
            return error;
        }
    }
    if (inTransaction && !db.commit()) return QStringLiteral("%1: commit failed: %2").arg(path, db.lastError().text());
    return {};
}

}  // namespace sqlscript
