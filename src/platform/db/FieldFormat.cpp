// The one place where field values become text through format patterns.
#include "platform/db/Field.h"
#include "platform/rtl/Format.h"

namespace db {

QString Field::FormatValue(const QVariant& v, bool display) const
{
    if (v.isNull() || !v.isValid()) return QString();
    // numbers: the edit text uses EditFormat, else DisplayFormat; dates format only for display
    const QString pattern = !display && !FEditFormat.isEmpty() ? FEditFormat : FDisplayFormat;
    switch (FType) {
    case FieldType::Currency:
    case FieldType::BCD:
        if (!pattern.isEmpty()) return rtl::FormatCurr(pattern, rtl::Currency::FromVariant(v));
        return AsString();
    case FieldType::Float:
    case FieldType::LargeInt:
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (!pattern.isEmpty()) return rtl::FormatFloat(pattern, v.toDouble());
        return AsString();
    case FieldType::DateTime: {
        QString p = display ? FDisplayFormat : QString();
        if (display && p.isEmpty()) p = DefaultDateTimeFormat();
        return rtl::FormatDateTime(p, v.toDateTime());
    }
    default: return AsString();
    }
}

}  // namespace db
