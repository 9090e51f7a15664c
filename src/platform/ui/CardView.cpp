/*
 * Presents the dataset model's rows as cards in a list view whose delegate paints each row. In the
 * Cards layout a card has a caption band, then its rows laid out in bands by CardCells. In the
 * Tiles layout a fixed-size card shows the caption, the description and one more row. CardCells is
 * the one source of Cards geometry: sizeHint's heights, painting, hit testing in editorEvent and
 * editor placement through CellRect all come from it. The delegate keeps each row's height; model
 * signals forget the affected rows, and CardList runs CheckMakeUp before every layout so that a
 * change in font, indent or columns drops them all. The setters clamp their values and ask for one
 * delayed relayout.
 */
#include "platform/ui/CardView.h"

#include "platform/db/Field.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>

namespace ui {

namespace {

class CardDelegate : public GridDelegate {
public:
    CardDelegate(DBCardView* view) : GridDelegate(view), FView(view) {}

    // Font height plus 4, the same line height CardCells computes, so painted lines and measured
    // bands agree.
    int LineHeight() const { return FView->fontMetrics().height() + 4; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Tiles have one fixed size: 220 wide, three lines (caption, description, one row) plus 12
        // of padding.
        if (FView->CardLayout() == DBCardView::Layout::Tiles) return {220, 3 * LineHeight() + 12};
        // With a CardWidth, cards wrap at that width plus the indent on both sides (CardWidth 200,
        // indent 4: 208). Otherwise a card takes the width the list offers, or 300 when it offers
        // none.
        const int width = FView->CardWidth() > 0 ? FView->CardWidth() + 2 * FView->CardIndent()
                                                 : (option.rect.width() > 0 ? option.rect.width() : 300);
        return {width, CardHeight(index.row(), width)};
    }

    // A card's height depends on its row's values only through the rows left out when empty: each row's is
    // kept until the row changes or the card's make-up does, so that laying the list out again (rows read
    // while scrolling, a resize) reads no values.
    int CardHeight(int row, int width) const
    {
        // The columns are found on first use and reused until CheckMakeUp or ForgetHeights
        // replaces them.
        if (!FColumnsKnown) {
            FColumns = CardColumns(FView);
            FColumnsKnown = true;
        }
        // Rows below 0 and the new-item row are measured every time and never stored; CardCells
        // hides no rows for them, so they read no values.
        if (row < 0 || FView->Model()->IsNewItemRow(row))
            return CardCells(FView, QRect(0, 0, width, 0), row, &FColumns).Bottom + FView->CardIndent();
        // The cache grows to the row, filling the new entries with -1 (not yet measured).
        if (size_t(row) >= FHeights.size()) FHeights.resize(size_t(row) + 1, -1);
        int& h = FHeights[size_t(row)];
        if (h < 0) h = CardCells(FView, QRect(0, 0, width, 0), row, &FColumns).Bottom + FView->CardIndent();
        return h;
    }
    void ForgetHeights()
    {
        // Drops every row's height and makes the next measurement find the columns again.
        FHeights.clear();
        FColumnsKnown = false;
    }
    void ForgetHeights(int first, int last)
    {
        // Starts no lower than 0 and stops at the cache's end; rows past it are unmeasured anyway.
        for (int r = qMax(0, first); r <= last && size_t(r) < FHeights.size(); ++r) FHeights[size_t(r)] = -1;
    }
    void RowsAdded(int first)
    {
        // rows read later join the end; any other insertion moves the rows after it
        if (size_t(first) < FHeights.size()) FHeights.clear();
    }
    // What the heights are made of, apart from the values: when it changes they are all measured again.
    void CheckMakeUp()
    {
        // Every input of a card's height except the values, in one vector compared as a whole. The
        // field names enter as hashes of their case-folded text because fields are matched without
        // regard to case.
        std::vector<int> key{LineHeight(),
                             FView->CardIndent(),
                             FView->LayerSeparatorWidth(),
                             FView->HideEmptyRows ? 1 : 0,
                             int(FView->CardLayout()),
                             FView->ColumnCount()};
        for (int c = 0; c < FView->ColumnCount(); ++c) {
            const GridColumn& col = FView->ColumnAt(c);
            key.insert(key.end(), {col.Visible ? 1 : 0, col.CardLines, col.Width, col.CardNewLayer ? 1 : 0,
                                   int(col.Editor), int(qHash(col.FieldName.toCaseFolded()))});
        }
        key.push_back(int(qHash(FView->CaptionField.toCaseFolded())));
        key.push_back(int(qHash(FView->DescriptionField.toCaseFolded())));
        // The columns are refreshed on every layout, even when the make-up holds.
        FColumns = CardColumns(FView);
        FColumnsKnown = true;
        // Only a different make-up drops the heights; an equal one keeps them across layouts such
        // as those while scrolling.
        if (key != FMakeUp) {
            FMakeUp = std::move(key);
            FHeights.clear();
        }
    }

