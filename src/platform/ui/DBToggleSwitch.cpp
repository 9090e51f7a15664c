/*
 * Draws a checkable button as a caption, a rounded track with a knob, and the on or off text, and
 * binds its checked state to a Boolean field. DataChanged sets the state from the field with
 * signals blocked. A click goes through nextCheckState, which writes the flipped value and then
 * reloads, so the switch shows what the field holds.
 */
#include "platform/ui/DBToggleSwitch.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControlSupport.h"

#include <QPainter>

namespace ui {

using detail::UserWrite;

DBToggleSwitch::DBToggleSwitch(const QString& caption, QWidget* parent)
    : QAbstractButton(parent), FLink([this] { DataChanged(); })
{
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    DataChanged();
}

void DBToggleSwitch::SetStateTexts(const QString& on, const QString& off)
{
    FOn = on;
    FOff = off;
    updateGeometry();
    update();
}

QSize DBToggleSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The height is the text height plus 6. The width adds the caption and its 8-pixel gap, a
    // track twice the height, a 6-pixel gap, the wider state text and 4 pixels.
    const int h = fm.height() + 6;
    const int states = qMax(fm.horizontalAdvance(FOn), fm.horizontalAdvance(FOff));
    return {fm.horizontalAdvance(text()) + 8 + 2 * h + 6 + states + 4, h};
}

void DBToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int h = height() - 2;
    int x = 0;
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, 0, fm.horizontalAdvance(text()) + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x = fm.horizontalAdvance(text()) + 8;
    }
    const QRectF track(x, 1, 2 * h, h);
    const QColor on = isEnabled() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : palette().color(QPalette::Mid));
    p.drawRoundedRect(track, h / 2.0, h / 2.0);
    p.setBrush(palette().color(QPalette::Base));
    // The knob sits 2 pixels inside the track, at its right end when checked.
    const double knob = h - 4;
    p.drawEllipse(QRectF(isChecked() ? track.right() - knob - 2 : track.left() + 2, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), h / 2.0, h / 2.0);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(track.right() + 6, 0, width() - track.right() - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
               StateText());
}

void DBToggleSwitch::DataChanged()
{
    db::Field* f = FLink.Field();
    const QSignalBlocker block(this);
    // No field, no current record or a null value shows off.
    setChecked(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsBoolean());
    update();
}

void DBToggleSwitch::nextCheckState()
{
    // When the field cannot be modified, the click changes nothing.
    if (!FLink.CanModify()) return;
    UserWrite(FLink, !isChecked(), FOnChange, [this] { DataChanged(); });
    // Reloading after the write makes the state follow the field rather than the click.
    DataChanged();
}

}  // namespace ui
