/*
 * Keeps a line edit in step with a field through its data link: DataChanged fills the text and the
 * length limit, each user edit is written at once, and without the focus a text wider than the box
 * is drawn cut with an ellipsis and shown whole in the tool tip.
 */
#include "platform/ui/DBEdit.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControlSupport.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

using detail::SetTextKeepingCursor;
using detail::TextArea;
using detail::UserWrite;

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), FLink([this] { DataChanged(); })
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { Edited(t); });
    DataChanged();
}

void DBEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

QString DBEdit::ShownText() const
{
    if (hasFocus()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextArea(this).width());
}

void DBEdit::UpdateFit()
{
    // With the focus the text scrolls within the box, so the tool tip is cleared.
    const bool fits = hasFocus() || fontMetrics().horizontalAdvance(text()) <= TextArea(this).width();
    setToolTip(fits ? QString() : text());
}

void DBEdit::paintEvent(QPaintEvent* e)
{
    const QString shown = ShownText();
    if (shown == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // the frame as the line edit draws it, then the text cut where it no longer fits
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(TextArea(this), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

void DBEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    UpdateFit();
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    UpdateFit();
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Moving the cursor to the start shows the text from its beginning; a pop-up taking the focus
    // leaves the cursor where it was.
    if (e->reason() != Qt::PopupFocusReason) setCursorPosition(0);
    UpdateFit();
}

void DBEdit::DataChanged()
{
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || !FLink.CanModify());
    // 32767 is QLineEdit's default limit, kept for fields that are not sized strings.
    int maxLen = 32767;
    if (f && f->DataType() == db::FieldType::String && f->Size() > 0) maxLen = f->Size();
    setMaxLength(maxLen);
    QString t;
    // The editable text while focused and writable, the display text otherwise; empty with no
    // field or no current record.
    if (f && FLink.DataSet()->RecNo() > 0) t = hasFocus() && !isReadOnly() ? f->Text() : f->DisplayText();
    SetTextKeepingCursor(this, t);
    UpdateFit();
}

void DBEdit::Edited(const QString& text)
{
    // typing back what the field holds changes nothing
    if (db::Field* f = FLink.Field(); f && FLink.DataSet()->RecNo() > 0 && f->AsString() == text) return;
    // An emptied box writes null rather than an empty string.
    UserWrite(FLink, text.isEmpty() ? QVariant() : QVariant(text), FOnChange, [this] { DataChanged(); });
}

}  // namespace ui
