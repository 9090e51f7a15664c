#pragma once
// Data-aware controls: each shows one field of its data source's current row and writes what the user
// changes into it (putting the dataset in edit when the source's AutoEdit allows). Each exposes the text it
// shows as the Qt property "text", which the required-field validation reads.
//
//     dbtDescripcion->Bind(dtsProduccion, "Descripcion");
//     dlcCliente->Bind(dtsProduccion, "id_cliente");
//     dlcCliente->SetListSource(dtsClientes, "id_cliente", "razon_social");
#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <functional>
#include <memory>

class QTableView;

namespace ui {

class LookupListModel;

// The binding part every control has.
#define UI_DATA_BINDING                                     \
public:                                                     \
    db::DataSource* DataSource() const                      \
    {                                                       \
        return FLink.DataSource();                          \
    }                                                       \
    void SetDataSource(db::DataSource* ds)                  \
    {                                                       \
        FLink.SetDataSource(ds);                            \
    }                                                       \
    const QString& DataField() const                        \
    {                                                       \
        return FLink.DataField();                           \
    }                                                       \
    void SetDataField(const QString& name)                  \
    {                                                       \
        FLink.SetDataField(name);                           \
    }                                                       \
    void Bind(db::DataSource* ds, const QString& fieldName) \
    {                                                       \
        FLink.Bind(ds, fieldName);                          \
    }                                                       \
    db::Field* Field() const                                \
    {                                                       \
        return FLink.Field();                               \
    }                                                       \
    /* runs after the user's change reached the field */    \
    void SetOnChange(std::function<void()> h)               \
    {                                                       \
        FOnChange = std::move(h);                           \
    }                                                       \
                                                            \
private:                                                    \
    DataLink FLink;                                         \
    std::function<void()> FOnChange;

// Text box (also the read-only text box). Text fields limit the input to their width. A record's text shows
// from its start; without the focus, a text wider than the box ends in an ellipsis and shows whole in the
// tool tip.
class DBEdit : public QLineEdit {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBEdit(QWidget* parent = nullptr);
    // Read-only by choice of the window (the field's and dataset's own flags apply as well).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    // The text as the box draws it (cut with an ellipsis when it does not fit and the box has no focus).
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void UpdateFit();
    void DataChanged();
    void Edited(const QString& text);
    bool FReadOnly = false;
};

// Read-only label showing the field's display text, money as money. A text too long for the label ends in
// an ellipsis with the whole text in the tool tip; unbound, it does the same for the text it is given.
class DBText : public QLabel {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBText(QWidget* parent = nullptr);
    // The text as drawn: cut with an ellipsis when it does not fit.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DataChanged();
    void UpdateFit();
};

// Multi-line text.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    UI_DATA_BINDING
public:
    explicit DBMemo(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);

private:
    void DataChanged();
    void Edited();
    bool FReadOnly = false;
    bool FUpdating = false;
};

// Nullable date (or date and time) box: empty text is null; a typed date ("1/3/27", day first) is written
// when it is accepted, and a text that is no date is refused then (see CheckedInput), the field keeping
// its value and the box the text to mend. A text that reads as the value shown writes nothing, so the
// stored time and seconds survive a Tab through the box. An accepted date is shown in the box's format.
// A button, F4 or Alt+Down opens a calendar: the arrows move the day, Page Up and Page Down the month,
// Enter takes the day, Esc closes it. Unbound, the box keeps its own date and runs OnChange when it changes.
class DBDateEdit : public QLineEdit, public CheckedInput {
    Q_OBJECT
    UI_DATA_BINDING
public:
    enum class Kind { Date, DateTime };
    explicit DBDateEdit(QWidget* parent = nullptr, Kind kind = Kind::Date);
    Kind DateKind() const { return FKind; }
    void SetDateKind(Kind k);
    // The date shown, or null.
    QDateTime DateTime() const;
    // Sets the box as if the user had chosen it (null clears).
    void SetDateTime(const QDateTime& dt);
    // Shows a date in an unbound box without running OnChange (the box following another control).
    void ShowDateTime(const QDateTime& dt);
    // Text format (Qt notation) and the texts it reads: day, month and year separated by "/", "-" or ".",
    // with one or two digits for the day and month and two or four for the year (two-digit years fall in the
    // century window of the regional settings), then for a date and time "h:m" or "h:m:s".
    QString DisplayFormat() const;
    static bool ParseDate(const QString& text, Kind kind, QDateTime& out);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    bool AcceptInput() override;
    bool InputTyped() const override { return !isReadOnly() && text() != FShown; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DataChanged();
    void Take(const QDateTime& dt);
    void ShowCalendar();
    Kind FKind;
    bool FReadOnly = false;
    QString FShown;      // the text shown for the value, before any typing
    QDateTime FUnbound;  // the date of an unbound box
};

class DBDateTimeEdit : public DBDateEdit {
    Q_OBJECT
public:
    explicit DBDateTimeEdit(QWidget* parent = nullptr) : DBDateEdit(parent, Kind::DateTime) {}
};

// Nullable money box, exact to the ten-thousandth. Shown with the currency format when it has no focus,
// as a plain number while editing (Tab into it selects the number, so typing replaces it). A typed amount
// is written when it is accepted; a text that is no amount is refused then (see CheckedInput), the field
// keeping its value and the box the text to mend.
class DBCurrencyEdit : public QLineEdit, public CheckedInput {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBCurrencyEdit(QWidget* parent = nullptr);
    // Display format (rtl::FormatCurr pattern); default "$,0.00;-$,0.00".
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& v);
    static bool ParseCurrency(const QString& text, rtl::Currency& out);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    bool AcceptInput() override;
    bool InputTyped() const override { return !isReadOnly() && Typed(); }
    // The amount the box holds: the typed one while it is not yet accepted, else the field's (exact, not
    // as the display format rounds it). False when it holds no amount (empty, null or not an amount).
    bool Value(rtl::Currency& out) const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool Typed() const;
    void DataChanged();
    QString FDisplayFormat;
    bool FReadOnly = false;
    QString FShown;  // the text shown for the value, before any typing
};

