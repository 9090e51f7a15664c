#include "platform/ui/DBText.h"

#include "platform/db/Field.h"
#include "platform/rtl/Format.h"

#include <QPainter>
#include <QStyle>

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), FLink([this] { DataChanged(); })
{
}

void DBText::DataChanged()
{
    db::Field* f = FLink.Field();
    QString t;
    if (f && FLink.DataSet()->RecNo() > 0) {
        // money reads as money, as in the grids and the money boxes, unless the field asks for a format
        if (f->DataType() == db::FieldType::Currency && f->DisplayFormat().isEmpty() && !f->IsNull())
            t = rtl::FormatMoney(f->AsCurrency());
        else
            t = f->DisplayText();
    }
    setText(t);
    UpdateFit();
}

QString DBText::ShownText() const
{
    if (wordWrap() || textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())))
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin() - qMax(0, indent()));
}

QSize DBText::minimumSizeHint() const
{
    // a long text may be cut: the layout need not make room for all of it
    QSize s = QLabel::minimumSizeHint();
    if (!wordWrap()) s.setWidth(qMin(s.width(), fontMetrics().horizontalAdvance(u'\u2026') * 4));
    return s;
}

void DBText::UpdateFit()
{
    const QString shown = ShownText();
    setToolTip(shown == text() ? QString() : text());
}

void DBText::paintEvent(QPaintEvent* e)
{
    UpdateFit();  // also after an unbound setText
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyle* st = style();
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    st->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(), shown,
                     foregroundRole());
}

void DBText::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    UpdateFit();
}

}  // namespace ui
