#pragma once
// A nullable money box bound to a field.
#include "platform/rtl/Currency.h"
#include "platform/ui/DataBinding.h"
#include "platform/ui/Dialog.h"

#include <QLineEdit>

namespace ui {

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

}  // namespace ui