// Number box with arrows; a null field shows the minimum's blank text.
class DBSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

private:
    void DataChanged();
    void Edited(double v);
    bool FUpdating = false;
};

// Drop-down list of the rows of a list data source. Shows the row whose key equals the bound field (cut
// with an ellipsis when it does not fit, then whole in the tool tip);
// choosing an item first makes it the list dataset's current row (locate on the key), then sets the field,
// so that field-change rules read the chosen row. Without a bound field it only moves the list's row.
// Delete clears the field. The drop-down's table is made when the list is first opened or searched. The items
// are the list dataset's rows read as they are shown (the first block at once, the rest as the drop-down
// scrolls), so the box costs the rows it shows, not the list's length: the closed box finds the text of its
// key by the key (see db::Dataset::FindKey), and the key's place in the list, with the list counted, is
// worked out when the user opens the list or moves in it.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    UI_DATA_BINDING
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;
    // listFields: the columns of the list ("Folio;Razon_Social"); the box shows ListFieldIndex's column.
    void SetListSource(db::DataSource* list, const QString& keyField, const QString& listFields);
    db::DataSource* ListSource() const { return FListSource; }
    const QString& KeyField() const { return FKeyField; }
    const QString& ListFields() const { return FListFields; }
    int ListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(int i);
    // Column widths in the drop-down (0: automatic) and its minimum width.
    void SetListColumnWidth(int column, int width);
    void SetDropDownWidth(int width) { FDropDownWidth = width; }
    bool HeaderVisible() const { return false; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    QString text() const;
    // The key of the item shown, or null.
    QVariant KeyValue() const;
    // Chooses the item with that key as the user would (null clears).
    void SetKeyValue(const QVariant& key);
    // Shows the item with that key without choosing it (null or a key the list lacks shows none), its place in
    // the counted list found, as for a user about to move in the list (an editor in a grid).
    void ShowKeyValue(const QVariant& key);
    void ReloadList();
    // The text as the box draws it.
    QString ShownText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showPopup() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize ItemsSize(bool minimum) const;
    mutable QSize FSize, FMinimumSize;
    QTableView* EnsureListView();
    void SetModelColumn(int column);
    void UpdateFit();
    void DataChanged();
    void ShowKey(const QVariant& key);
    // The list counted and the shown key's item current, before the user moves in the list.
    void PlaceKey();
    void Choose(int index);
    QTableView* FListView = nullptr;
    LookupListModel* FModel = nullptr;
    QVariant FShownKey;
    // the key shown is in the list but its item is not known yet (no item current): the text found by the key
    bool FUnplaced = false;
    QString FUnplacedText;
    db::DataSource* FListSource = nullptr;
    int FListToken = 0;
    QString FKeyField, FListFields;
    int FListFieldIndex = 0;
    int FDropDownWidth = 0;
    QList<int> FColumnWidths;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// Check box on a Boolean field (null shows unchecked).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBCheckBox(QWidget* parent = nullptr) : DBCheckBox(QString(), parent) {}
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

protected:
    void nextCheckState() override;

private:
    void DataChanged();
    bool FReadOnly = false;
};

// Switch on a Boolean field, with a caption and the texts of its two states; writes at each change.
class DBToggleSwitch : public QAbstractButton {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBToggleSwitch(QWidget* parent = nullptr) : DBToggleSwitch(QString(), parent) {}
    explicit DBToggleSwitch(const QString& caption, QWidget* parent = nullptr);
    void SetStateTexts(const QString& on, const QString& off);
    const QString& StateTextOn() const { return FOn; }
    const QString& StateTextOff() const { return FOff; }
    QString StateText() const { return isChecked() ? FOn : FOff; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void nextCheckState() override;

private:
    void DataChanged();
    QString FOn = QStringLiteral("Si"), FOff = QStringLiteral("No");
};

// Progress bar showing a numeric field.
class DBProgressBar : public QProgressBar {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBProgressBar(QWidget* parent = nullptr);

private:
    void DataChanged();
};

}  // namespace ui
