#pragma once
// Nullable date and date-and-time boxes bound to a field.
#include "platform/ui/DataBinding.h"
#include "platform/ui/Dialog.h"

#include <QDateTime>
#include <QLineEdit>

namespace ui {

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
    // Text format (the field formats' notation) and the texts it reads: day, month and year separated by "/", "-" or
    // ".", with one or two digits for the day and month and two or four for the year (two-digit years fall in the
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

}  // namespace ui
