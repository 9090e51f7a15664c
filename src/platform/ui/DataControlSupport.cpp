/*
 * Helpers shared by the data-aware controls: showing a line edit's new text from its start,
 * finding where its text is drawn, and writing a user's value through a data link, refreshing the
 * control when the write fails under the guard or is refused.
 */
#include "platform/ui/DataControlSupport.h"

#include "platform/ui/ExceptionGuard.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace ui::detail {

void SetTextKeepingCursor(QLineEdit* e, const QString& t)
{
    if (e->text() == t) return;
    e->setText(t);
    // With focus the cursor stays at the end where setText left it; without focus, position 0
    // scrolls the view back to the start.
    if (!e->hasFocus()) e->setCursorPosition(0);
}

QRect TextArea(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    r.adjust(2, 0, -2, 0);  // the line edit's own horizontal margin
    for (const QToolButton* b : e->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible()) continue;
        // Visible action buttons right of the centre trim the right edge and the others the left,
        // so text never runs under an icon.
        if (b->geometry().center().x() > r.center().x())
            r.setRight(qMin(r.right(), b->geometry().left() - 1));
        else
            r.setLeft(qMax(r.left(), b->geometry().right() + 1));
    }
    return r;
}

void UserWrite(DataLink& link, const QVariant& v, const std::function<void()>& onChange,
               const std::function<void()>& refresh)
{
    bool written = false;
    const bool ok = Guard([&] {
        written = link.Write(v);
        if (written && onChange) onChange();
    });
    // Refresh shows the field's value again instead of the refused input.
    if (!ok || !written) refresh();
}

}  // namespace ui::detail
