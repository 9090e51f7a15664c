/*
 * Keeps a plain-text editor and one field in step. DataChanged loads the field's text (empty
 * without a field or a current record) and the read-only state, and Edited sends the user's text
 * back through UserWrite. FUpdating marks text set by code, so the resulting textChanged is not
 * written back.
 */
#include "platform/ui/DBMemo.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControlSupport.h"

namespace ui {

using detail::UserWrite;

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), FLink([this] { DataChanged(); })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
    DataChanged();
}

void DBMemo::setText(const QString& t)
{
    // Equal text is skipped, so no textChanged fires.
    if (toPlainText() == t) return;
    FUpdating = true;
    setPlainText(t);
    FUpdating = false;
}

void DBMemo::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

void DBMemo::DataChanged()
{
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || !FLink.CanModify());
    setText(f && FLink.DataSet()->RecNo() > 0 ? f->AsString() : QString());
}

void DBMemo::Edited()
{
    if (FUpdating) return;
    const QString t = toPlainText();
    if (db::Field* f = FLink.Field(); f && FLink.DataSet()->RecNo() > 0 && f->AsString() == t) return;
    // An empty text is written as null.
    UserWrite(FLink, t.isEmpty() ? QVariant() : QVariant(t), FOnChange, [this] { DataChanged(); });
}

}  // namespace ui
