#pragma once
// Parameters of a statement: ":name" in the text, matched without regard to letter case; a parameter never set
// binds NULL.
#include "platform/db/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class Param {
public:
    explicit Param(const QString& name) : FName(name) {}
    const QString& Name() const { return FName; }

    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& v)
    {
        FValue = v;
        FBound = true;
    }
    bool IsNull() const { return FValue.isNull(); }
    void Clear()
    {
        FValue = QVariant();
        FBound = true;
    }
    bool Bound() const { return FBound; }
    // Type of the value when it is null (and of text given to a typed parameter); Unknown lets the value decide.
    FieldType DataType() const { return FDataType; }
    void SetDataType(FieldType t) { FDataType = t; }

    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    double AsFloat() const { return FValue.toDouble(); }
    void SetAsFloat(double v) { SetValue(v); }
    rtl::Currency AsCurrency() const { return rtl::Currency::FromVariant(FValue); }
    void SetAsCurrency(rtl::Currency v) { SetValue(QVariant::fromValue(v)); }
    QString AsString() const;
    void SetAsString(const QString& v) { SetValue(v); }
    bool AsBoolean() const { return FValue.toBool(); }
    void SetAsBoolean(bool v) { SetValue(v); }
    rtl::TDateTime AsDateTime() const;
    void SetAsDateTime(rtl::TDateTime v) { SetValue(v.ToQDateTime()); }
    void SetAsQDateTime(const QDateTime& v) { SetValue(v); }

private:
    QString FName;
    QVariant FValue;
    FieldType FDataType = FieldType::Unknown;
    bool FBound = false;
};

class Params {
public:
    int Count() const { return int(FItems.size()); }
    Param& operator[](int i) { return *FItems.at(size_t(i)); }
    const Param& operator[](int i) const { return *FItems.at(size_t(i)); }
    Param* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parameter 'name' not found".
    Param& ParamByName(const QString& name) const;
    QStringList Names() const;
    // Makes the list the given names (case-insensitive); values of names kept from before stay.
    void Rebuild(const QStringList& names);
    // Copies values of same-named parameters.
    void AssignValues(const Params& other);

private:
    std::vector<std::unique_ptr<Param>> FItems;
};

}  // namespace db
