/*
 * Writes GUIDs in braced upper-case form and reads that same form back, checking its layout before
 * Qt parses it.
 */
#include "platform/rtl/Guid.h"

#include <QRegularExpression>

namespace rtl {

QString GuidToString(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QString NewGuidText()
{
    return GuidToString(QUuid::createUuid());
}

bool TryStringToGUID(const QString& text, QUuid& guid)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    // Text without braces, or grouped differently, is refused here, and `guid` keeps its old
    // value.
    if (!form.match(text).hasMatch()) return false;
    guid = QUuid::fromString(text);
    return true;
}

}  // namespace rtl
