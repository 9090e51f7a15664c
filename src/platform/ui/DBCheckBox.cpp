/*
 * Shows a Boolean field in a check box and writes the toggled value back through the data link.
 */
#include "platform/ui/DBCheckBox.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControlSupport.h"

namespace ui {

using detail::UserWrite;

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), FLink([this] { DataChanged(); })
{
    DataChanged();
}

void DBCheckBox::DataChanged()
{
    db::Field* f = FLink.Field();
    const QSignalBlocker block(this);
    // Unchecked with no field, no current record or a null value; the blocker keeps this display
    // update from emitting toggled signals.
    setChecked(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsBoolean());
}

void DBCheckBox::nextCheckState()
{
    if (FReadOnly || !FLink.CanModify()) return;
    const bool target = !isChecked();
    UserWrite(FLink, target, FOnChange, [this] { DataChanged(); });
    DataChanged();
}

}  // namespace ui
