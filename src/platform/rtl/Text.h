#pragma once
// Text helpers. Positions count from 1 and 0 means "not found", so that callers keep one convention.
#include <QChar>
#include <QString>

namespace rtl {

// Plain case conversion: only the letters a to z (A to Z) change; "é" stays as it is.
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// Case conversion of every letter ("é" to "É").
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);

// Drops blanks and control characters (everything up to the space) from both ends.
QString Trim(const QString& s);

// Position of the first `sub` in `s` from position `offset` on; 0 when absent or `sub` is empty.
int Pos(const QString& sub, const QString& s, int offset = 1);
// `count` characters from position `index`; out-of-range parts are cut, never an error.
QString Copy(const QString& s, int index, int count);
// Removes `count` characters from position `index`; out-of-range parts are ignored.
void Delete(QString& s, int index, int count);

QString StringOfChar(QChar c, int count);         // empty for 0 or less
QString DupeString(const QString& s, int count);  // empty for 0 or less

}  // namespace rtl
