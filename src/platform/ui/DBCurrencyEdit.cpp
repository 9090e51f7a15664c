#include "platform/ui/DBCurrencyEdit.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/DataControlSupport.h"
#include "platform/ui/ExceptionGuard.h"

#include <QFocusEvent>

namespace ui {

using detail::SetTextKeepingCursor;
using detail::UserWrite;

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent)
    : QLineEdit(parent), FLink([this] { DataChanged(); }), FDisplayFormat(rtl::MoneyFormat())
{
    setAlignment(Qt::AlignRight);
    DataChanged();
}

void DBCurrencyEdit::SetDisplayFormat(const QString& v)
{
    FDisplayFormat = v;
    DataChanged();
}

bool DBCurrencyEdit::ParseCurrency(const QString& text, rtl::Currency& out)
{
    const rtl::FormatSettings& fs = rtl::LocaleSettings();
    QString t = text;
    t.remove(fs.CurrencyString);
    t.remove(fs.ThousandSeparator);
    t.remove(u' ');
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    if (fs.DecimalSeparator != u'.') t.replace(fs.DecimalSeparator, u'.');
    if (t.isEmpty() || t == u"-" || t == u".") return false;
    if (!rtl::Currency::TryFromString(t, out)) return false;
    if (negative) out = -out;
    return true;
}

void DBCurrencyEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

void DBCurrencyEdit::DataChanged()
{
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || !FLink.CanModify());
    QString t;
    if (f && FLink.DataSet()->RecNo() > 0 && !f->IsNull()) {
        const rtl::Currency c = f->AsCurrency();
        if (hasFocus() && !isReadOnly()) {
            t = c.ToString();
            if (rtl::LocaleSettings().DecimalSeparator != u'.') t.replace(u'.', rtl::LocaleSettings().DecimalSeparator);
        } else {
            t = rtl::FormatCurr(FDisplayFormat, c);
        }
    }
    FShown = t;
    SetTextKeepingCursor(this, t);
}

bool DBCurrencyEdit::Typed() const
{
    if (text() == FShown) return false;
    // a text that reads as the amount shown ("100" for "100.00") is no change either
    rtl::Currency typed, shown;
    const bool typedEmpty = text().trimmed().isEmpty(), shownEmpty = FShown.trimmed().isEmpty();
    if (typedEmpty || shownEmpty) return typedEmpty != shownEmpty;
    return !ParseCurrency(text(), typed) || !ParseCurrency(FShown, shown) || typed != shown;
}

bool DBCurrencyEdit::Value(rtl::Currency& out) const
{
    if (Typed()) return !text().trimmed().isEmpty() && ParseCurrency(text(), out);
    db::Field* f = FLink.Field();
    if (!f || FLink.DataSet()->RecNo() <= 0 || f->IsNull()) return false;
    out = f->AsCurrency();
    return true;
}

void DBCurrencyEdit::focusInEvent(QFocusEvent* e)
{
    // the plain number replaces the formatted one unless the box still holds a text being mended
    if (!Typed()) DataChanged();
    QLineEdit::focusInEvent(e);
    // reached by the keyboard, the whole amount is selected, so that typing replaces it
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
        e->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

bool DBCurrencyEdit::AcceptInput()
{
    SetCheckPending(false);
    if (isReadOnly()) return true;
    if (!Typed()) {
        if (!hasFocus()) DataChanged();
        return true;
    }
    const QString typed = text();
    rtl::Currency c;
    if (typed.trimmed().isEmpty() || ParseCurrency(typed, c)) {
        const QVariant v = typed.trimmed().isEmpty() ? QVariant() : QVariant::fromValue(c);
        UserWrite(FLink, v, FOnChange, [this] { DataChanged(); });
        DataChanged();
        return true;
    }
    // refused: the field keeps its value, the box the text for the user to mend
    setFocus(Qt::OtherFocusReason);
    Guard([&] { throw rtl::EConvertError(QStringLiteral("'%1' no es un importe válido").arg(typed)); });
    setFocus(Qt::OtherFocusReason);
    return false;
}

void DBCurrencyEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    const bool checking = InputLeft(this, e);
    // a typed text waits for its check, or for the focus to come back from a pop-up or another window;
    // otherwise the box shows the value with the currency format
    const bool away = e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason;
    if (Typed() && (checking || away)) return;
    DataChanged();
}

}  // namespace ui
