#pragma once
// Field objects of a dataset: typed access to the current row, labels, formats, flags, calculated and
// lookup fields.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

class Dataset;

// Column types of the schema and the field each becomes:
// bigint LargeInt, int Integer, smallint SmallInt, datetime DateTime (SQL time-stamp), money Currency,
// decimal(p,s) BCD, varchar(n) String of n, nvarchar(max) WideMemo, varchar(max) Memo,
// uniqueidentifier Guid (38 characters), bit Boolean, float Float; Unknown keeps what the driver gives.
enum class FieldType {
    Unknown,
    LargeInt,
    Integer,
    SmallInt,
    DateTime,
    Currency,
    BCD,
    String,
    WideMemo,
    Memo,
    Guid,
    Boolean,
    Float,
    Blob
};
enum class FieldKind { Data, Calculated, Lookup };

QString FieldTypeName(FieldType t);
// The field type for a declared column type ("varchar(50)" -> String, size 50; "money" -> Currency ...).
FieldType FieldTypeFromDeclared(const QString& declared, int* size = nullptr);
bool IsTextType(FieldType t);
// A double that is exactly the nearest double to a decimal of at most four places (what a money column
// gives back) as that amount; false for any other double.
bool TryCurrencyFromDouble(double d, rtl::Currency& out);
bool IsNumericType(FieldType t);

class Field {
public:
    using NotifyEvent = std::function<void(Field&)>;
    // text: the text to show (starts as the formatted value); displayText: true for display, false for editing.
    using GetTextEvent = std::function<void(Field& sender, QString& text, bool displayText)>;

    Field(Dataset* owner, const QString& name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& FieldName() const { return FName; }
    FieldType DataType() const { return FType; }
    FieldKind Kind() const { return FKind; }
    bool IsCalculated() const { return FKind == FieldKind::Calculated; }
    bool IsLookup() const { return FKind == FieldKind::Lookup; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    int Index() const { return FIndex; }
    Dataset* DataSet() const { return FDataSet; }

    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FName : FDisplayLabel; }
    void SetDisplayLabel(const QString& v) { FDisplayLabel = v; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& v) { FEditFormat = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    // Values of the current row (the edit buffer while editing). Assigning raises EDatabaseError unless the
    // dataset is in edit or insert state (calculated fields: while the dataset calculates).
    QVariant Value() const;
    void SetValue(const QVariant& v);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant& v) { SetValue(v); }
    // The value the row had when it was read or last posted.
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(v); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(v); }
    rtl::Currency AsCurrency() const;
    void SetAsCurrency(rtl::Currency v) { SetValue(QVariant::fromValue(v)); }
    QString AsString() const;
    void SetAsString(const QString& v);
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(v); }
    rtl::TDateTime AsDateTime() const;
    void SetAsDateTime(rtl::TDateTime v) { SetValue(v.ToQDateTime()); }
    QDateTime AsQDateTime() const;
    void SetAsQDateTime(const QDateTime& v) { SetValue(v); }

    // Text for display (DisplayFormat, OnGetText) and for editing (EditFormat, else DisplayFormat).
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString& v) { SetAsString(v); }

    const NotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(NotifyEvent h) { FOnChange = std::move(h); }
    const GetTextEvent& OnGetText() const { return FOnGetText; }
    void SetOnGetText(GetTextEvent h) { FOnGetText = std::move(h); }

    // Lookup fields: KeyFields of this dataset ("a;b") find the row of LookupDataSet whose LookupKeyFields
    // hold the same values; the field shows that row's LookupResultField.
    Dataset* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(Dataset* d) { FLookupDataSet = d; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& v) { FLookupKeyFields = v; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& v) { FLookupResultField = v; }
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& v) { FKeyFields = v; }

    // The value converted to this field's type (null stays null); raises rtl::EConvertError when it does not convert.
    QVariant Convert(const QVariant& v) const;
    // Convert for a value read from the database: a money value beyond the type's range reads as its end.
    QVariant ConvertStored(const QVariant& v) const;

private:
    friend class Dataset;
    // The value of the current row: the dataset's own where it holds it as it is (no copy), else Value() in hold.
    const QVariant& CurrentValue(std::optional<QVariant>& hold) const;
    QString FormatValue(const QVariant& v, bool display) const;
    QString DefaultDateTimeFormat() const;

    Dataset* FDataSet;
    QString FName;
    FieldType FType;
    int FSize;
    FieldKind FKind;
    int FIndex = -1;
    bool FDeclared = false;
    QString FDisplayLabel, FDisplayFormat, FEditFormat;
    bool FVisible = true, FRequired = false, FReadOnly = false;
    NotifyEvent FOnChange;
    GetTextEvent FOnGetText;
    Dataset* FLookupDataSet = nullptr;
    QString FLookupKeyFields, FLookupResultField, FKeyFields;
};

// Equality of two field values as locate, ranges and filters compare them: numbers by value, text exactly
// (case-sensitive), nulls equal only to nulls.
bool ValuesEqual(const QVariant& a, const QVariant& b);

}  // namespace db