    struct Line {
        int Column;
        bool Check;
    };
    // The card's rows in order, each marked with whether it draws as a check box; the Tiles code
    // uses only the first.
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (const int c : CardColumns(FView)) lines.push_back({c, IsCheck(c)});
        return lines;
    }
    bool IsCheck(int c) const
    {
        // A check box when the field is Boolean or the column's editor is Check; a column without
        // a field counts only by its editor.
        db::Field* f = FView->Model()->FieldOf(c);
        return (f && f->DataType() == db::FieldType::Boolean) || FView->ColumnAt(c).Editor == ColumnEditor::Check;
    }

    // The rows of a card in bands: each row starts a band below the previous one, unless the row before it
    // has a width of its own and this one starts no new layer; then it takes the rest of that band. With
    // HideEmptyRows, the rows of `row` whose value is empty are left out (a progress bar always shows).
    struct Cell {
        int Column;
        QRect Rect;
        bool LayerStart;  // a new layer begins above it
        bool Shared;      // shares its band with another row: the caption takes only its own width
    };
    struct Cells {
        std::vector<Cell> List;
        int Bottom = 0;  // below the last band, relative to the item's top
    };
    // The rows a card may show, in order: the visible columns other than the caption and the description.
    static std::vector<int> CardColumns(const DBCardView* view)
    {
        std::vector<int> columns;
        for (int c = 0; c < view->ColumnCount(); ++c) {
            const GridColumn& col = view->ColumnAt(c);
            // Matched without regard to case, so a caption field written in another case still
            // leaves its column off the card rows.
            if (col.Visible && col.FieldName.compare(view->CaptionField, Qt::CaseInsensitive) != 0 &&
                col.FieldName.compare(view->DescriptionField, Qt::CaseInsensitive) != 0)
                columns.push_back(c);
        }
        return columns;
    }
    // `columns`: CardColumns as they stand, when the caller has them.
    static Cells CardCells(const DBCardView* view, const QRect& item, int row = -1,
                           const std::vector<int>* columns = nullptr)
    {
        // Holds the columns when the caller gives none; `columns` then points into it for the rest
        // of the call.
        std::vector<int> own;
        if (!columns) {
            own = CardColumns(view);
            columns = &own;
        }
        // Nothing is hidden when no row is given or for the new-item row, which have no values to
        // test.
        const bool hideEmpty = view->HideEmptyRows && row >= 0 && !view->Model()->IsNewItemRow(row);
        const int h = view->fontMetrics().height() + 4;
        const int m = view->CardIndent();
        const QRect card = item.adjusted(m, m, -m, -m);
        const bool caption = !view->CaptionField.isEmpty();
        // Rows keep 8 px from the card's sides, and the first band starts 6 px below the card's
        // top, under one caption line when there is a caption field.
        const int left = card.left() + 8, right = card.right() - 8;
        int y = card.top() + 6 + (caption ? h : 0);
        Cells cells;
        cells.List.reserve(columns->size());
        int bandTop = y, bandHeight = 0, x = left;
        bool beside = false, first = true;
        for (const int c : *columns) {
            const GridColumn& col = view->ColumnAt(c);
            if (hideEmpty && col.Editor != ColumnEditor::Progress && view->Model()->CellTextEmpty(row, c)) continue;
            // The first row never draws a layer line, even when marked to start one.
            const bool layer = col.CardNewLayer && !first;
            // A row starts a new band unless the row before it had its own width and this one
            // starts no layer.
            if (first || layer || !beside) {
                // The separator's width is added to the gap only where a layer begins.
                bandTop += bandHeight + (layer ? view->LayerSeparatorWidth() : 0);
                bandHeight = 0;
                x = left;
            }
            // A CardLines of 0 or less counts as one line.
            const int height = qMax(1, col.CardLines) * h;
            // A fixed width is cut to what is left of the band; a row without one takes all the
            // rest.
            const int width = col.Width > 0 ? qMin(col.Width, right - x + 1) : right - x + 1;
            // Example with left 20 and right 219: A (Width 80) gets x 20, width 80, shared, and
            // moves x to 106; B (Width 0) stays in that band with width 114, shared as x > left; C
            // then starts a new band at x 20, width 200, not shared.
            const bool shared = x > left || col.Width > 0;
            cells.List.push_back({c, QRect(x, bandTop, qMax(0, width), height), layer, shared});
            beside = col.Width > 0;
            if (beside) x += width + 6;
            bandHeight = qMax(bandHeight, height);
            first = false;
        }
        // Bottom counts from the item's top; without a caption band 6 px more are left below the
        // last band.
        cells.Bottom = bandTop + bandHeight - item.top() + (caption ? 0 : 6);
        return cells;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DatasetModel* m = FView->Model();
        const int row = index.row();
        // The new-item row is not painted.
        if (m->IsNewItemRow(row)) return;
        p->save();
        const bool tiles = FView->CardLayout() == DBCardView::Layout::Tiles;
        // Tiles use an indent of 3 whatever CardIndent is, the same 3 editorEvent tests clicks
        // with.
        const int indent = tiles ? 3 : FView->CardIndent();
        const QRect card = option.rect.adjusted(indent, indent, -indent, -indent);
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Mid));
        p->setBrush(option.palette.color(QPalette::Base));
        p->drawRoundedRect(card, 3, 3);
        const int h = LineHeight();
        QFont bold = option.font;
        bold.setBold(true);
        // ColumnIndex gives a negative index when the field is no column, and the caption or
        // description is then left out.
        const int capCol = FView->ColumnIndex(FView->CaptionField);
        const int descCol = FView->ColumnIndex(FView->DescriptionField);
        int y = card.top() + 4;
        const QRect textRect(card.left() + 8, y, card.width() - 16, h);
        p->setPen(option.palette.color(QPalette::Text));
        if (tiles) {
            p->setFont(bold);
            p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, capCol >= 0 ? m->CellText(row, capCol) : QString());
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::PlaceholderText));
            p->drawText(textRect.translated(0, h), Qt::AlignVCenter | Qt::AlignLeft,
                        descCol >= 0 ? m->CellText(row, descCol) : QString());
            p->setPen(option.palette.color(QPalette::Text));
            int line = 2;
            for (const Line& l : Lines()) {
                if (line > 2) break;
                DrawLine(p, option, m, row, l, QRect(card.left() + 8, card.top() + 4 + line * h, card.width() - 16, h));
                ++line;
            }
        } else {
            if (capCol >= 0) {
                // The caption band sits 1 px inside the border and is one line plus 2 tall.
                p->fillRect(
                    QRect(card.left() + 1, card.top() + 1, card.width() - 2, h + 2),
                    selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Button));
                p->setFont(bold);
                p->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                   : option.palette.color(QPalette::ButtonText));
                p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m->CellText(row, capCol));
                p->setFont(option.font);
                p->setPen(option.palette.color(QPalette::Text));
            }
            // The cells are laid out again with this row's values, so rows hidden when empty are
            // left out just as in the measured height.
            for (const Cell& c : CardCells(FView, option.rect, row).List) {
                if (c.LayerStart && FView->LayerSeparatorWidth() > 0) {
                    p->save();
                    p->setPen(option.palette.color(QPalette::Midlight));
                    // The separator is drawn in the middle of the gap above the row: a width of 4
                    // puts it 2 px above the row's top.
                    const int ly = c.Rect.top() - (FView->LayerSeparatorWidth() + 1) / 2;
                    p->drawLine(card.left() + 4, ly, card.right() - 4, ly);
                    p->restore();
                }
                const GridColumn& col = FView->ColumnAt(c.Column);
                // A custom painter that returns true replaces the default drawing of the cell; its
                // drawing is clipped to the cell.
                if (col.OnCustomDrawCell) {
                    bool drawn = false;
                    p->save();
                    p->setClipRect(c.Rect);
                    try {
                        drawn = col.OnCustomDrawCell(*p, c.Rect, row);
                    } catch (...) {
                        drawn = true;  // a failing painter draws nothing; paint events must not raise
                    }
                    p->restore();
                    if (drawn) continue;
                }
                const Line l{c.Column, IsCheck(c.Column)};
                // CardCaption rows show caption and value; the others only the value, over their
                // CardLines.
                if (col.CardCaption)
                    DrawLine(p, option, m, row, l, c.Rect, c.Shared);
                else
                    DrawValue(p, option, m, row, l, c.Rect, qMax(1, col.CardLines));
            }
        }
        p->restore();
    }

    // The caption and the value of a row; the caption takes half the row, or only its text in a shared band.
    void DrawLine(QPainter* p, const QStyleOptionViewItem& option, DatasetModel* m, int row, const Line& l,
                  const QRect& r, bool shared = false) const
    {
        // The caption is the column's horizontal header text followed by a colon.
        const QString caption = m->headerData(l.Column, Qt::Horizontal, Qt::DisplayRole).toString() + u':';
        // In a shared band the caption takes its text's width plus 6; otherwise half the row less
        // 8, e.g. 92 of a 200-wide row.
        const int captionWidth = shared ? p->fontMetrics().horizontalAdvance(caption) + 6 : r.width() / 2 - 8;
        p->drawText(QRect(r.left(), r.top(), captionWidth, LineHeight()), Qt::AlignVCenter | Qt::AlignLeft, caption);
        // Only unshared rows of the Cards layout keep an 8 px gap before the value.
        const int gap = FView->CardLayout() == DBCardView::Layout::Tiles || shared ? 0 : 8;
        const QRect value(r.left() + captionWidth + gap, r.top(), r.right() - r.left() - captionWidth - gap,
                          r.height());
        DrawValue(p, option, m, row, l, value, qMax(1, FView->ColumnAt(l.Column).CardLines));
    }

    // The value alone: a check box, or its text wrapped over `lines` lines, the last cut off with an ellipsis.
    void DrawValue(QPainter* p, const QStyleOptionViewItem& option, DatasetModel* m, int row, const Line& l,
                   const QRect& value, int lines) const
    {
        if (l.Check) {
            QStyleOptionButton b;
            // The box is one line tall at most, 4 px less than the line, even in a row of several
            // lines.
            const int h = qMin(value.height(), LineHeight());
            b.rect = QRect(value.left(), value.top() + 2, h - 4, h - 4);
            const bool on = m->data(m->index(row, l.Column), Qt::CheckStateRole).toInt() == Qt::Checked;
            b.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            FView->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, option.widget);
            return;
        }
        const GridColumn& col = FView->ColumnAt(l.Column);
        if (col.Editor == ColumnEditor::Progress) {
            // The progress bar fills the value's width, one line less 4 tall at most.
            const QRect bar(value.left(), value.top() + 2, value.width(), qMin(value.height(), LineHeight()) - 4);
            PaintProgress(p, bar, m->index(row, l.Column).data(Qt::EditRole).toDouble(), col.ProgressMax,
                          m->CellText(row, l.Column), option.widget);
            return;
        }
        const QString text = m->CellText(row, l.Column);
        const QFontMetrics fm(p->font());
        // One line: the text is cut off with an ellipsis where it does not fit.
        if (lines <= 1) {
            p->drawText(value, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(text, Qt::ElideRight, value.width()));
            return;
        }
        // Lines break between words or after a separator of a file name ("caja_|53.xlsx"), and inside a
        // word only when nothing else fits: a zero-width space after each separator offers the break.
        static const QChar kBreak(0x200B);
        QString laid;
        laid.reserve(text.size() + text.size() / 4);
        for (const QChar c : text) {
            laid += c;
            if (c == u'_' || c == u'-' || c == u'.' || c == u'/' || c == u'\\') laid += kBreak;
        }
        QTextLayout layout(laid, p->font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        const int lineStep = fm.lineSpacing();
        // As many lines as the rect's height holds at the font's line spacing, and at least one.
        const int shown = qMax(1, value.height() / lineStep);
        int y = value.top() + 2;
        for (int i = 0; i < shown; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(value.width());
            // The offered breaks are removed again before a line is drawn.
            const QString part = laid.mid(line.textStart(), line.textLength()).remove(kBreak);
            const bool last = i == shown - 1 && line.textStart() + line.textLength() < laid.size();
            p->drawText(QRect(value.left(), y, value.width(), lineStep), Qt::AlignVCenter | Qt::AlignLeft,
                        last ? fm.elidedText(laid.mid(line.textStart()).remove(kBreak).simplified(), Qt::ElideRight,
                                             value.width())
                             : part.trimmed());
            y += lineStep;
        }
        layout.endLayout();
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        // Tiles place the editor as the base delegate does.
        if (FView->CardLayout() == DBCardView::Layout::Tiles) {
            GridDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        // In Cards the editor covers its column's cell as CardCells lays it out for this row; an
        // empty rect when the column is not on the card.
        editor->setGeometry(FView->CellRect(option.rect, index.column(), index.row()));
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            // Remembers whether the press was on the already current card, so that a click that
            // only makes a card current opens no editor; returning false leaves the selection to
            // the list.
            FPressedOnCurrent = FView->List()->currentIndex().row() == index.row();
            return false;
        }
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint at = me->position().toPoint();
        const bool tiles = FView->CardLayout() == DBCardView::Layout::Tiles;
        if (tiles) {
            // The same geometry the Tiles painting uses, so the hit area is the drawn check box.
            const QRect card = option.rect.adjusted(3, 3, -3, -3);
            const int h = LineHeight();
            int line = 2;
            for (const Line& l : Lines()) {
                if (line > 2) break;
                if (l.Check) {
                    const QRect r(card.left() + 8, card.top() + 4 + line * h, card.width() - 16, h);
                    // In Tiles DrawLine gives the caption half the row less 8 and no gap, so the
                    // box begins 8 px left of the middle.
                    if (QRect(r.left() + r.width() / 2 - 8, r.top(), h, h).contains(at))
                        return Toggle(model, index.row(), l.Column);
                }
                ++line;
            }
            return false;
        }
        for (const Cell& c : CardCells(FView, option.rect, index.row()).List) {
            if (!c.Rect.contains(at)) continue;
            const GridColumn& col = FView->ColumnAt(c.Column);
            if (IsCheck(c.Column)) {
                const int h = LineHeight();
                // With a caption the value, and so the box, starts at the cell's middle (half less
                // 8 for the caption plus the 8 px gap).
                const int valueLeft = col.CardCaption ? c.Rect.left() + c.Rect.width() / 2 : c.Rect.left();
                if (QRect(valueLeft, c.Rect.top(), h, h).contains(at)) return Toggle(model, index.row(), c.Column);
            } else if (FPressedOnCurrent && !FView->EditField().isEmpty() &&
                       col.FieldName.compare(FView->EditField(), Qt::CaseInsensitive) == 0) {
                const QModelIndex idx = model->index(index.row(), c.Column);
                if (model->flags(idx) & Qt::ItemIsEditable) {
                    QPointer<QListView> list(FView->List());
                    // The editor opens on the next pass of the event loop, once this release is
                    // done; the QPointer and the index check cover a list or row gone by then.
                    QTimer::singleShot(0, list, [list, idx] {
                        if (list && idx.isValid()) list->edit(idx);
                    });
                    return true;
                }
            }
        }
        return false;
    }

    bool Toggle(QAbstractItemModel* model, int row, int column) const
    {
        const QModelIndex idx = model->index(row, column);
        // A cell that is not user-checkable still consumes the click, changing nothing.
        if (!(model->flags(idx) & Qt::ItemIsUserCheckable)) return true;
        const bool on = idx.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(idx, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }

private:
    DBCardView* FView;
    // Set on each press, read on the release that follows.
    bool FPressedOnCurrent = false;
    mutable std::vector<int> FHeights;  // per row, -1 until measured
    // The make-up the current heights were measured with; empty at first, so the first layout
    // always measures.
    std::vector<int> FMakeUp;
    // the card's rows for the heights, found once per layout
    mutable std::vector<int> FColumns;
    mutable bool FColumnsKnown = false;
};

