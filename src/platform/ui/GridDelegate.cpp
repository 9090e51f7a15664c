/*
 * Cell editing and drawing for a DBGridView. createEditor builds an editor from EffectiveEditor,
 * and each one's first user change calls BeginEdit on the row. setEditorData fills the editor with
 * its signals blocked, so filling it never counts as a change. WriteEditor (also behind
 * setModelData) parses the text, refuses bad money or dates through Guard, and skips writing a
 * value left as it was. eventFilter commits on Enter and Tab and moves on afterwards. FWriting
 * keeps FocusOut from committing again while a write is running. paint and editorEvent draw
 * button, ellipsis and progress cells and run their clicks.
 */
#include "platform/ui/GridDelegate.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Translation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace ui {

namespace {

// The ellipsis button of a cell: a square at its right edge.
QRect EllipsisRect(const QRect& cell)
{
    // The square is at most 22 pixels. For a cell 20 high whose right edge is 199, w is 20 and the
    // button spans x 180 to 198 with a 1-pixel inset top and bottom.
    const int w = qMin(cell.height(), 22);
    return {cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2};
}

QIcon EllipsisIcon()
{
    // The "..." glyph is drawn at run time in the palette's button-text colour, so it follows the
    // application's palette.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(pm);
}

}  // namespace

// The grid is passed as the QObject parent, so the grid owns the delegate.
GridDelegate::GridDelegate(DBGridView* grid) : QStyledItemDelegate(grid), FGrid(grid)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    const GridColumn& c = FGrid->ColumnAt(index.column());
    // f is null for a column without a field, such as a button column; EffectiveEditor then falls
    // back to Text unless the column names an editor.
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    QWidget* editor = nullptr;
    // the first change the user makes puts the row in edit
    auto changed = [this, row = index.row()](QWidget* w) {
        return [this, row, w] {
            if (!FGrid->Model()->BeginEdit(row))
                emit const_cast<GridDelegate*>(this)->closeEditor(w, QAbstractItemDelegate::RevertModelCache);
        };
    };
    switch (EffectiveEditor(c, f)) {
    case ColumnEditor::Lookup: {
        // The list is read before the box is built; if reading it throws, no editor opens.
        if (c.OnListNeeded && !Guard([&] { c.OnListNeeded(); })) return nullptr;
        auto* box = new DBLookupComboBox(parent);
        box->SetListSource(c.ListSource, c.KeyField, c.ListFields);
        box->SetListFieldIndex(c.ListFieldIndex);
        box->SetDropDownWidth(c.DropDownWidth);
        // Only positive widths are set; a 0 leaves that list column at its automatic width.
        for (int i = 0; i < c.ListColumnWidths.size(); ++i)
            if (c.ListColumnWidths.at(i) > 0) box->SetListColumnWidth(i, c.ListColumnWidths.at(i));
        // activated fires only on a user's choice, so ShowKeyValue in setEditorData does not put
        // the row in edit.
        connect(box, &QComboBox::activated, box, changed(box));
        editor = box;
        break;
    }
    case ColumnEditor::Spin: {
        auto* spin = new QDoubleSpinBox(parent);
        // With 0 decimals (any field that is not Float or BCD), WriteEditor writes the value back
        // as a whole qint64.
        spin->setRange(-1e12, 1e12);
        spin->setDecimals(f && (f->DataType() == db::FieldType::Float || f->DataType() == db::FieldType::BCD) ? 2 : 0);
        connect(spin, &QDoubleSpinBox::valueChanged, spin, changed(spin));
        editor = spin;
        break;
    }
    case ColumnEditor::Memo: {
        auto* e = new QPlainTextEdit(parent);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(e, &QPlainTextEdit::textChanged, e, changed(e));
        editor = e;
        break;
    }
    case ColumnEditor::Check:
    case ColumnEditor::Button:
    // These columns open no editor. Button clicks are run from editorEvent, and progress cells are
    // only painted.
    case ColumnEditor::Progress: return nullptr;
    default: {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // A string field's size limits the typed text; a size of 0 sets no limit.
        if (f && f->DataType() == db::FieldType::String && f->Size() > 0) e->setMaxLength(f->Size());
        if (f && db::IsNumericType(f->DataType())) e->setAlignment(Qt::AlignRight);
        // textEdited fires on typing only, not on the setText calls below.
        connect(e, &QLineEdit::textEdited, e, changed(e));
        if (c.EllipsisButton) {
            // The trailing action does what a click on the painted ellipsis does: RunButton for
            // this cell's row and column.
            QAction* a = e->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            connect(a, &QAction::triggered, e,
                    [this, row = index.row(), column = index.column()] { FGrid->RunButton(row, column); });
        }
        editor = e;
        break;
    }
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const QVariant v = index.data(Qt::EditRole);
    const ColumnEditor ed = EffectiveEditor(c, f);
    if (auto* box = qobject_cast<DBLookupComboBox*>(editor)) {
        // Signals are blocked while filling, so the changed slots never call BeginEdit here.
        const QSignalBlocker b(box);
        box->ShowKeyValue(v);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        const QSignalBlocker b(spin);
        spin->setValue(v.isNull() ? 0.0 : v.toDouble());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        const QSignalBlocker b(memo);
        memo->setPlainText(v.toString());
        // as a one-line cell: what is typed on opening replaces the text
        memo->selectAll();
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // A null value leaves the editor empty. Float fields show up to 15 significant digits.
        if (v.isNull())
            e->clear();
        else if (ed == ColumnEditor::Currency)
            e->setText(rtl::Currency::FromVariant(v).ToString());
        else if (ed == ColumnEditor::Date)
            e->setText(rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDateTime()));
        else if (ed == ColumnEditor::DateTime)
            e->setText(rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), v.toDateTime()));
        else if (f && f->DataType() == db::FieldType::Float)
            e->setText(QString::number(v.toDouble(), 'g', 15));
        else
            e->setText(v.toString());
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The success flag is dropped here; callers that must know whether the text was refused call
    // WriteEditor.
    WriteEditor(editor, model, index);
}

