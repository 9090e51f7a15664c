/*
 * Reads and sets a parameter's value through typed accessors, and looks up the parameter list by
 * name without regard to letter case. Currency values are read through their own type: as whole
 * units for integers and as their own text for strings. Rebuild keeps the Param objects of names
 * that stay, so values set before a change of SQL survive. AssignValues copies values and data
 * types between two lists matched by name.
 */
#include "platform/db/Params.h"

#include "platform/db/Errors.h"

namespace db {

int Param::AsInteger() const
{
    return int(AsLargeInt());
}

qint64 Param::AsLargeInt() const
{
    if (FValue.metaType() == QMetaType::fromType<rtl::Currency>())
        return FValue.value<rtl::Currency>().Raw() / rtl::Currency::Scale;
    return FValue.toLongLong();
}

QString Param::AsString() const
{
    if (FValue.metaType() == QMetaType::fromType<rtl::Currency>()) return FValue.value<rtl::Currency>().ToString();
    return FValue.toString();
}

rtl::TDateTime Param::AsDateTime() const
{
    // A null value gives a default TDateTime instead of converting an empty QDateTime.
    return FValue.isNull() ? rtl::TDateTime() : rtl::TDateTime::FromQDateTime(FValue.toDateTime());
}

Param* Params::FindParam(const QString& name) const
{
    for (const auto& p : FItems)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

Param& Params::ParamByName(const QString& name) const
{
    if (Param* p = FindParam(name)) return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList Params::Names() const
{
    QStringList n;
    for (const auto& p : FItems) n << p->Name();
    return n;
}

void Params::Rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<Param>> items;
    for (const QString& n : names) {
        std::unique_ptr<Param> keep;
        for (auto& old : FItems)
            if (old && old->Name().compare(n, Qt::CaseInsensitive) == 0) {
                keep = std::move(old);
                break;
            }
        items.push_back(keep ? std::move(keep) : std::make_unique<Param>(n));
    }
    FItems = std::move(items);
}

void Params::AssignValues(const Params& other)
{
    for (const auto& p : other.FItems)
        if (Param* mine = FindParam(p->Name())) {
            // Only a parameter that was set or cleared passes its value on. The data type is
            // copied either way, so an unset one keeps its own value but takes the other's type.
            if (p->Bound()) mine->SetValue(p->Value());
            mine->SetDataType(p->DataType());
        }
}

}  // namespace db
