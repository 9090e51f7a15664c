/*
 * Binds a whole-number spin box to a field. DataChanged loads the field (0 when null or without a
 * record) under FUpdating, and Edited writes the user's value back through UserWrite.
 */
#include "platform/ui/DBSpinEdit.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControlSupport.h"

namespace ui {

using detail::UserWrite;

DBSpinEdit::DBSpinEdit(QWidget* parent) : QDoubleSpinBox(parent), FLink([this] { DataChanged(); })
{
    setDecimals(0);
    setRange(-1e12, 1e12);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) { Edited(v); });
    DataChanged();
}

void DBSpinEdit::DataChanged()
{
    FUpdating = true;
    db::Field* f = FLink.Field();
    setReadOnly(!FLink.CanModify());
    setValue(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() ? f->AsFloat() : 0.0);
    FUpdating = false;
}

void DBSpinEdit::Edited(double v)
{
    if (FUpdating) return;
    db::Field* f = FLink.Field();
    // A value equal to the stored one writes nothing.
    if (f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsFloat() == v) return;
    QVariant value = v;
    // Integer fields get a rounded 64-bit integer, so 2.6 is written as 3; other fields keep the
    // double.
    if (f && (f->DataType() == db::FieldType::Integer || f->DataType() == db::FieldType::SmallInt ||
              f->DataType() == db::FieldType::LargeInt))
        value = qint64(qRound64(v));
    UserWrite(FLink, value, FOnChange, [this] { DataChanged(); });
}

}  // namespace ui
