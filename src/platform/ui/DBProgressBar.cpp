/*
 * Shows a numeric field on a 0 to 100 bar, rounded and clamped (150.4 shows 100). A null field, no
 * field or no record shows 0.
 */
#include "platform/ui/DBProgressBar.h"

#include "platform/db/Field.h"

namespace ui {

DBProgressBar::DBProgressBar(QWidget* parent) : QProgressBar(parent), FLink([this] { DataChanged(); })
{
    setRange(0, 100);
    DataChanged();
}

void DBProgressBar::DataChanged()
{
    db::Field* f = FLink.Field();
    const double v = f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() ? f->AsFloat() : 0.0;
    setValue(qBound(minimum(), int(qRound(v)), maximum()));
}

}  // namespace ui
