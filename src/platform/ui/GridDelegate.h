#pragma once
// Cell painting and cell editors of a grid view.
#include <QStyledItemDelegate>

namespace ui {

class DBGridView;

// A bar of value / max with the text on it (progress columns and card rows).
void PaintProgress(QPainter* p, const QRect& r, double value, double max, const QString& text, const QWidget* w);

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DBGridView* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // What setModelData does; false when the editor's text was refused (the error is shown).
    bool WriteEditor(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // Enter in a cell editor writes the cell at once (a window's default button must not fire before the text
    // is in the field) and goes no further unless the grid moves to the next cell on Enter; Tab writes it and
    // moves as the grid's options say; in a memo, Shift+Enter or Ctrl+Enter breaks the line.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DBGridView* FGrid;
    mutable int FWriting = 0;  // inside WriteEditor
};

}  // namespace ui