// The list of cards: each layout first checks that the measured heights still hold.
class CardList : public QListView {
public:
    using QListView::QListView;
    // The delegate whose heights each layout checks; set by DBCardView's constructor, null before.
    CardDelegate* Cards = nullptr;
    void doItemsLayout() override
    {
        // The heights must match the current make-up before the list measures any item.
        if (Cards) Cards->CheckMakeUp();
        QListView::doItemsLayout();
    }
    // One layout when the events that ask for it are done, however many asked.
    void Relayout() { scheduleDelayedItemsLayout(); }
};

}  // namespace

DBCardView::DBCardView(QWidget* parent, Layout layout) : DBGridView(parent), FLayoutKind(layout)
{
    // A CardList, so that its layouts check the heights first; Relayout relies on this type.
    auto* list = new CardList(this);
    FList = list;
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editor opens from the keyboard until SetEditField names a field.
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setUniformItemSizes(true);
    if (layout == Layout::Tiles) {
        // Tiles form a grid that wraps left to right, lays out again on resizes and cannot be
        // dragged.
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
    // the heights are forgotten before the list hears of a change: it measures changed rows at once
    auto* cards = new CardDelegate(this);
    list->Cards = cards;
    QAbstractItemModel* m = Model();
    // The delegate is the context, so these connections end with it.
    connect(m, &QAbstractItemModel::modelReset, cards, [cards] { cards->ForgetHeights(); });
    connect(m, &QAbstractItemModel::layoutChanged, cards, [cards] { cards->ForgetHeights(); });
    // A removal shifts the rows after it, so every height is dropped.
    connect(m, &QAbstractItemModel::rowsRemoved, cards, [cards] { cards->ForgetHeights(); });
    connect(m, &QAbstractItemModel::rowsInserted, cards,
            [cards](const QModelIndex&, int first, int) { cards->RowsAdded(first); });
    // Only the changed rows are measured again.
    connect(m, &QAbstractItemModel::dataChanged, cards,
            [cards](const QModelIndex& from, const QModelIndex& to) { cards->ForgetHeights(from.row(), to.row()); });
    SetItemView(FList, FList);
    FList->setItemDelegate(cards);
}

void DBCardView::Relayout()
{
    // The constructor always creates a CardList, so the cast holds.
    static_cast<CardList*>(FList)->Relayout();
}

int DBCardView::CardRowCount() const
{
    // How many rows a card may show, before any are hidden as empty.
    return int(CardDelegate::CardColumns(this).size());
}

void DBCardView::Rebuilt()
{
    // The list's column is the one its editor opens on; with no field edited in place, the caption's.
    FList->setModelColumn(qMax(0, ColumnIndex(FEditField.isEmpty() ? CaptionField : FEditField)));
    // rows hidden when empty make cards of different heights
    FList->setUniformItemSizes(!HideEmptyRows);
    // Uniform sizes and the model column change the layout, so one is asked for.
    Relayout();
}

QModelIndex DBCardView::CellBeside(int row, int column, bool) const
{
    // A column within the view gives no neighbour; otherwise the row's index in the list's model
    // column.
    if (column >= 0 && column < ColumnCount()) return {};
    return Model()->index(row, FList->modelColumn());
}

void DBCardView::SetCardWidth(int width)
{
    // A negative width is taken as 0: cards as wide as the list.
    FCardWidth = qMax(0, width);
    // Only the Cards layout switches, between one full-width column (width 0) and a wrapping grid
    // of fixed-width cards; Tiles always wrap.
    if (FLayoutKind == Layout::Cards) {
        const bool wrap = FCardWidth > 0;
        FList->setViewMode(wrap ? QListView::IconMode : QListView::ListMode);
        FList->setFlow(wrap ? QListView::LeftToRight : QListView::TopToBottom);
        FList->setWrapping(wrap);
        FList->setMovement(QListView::Static);
        FList->setResizeMode(QListView::Adjust);
    }
    Relayout();
}

void DBCardView::SetCardIndent(int indent)
{
    FCardIndent = qMax(0, indent);
    Relayout();
}

void DBCardView::SetLayerSeparatorWidth(int width)
{
    FLayerSeparator = qMax(0, width);
    Relayout();
}

void DBCardView::SetEditField(const QString& field)
{
    FEditField = field;
    // typing on the focused card starts its editor with what was typed, as F2 does without it
    FList->setEditTriggers(field.isEmpty() ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Rebuilt points the list's model column at the new field, the column an editor opens on.
    Rebuilt();
}

QRect DBCardView::CellRect(const QRect& card, int column, int row) const
{
    // The row is passed so that rows hidden as empty are left out as in the painting.
    for (const auto& c : CardDelegate::CardCells(this, card, row).List)
        if (c.Column == column) return c.Rect;
    // An empty rect when the column is not among the card's rows, or is hidden for this row.
    return {};
}

}  // namespace ui
