/*
 * Helpers that turn a column's settings and its field's type into choices the grid acts on. These
 * are the text a lookup cell shows, the editor a cell opens when the column names none, and
 * whether a field holds money.
 */
#include "platform/ui/GridColumn.h"

#include "platform/db/Field.h"

#include <QStringList>

namespace ui {

QString GridColumn::ListDisplayField() const
{
    const QStringList names = ListFields.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty()) return {};
    // The index is clamped into the list, so with ListFields "a; b" an index of 5 gives "b" and -1
    // gives "a"; empty parts are dropped before counting.
    return names.value(qBound(0, ListFieldIndex, int(names.size()) - 1)).trimmed();
}

bool IsMoneyField(const db::Field* f)
{
    return f && (f->DataType() == db::FieldType::Currency || f->DataType() == db::FieldType::BCD);
}

ColumnEditor EffectiveEditor(const GridColumn& c, const db::Field* f)
{
    if (c.Editor != ColumnEditor::Default) return c.Editor;
    if (!f) return ColumnEditor::Text;
    switch (f->DataType()) {
    case db::FieldType::Boolean: return ColumnEditor::Check;
    case db::FieldType::Currency: return ColumnEditor::Currency;
    case db::FieldType::DateTime: return ColumnEditor::Date;
    case db::FieldType::Memo:
    case db::FieldType::WideMemo: return ColumnEditor::Memo;
    default: return ColumnEditor::Text;
    }
}

}  // namespace ui
