#pragma once
// GUIDs as the module stores them: 38 characters, braces, upper-case hexadecimal digits.
#include <QString>
#include <QUuid>

namespace rtl {

QString NewGuidText();
QString GuidToString(const QUuid& guid);
// The 38-character braced form, hexadecimal digits in either case; false leaves `guid` unchanged.
bool TryStringToGUID(const QString& text, QUuid& guid);

}  // namespace rtl
