#include "platform/ui/CardView.h"

#include "platform/db/Field.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// Visible columns other than the caption and the description have a line of their own.
bool HasLine(const DBCardView& v, const GridColumn& col)
{
    return col.Visible && col.FieldName.compare(v.CaptionField, Qt::CaseInsensitive) != 0 &&
           col.FieldName.compare(v.DescriptionField, Qt::CaseInsensitive) != 0;
}

class CardDelegate : public GridDelegate {
public:
    CardDelegate(DBCardView* view) : GridDelegate(view), FView(view) {}

    int LineHeight() const { return FView->fontMetrics().height() + 4; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        if (Tiles()) return {220, 3 * LineHeight() + 12};
        return {option.rect.width() > 0 ? option.rect.width() : 300, (FView->CardRowCount() + 1) * LineHeight() + 12};
    }

    bool Tiles() const { return FView->CardLayout() == DBCardView::Layout::Tiles; }

    // The caption/value lines drawn in a card (a tile has room for one, under its description), where they go.
    struct Line {
        int Column;
        bool Check;
        QRect Rect;
    };
    std::vector<Line> Lines(const QRect& card) const
    {
        const int h = LineHeight();
        const bool tiles = Tiles();
        std::vector<Line> lines;
        int line = tiles ? 2 : 1;
        for (int c = 0; c < FView->ColumnCount(); ++c) {
            if (tiles && line > 2) break;
            const GridColumn& col = FView->ColumnAt(c);
            if (!HasLine(*FView, col)) continue;
            db::Field* f = FView->Model()->FieldOf(c);
            const QRect r(card.left() + 8, card.top() + (tiles ? 4 : 6) + line * h, card.width() - 16, h);
            lines.push_back({c, (f && f->DataType() == db::FieldType::Boolean) || col.Editor == ColumnEditor::Check, r});
            ++line;
        }
        return lines;
    }
    // The value half of a line.
    QRect ValueRect(const QRect& line) const
    {
        return {line.left() + line.width() / 2 - 8 + (Tiles() ? 0 : 8), line.top(), line.width() / 2, line.height()};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DatasetModel* m = FView->Model();
        const int row = index.row();
        if (m->IsNewItemRow(row)) return;
        p->save();
        const QRect card = option.rect.adjusted(3, 3, -3, -3);
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Mid));
        p->setBrush(option.palette.color(QPalette::Base));
        p->drawRoundedRect(card, 3, 3);
        const int h = LineHeight();
        QFont bold = option.font;
        bold.setBold(true);
        const int capCol = FView->ColumnIndex(FView->CaptionField);
        const int descCol = FView->ColumnIndex(FView->DescriptionField);
        int y = card.top() + 4;
        const QRect textRect(card.left() + 8, y, card.width() - 16, h);
        p->setPen(option.palette.color(QPalette::Text));
        if (Tiles()) {
            p->setFont(bold);
            p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, capCol >= 0 ? m->CellText(row, capCol) : QString());
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::PlaceholderText));
            p->drawText(textRect.translated(0, h), Qt::AlignVCenter | Qt::AlignLeft,
                        descCol >= 0 ? m->CellText(row, descCol) : QString());
            p->setPen(option.palette.color(QPalette::Text));
        } else {
            p->fillRect(QRect(card.left() + 1, card.top() + 1, card.width() - 2, h + 2),
                        selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Button));
            p->setFont(bold);
            p->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::ButtonText));
            p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, capCol >= 0 ? m->CellText(row, capCol) : QString());
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::Text));
        }
        for (const Line& l : Lines(card)) DrawLine(p, option, m, row, l);
        p->restore();
    }

    void DrawLine(QPainter* p, const QStyleOptionViewItem& option, DatasetModel* m, int row, const Line& l) const
    {
        const QRect& r = l.Rect;
        const QString caption = m->headerData(l.Column, Qt::Horizontal, Qt::DisplayRole).toString();
        p->drawText(QRect(r.left(), r.top(), r.width() / 2 - 8, r.height()), Qt::AlignVCenter | Qt::AlignLeft, caption + u':');
        const QRect value = ValueRect(r);
        if (l.Check) {
            QStyleOptionButton b;
            b.rect = QRect(value.left(), value.top() + 2, r.height() - 4, r.height() - 4);
            const bool on = m->data(m->index(row, l.Column), Qt::CheckStateRole).toInt() == Qt::Checked;
            b.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            FView->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, option.widget);
        } else {
            p->drawText(value, Qt::AlignVCenter | Qt::AlignLeft, m->CellText(row, l.Column));
        }
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QRect card = option.rect.adjusted(3, 3, -3, -3);
        const int h = LineHeight();
        for (const Line& l : Lines(card)) {
            if (!l.Check || !QRect(ValueRect(l.Rect).topLeft(), QSize(h, h)).contains(me->position().toPoint())) continue;
            const QModelIndex idx = model->index(index.row(), l.Column);
            if (!(model->flags(idx) & Qt::ItemIsUserCheckable)) return true;
            const bool on = idx.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(idx, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return true;
        }
        return false;
    }

private:
    DBCardView* FView;
};

}  // namespace

DBCardView::DBCardView(QWidget* parent, Layout layout) : DBGridView(parent), FLayoutKind(layout)
{
    FList = new QListView(this);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setUniformItemSizes(true);
    if (layout == Layout::Tiles) {
        FList->setViewMode(QListView::IconMode);
        FList->setFlow(QListView::LeftToRight);
        FList->setWrapping(true);
        FList->setResizeMode(QListView::Adjust);
        FList->setMovement(QListView::Static);
        FList->setSpacing(2);
    } else {
        FList->setViewMode(QListView::ListMode);
        FList->setFlow(QListView::TopToBottom);
        FList->setResizeMode(QListView::Adjust);
    }
    SetItemView(FList, FList);
    FList->setItemDelegate(new CardDelegate(this));
}

int DBCardView::CardRowCount() const
{
    int n = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        if (HasLine(*this, ColumnAt(c))) ++n;
    return n;
}

void DBCardView::Rebuilt()
{
    FList->setModelColumn(qMax(0, ColumnIndex(CaptionField)));
    FList->doItemsLayout();
}

}  // namespace ui
