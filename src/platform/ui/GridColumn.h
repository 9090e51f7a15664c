#pragma once
// A grid column: the field it shows, its caption, look and cell editor.
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QPainter;
class QRect;

namespace db {
class DataSource;
class Field;
}  // namespace db

namespace ui {

enum class ColumnEditor { Default, Text, Memo, Currency, Date, DateTime, Spin, Lookup, Check, Button, Progress };

class GridColumn {
public:
    QString Name;       // the window's component name, optional
    QString FieldName;  // empty for a button column
    QString Caption;    // empty: the field's display label
    bool Visible = true;
    int Width = 0;  // 0: automatic
    ColumnEditor Editor = ColumnEditor::Default;
    bool ReadOnly = false;
    QString DisplayFormat;  // a field's format: numbers and money (rtl::FormatFloat / FormatCurr), dates
                            // (rtl::FormatDateTime); empty: the field's text
    // Lookup editor: the list, its key and its columns; the cell shows the ListFieldIndex column.
    db::DataSource* ListSource = nullptr;
    QString KeyField, ListFields;
    int ListFieldIndex = 0;
    int DropDownWidth = 0;
    // A lookup whose list is read only when it is needed (a catalogue of many thousand rows): the text a
    // key shows, found without the list, and what reads the list before an editor lists its rows. Unset, a
    // cell looks its key up in the list as the list stands.
    std::function<QString(const QVariant& key)> LookupText;
    std::function<void()> OnListNeeded;
    // Button column: its text and what a click does (the grid has moved to the row first).
    QString ButtonText = QStringLiteral("...");
    std::function<void()> OnButtonClick;
    // Progress column: the value of a full bar.
    double ProgressMax = 100;
    QColor Color;        // cells, header and footer background
    QColor HeaderColor;  // the header's own background (else Color)
    bool Bold = false;
    // Card views: the lines a row takes, whether its caption shows, and whether it starts a new layer (a
    // band below the rows before it). A row with a Width leaves the rest of its band to the rows after it.
    int CardLines = 1;
    bool CardCaption = true;
    bool CardNewLayer = false;
    // Draws the cell's value in the bounds instead of the text (card views); true when it drew. Called for
    // each paint of the cell.
    std::function<bool(QPainter& canvas, const QRect& bounds, int row)> OnCustomDrawCell;
    // Button column: a glyph in place of the text, also shown centred in the header when HeaderGlyph.
    QIcon Glyph;
    bool HeaderGlyph = false;
    // Lookup editor: widths of the list's columns in the drop-down (0: automatic).
    QList<int> ListColumnWidths;
    // A text cell with an ellipsis button at its right edge, which runs OnButtonClick.
    bool EllipsisButton = false;
    // Memo cells: lines of text a row shows (0: one).
    int MemoLines = 0;

    GridColumn& SetLookup(db::DataSource* list, const QString& keyField, const QString& listFields, int shownIndex = 0)
    {
        Editor = ColumnEditor::Lookup;
        ListSource = list;
        KeyField = keyField;
        ListFields = listFields;
        ListFieldIndex = shownIndex;
        return *this;
    }
    QString ListDisplayField() const;
};

// The editor a column uses: its own, or the one its field's type calls for.
ColumnEditor EffectiveEditor(const GridColumn& c, const db::Field* f);
// Money fields add and compare exactly.
bool IsMoneyField(const db::Field* f);

}  // namespace ui