bool GridDelegate::WriteEditor(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // a box this write shows takes the focus from the editor: that must not write it a second time
    ++FWriting;
    // The scope guard lowers FWriting on every return, the early refusals included.
    const auto done = qScopeGuard([this] { --FWriting; });
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const ColumnEditor ed = EffectiveEditor(c, f);
    const QVariant old = index.data(Qt::EditRole);
    QVariant v;
    if (auto* box = qobject_cast<DBLookupComboBox*>(editor)) {
        v = box->KeyValue();
        // the list's current row is the choice before the field changes
        if (!v.isNull() && c.ListSource && c.ListSource->DataSet())
            if (!Guard([&] { c.ListSource->DataSet()->Locate(c.KeyField, v); })) return false;
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // A spin value of 7.0 with 0 decimals is written as the integer 7.
        v = spin->decimals() == 0 ? QVariant(qint64(qRound64(spin->value()))) : QVariant(spin->value());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString t = memo->toPlainText();
        // An emptied memo writes null, not an empty string.
        v = t.isEmpty() ? QVariant() : QVariant(t);
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        const QString t = e->text();
        // Text that is blank or only spaces, such as "   ", writes null.
        if (t.trimmed().isEmpty()) {
            v = QVariant();
        } else if (ed == ColumnEditor::Currency) {
            rtl::Currency cur;
            // The error is thrown inside Guard, so it is reported the way other errors are.
            // Returning false keeps the editor open.
            if (!DBCurrencyEdit::ParseCurrency(t, cur)) {
                Guard([&] { throw rtl::EConvertError(Translation::Text(TextKeys::GridInvalidCurrency).arg(t)); });
                return false;
            }
            v = QVariant::fromValue(cur);
        } else if (ed == ColumnEditor::Date || ed == ColumnEditor::DateTime) {
            QDateTime dt;
            if (!DBDateEdit::ParseDate(
                    t, ed == ColumnEditor::Date ? DBDateEdit::Kind::Date : DBDateEdit::Kind::DateTime, dt)) {
                Guard([&] { throw rtl::EConvertError(Translation::Text(TextKeys::GridInvalidDate).arg(t)); });
                return false;
            }
            v = dt;
        } else {
            v = t;
        }
    } else {
        // An editor of an unknown type has nothing to write and counts as success.
        return true;
    }
    // an editor left unchanged does not put the row in edit
    if ((v.isNull() && old.isNull()) ||
        (!v.isNull() && !old.isNull() && db::ValuesEqual(v, f ? f->Convert(old) : old) &&
         (!f || !IsMoneyField(f) || rtl::Currency::FromVariant(v) == rtl::Currency::FromVariant(old))))
        if (!FGrid->Model()->IsNewItemRow(index.row())) return true;
    return model->setData(index, v, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject* o, QEvent* e)
{
    auto* editor = qobject_cast<QWidget*>(o);
    // A box shown during WriteEditor takes the focus. Swallowing that FocusOut keeps the base
    // filter from committing the same editor again.
    if (FWriting > 0 && e->type() == QEvent::FocusOut) return true;
    if (editor && e->type() == QEvent::FocusOut) {
        // a click on the window's cancel button, or the window closing, drops what was typed, without a box;
        // another window taking the focus for a while (a box) leaves the cell as it is
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // At FocusOut time the focus widget is the one receiving the focus, here a clicked button.
        auto* button = qobject_cast<Button*>(QApplication::focusWidget());
        const bool clickedCancel =
            button && button->Cancels() && button->window() == editor->window() && reason == Qt::MouseFocusReason;
        // The edit is reverted, and false still lets the editor see its FocusOut.
        if (clickedCancel || !editor->window()->isVisible()) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return false;
        }
        // Skipping the base filter keeps the editor open when another window is activated, since
        // the base would commit and close on FocusOut.
        if (reason == Qt::ActiveWindowFocusReason) return false;
    }
    if (editor && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // In a memo, plain Enter still commits; only Shift or Ctrl with Enter adds a line
            // break.
            if (auto* memo = qobject_cast<QPlainTextEdit*>(editor);
                memo && (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                memo->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // at once and here: the stock path commits later, after the key has gone on to the window
            if (!FGrid->EnterMovesToNextCell()) {
                FGrid->PostEditor();  // a refused text keeps its editor open
                return true;
            }
        }
        const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
        // Ctrl and Alt combinations are left to the base filter.
        if ((tab || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // a refused text keeps its editor open and the focus where it is
            const QModelIndex at = FGrid->ItemView()->currentIndex();
            if (!FGrid->PostEditor()) return true;
            // Backtab or Shift with Tab or Enter moves backwards; everything else moves forwards.
            const bool forward = ke->key() != Qt::Key_Backtab && !(ke->modifiers() & Qt::ShiftModifier);
            // after the row the write made (a new-item row becomes a record once the events settle)
            QPointer<DBGridView> grid(FGrid);
            // The QPoint holds column in x and row in y. The QPointer guards against the grid
            // being destroyed before the deferred call runs. With tabbing between cells off, Tab
            // always leaves the grid. Enter that finds no next cell stays where it is.
            QTimer::singleShot(0, FGrid, [grid, at = QPoint(at.column(), at.row()), forward, tab] {
                if (!grid) return;
                Guard([&] {
                    const bool moved =
                        (!tab || grid->TabMovesBetweenCells()) && grid->MoveToNextCell(at.y(), at.x(), forward, true);
                    if (tab && !moved) grid->LeaveByTab(forward);
                });
            });
            // The key is consumed whether or not the move later succeeds.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const ColumnEditor ed = EffectiveEditor(c, f);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // buttons show on the new-item row too: a click there works on a new row
    if (c.EllipsisButton) {
        QStyleOptionViewItem o(option);
        const QRect button = EllipsisRect(option.rect);
        o.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(p, o, index);
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &b, p, option.widget);
        return;
    }
    // Everything except buttons is painted as a plain cell, and progress columns too on the
    // new-item row, which therefore shows text instead of a bar.
    if (ed != ColumnEditor::Button && (FGrid->Model()->IsNewItemRow(index.row()) || ed != ColumnEditor::Progress)) {
        QStyleOptionViewItem o(option);
        if (ed == ColumnEditor::Memo && c.MemoLines > 1) o.features |= QStyleOptionViewItem::WrapText;
        QStyledItemDelegate::paint(p, o, index);
        return;
    }
    if (ed == ColumnEditor::Button) {
        QStyleOptionButton b;
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        // A glyph replaces the button text entirely.
        b.text = c.Glyph.isNull() ? c.ButtonText : QString();
        b.icon = c.Glyph;
        b.iconSize = QSize(16, 16);
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &b, p, option.widget);
        return;
    }
    // The bar uses the numeric edit value; the display text only decides whether the bar gets a
    // label.
    PaintProgress(p, option.rect.adjusted(2, 2, -2, -2), index.data(Qt::EditRole).toDouble(), c.ProgressMax,
                  index.data(Qt::DisplayRole).toString(), option.widget);
}

void PaintProgress(QPainter* p, const QRect& r, double value, double max, const QString& text, const QWidget* w)
{
    QStyle* style = w ? w->style() : QApplication::style();
    QStyleOptionProgressBar bar;
    bar.rect = r;
    bar.minimum = 0;
    // The bar counts in thousandths. A value of 37.5 with max 100 gives 375, a value over max
    // stops at 1000, and a max of 0 or less gives 0.
    bar.maximum = 1000;
    bar.progress = int(qBound(0.0, max > 0 ? value / max : 0.0, 1.0) * 1000);
    // the figure as the bound bars write it ("100%"); an empty cell writes nothing
    bar.text = text.isEmpty() ? text : PercentText(value, 0, max);
    bar.textVisible = true;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    style->drawControl(QStyle::CE_ProgressBar, &bar, p, w);
}

bool GridDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    // Only a left-button release inside the target runs the button, and the release is then
    // consumed. The target is the whole cell for a button column and only the ellipsis square
    // otherwise.
    if ((c.Editor == ColumnEditor::Button || c.EllipsisButton) && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        const QRect target = c.EllipsisButton ? EllipsisRect(option.rect) : option.rect;
        if (me->button() == Qt::LeftButton && target.contains(me->position().toPoint())) {
            FGrid->RunButton(index.row(), index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, option, index);
}

}  // namespace ui
