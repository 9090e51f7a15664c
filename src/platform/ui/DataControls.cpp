#include "platform/ui/DataControls.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QAction>
#include <QCalendarWidget>
#include <QCommonStyle>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QIconEngine>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include <array>

namespace ui {

namespace {

// A new text shows from its start (QLineEdit puts the cursor, and so the view, at its end).
void SetTextKeepingCursor(QLineEdit* e, const QString& t)
{
    if (e->text() == t) return;
    e->setText(t);
    if (!e->hasFocus()) e->setCursorPosition(0);
}

// Where a line edit draws its text: inside the frame, the text margins and the icons of its actions.
QRect TextArea(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    r.adjust(2, 0, -2, 0);  // the line edit's own horizontal margin
    for (const QToolButton* b : e->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible()) continue;
        if (b->geometry().center().x() > r.center().x())
            r.setRight(qMin(r.right(), b->geometry().left() - 1));
        else
            r.setLeft(qMax(r.left(), b->geometry().right() + 1));
    }
    return r;
}

// Runs the user's write; on failure (shown by the guard) the control shows the field again.
void UserWrite(DataLink& link, const QVariant& v, const std::function<void()>& onChange,
               const std::function<void()>& refresh)
{
    bool written = false;
    const bool ok = Guard([&] {
        written = link.Write(v);
        if (written && onChange) onChange();
    });
    if (!ok || !written) refresh();
}

}  // namespace

// ---- DBEdit ---------------------------------------------------------------------------------------------------

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), FLink([this] { DataChanged(); })
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { Edited(t); });
    DataChanged();
}

void DBEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

QString DBEdit::ShownText() const
{
    if (hasFocus()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextArea(this).width());
}

void DBEdit::UpdateFit()
{
    const bool fits = hasFocus() || fontMetrics().horizontalAdvance(text()) <= TextArea(this).width();
    setToolTip(fits ? QString() : text());
}

void DBEdit::paintEvent(QPaintEvent* e)
{
    const QString shown = ShownText();
    if (shown == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // the frame as the line edit draws it, then the text cut where it no longer fits
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(TextArea(this), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

void DBEdit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    UpdateFit();
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    UpdateFit();
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) setCursorPosition(0);
    UpdateFit();
}

void DBEdit::DataChanged()
{
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || !FLink.CanModify());
    int maxLen = 32767;
    if (f && f->DataType() == db::FieldType::String && f->Size() > 0) maxLen = f->Size();
    setMaxLength(maxLen);
    QString t;
    if (f && FLink.DataSet()->RecNo() > 0) t = hasFocus() && !isReadOnly() ? f->Text() : f->DisplayText();
    SetTextKeepingCursor(this, t);
    UpdateFit();
}

void DBEdit::Edited(const QString& text)
{
    // typing back what the field holds changes nothing
    if (db::Field* f = FLink.Field(); f && FLink.DataSet()->RecNo() > 0 && f->AsString() == text) return;
    UserWrite(FLink, text.isEmpty() ? QVariant() : QVariant(text), FOnChange, [this] { DataChanged(); });
}

// ---- DBText ---------------------------------------------------------------------------------------------------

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

// ---- DBMemo ---------------------------------------------------------------------------------------------------

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), FLink([this] { DataChanged(); })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
    DataChanged();
}

void DBMemo::setText(const QString& t)
{
    if (toPlainText() == t) return;
    FUpdating = true;
    setPlainText(t);
    FUpdating = false;
}

void DBMemo::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

void DBMemo::DataChanged()
{
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || !FLink.CanModify());
    setText(f && FLink.DataSet()->RecNo() > 0 ? f->AsString() : QString());
}

void DBMemo::Edited()
{
    if (FUpdating) return;
    const QString t = toPlainText();
    if (db::Field* f = FLink.Field(); f && FLink.DataSet()->RecNo() > 0 && f->AsString() == t) return;
    UserWrite(FLink, t.isEmpty() ? QVariant() : QVariant(t), FOnChange, [this] { DataChanged(); });
}

// ---- DBDateEdit -----------------------------------------------------------------------------------------------

namespace {

// The common style's down arrow, read at the size drawn only. The style's own icon decodes all three of
// its pictures when it is made, and finds their format by probing every image plugin; this one reads the
// picture the style's icon would draw at that size, as PNG, the first time that size is asked for, and
// lets a pixmap icon of the pictures read so far draw it (scaled, greyed or tinted as the style's would).
class DownArrowEngine : public QIconEngine {
public:
    // The common style's pictures of the arrow, smallest first.
    static const std::array<int, 3>& Sizes()
    {
        static const std::array<int, 3> sizes{16, 32, 128};
        return sizes;
    }
    static QString File(int side)
    {
        return QStringLiteral(":/qt-project.org/styles/commonstyle/images/down-%1.png").arg(side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Read(size);
        return FRead.pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Read(rect.size() * painter->device()->devicePixelRatio());
        FRead.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Read(size);
        return FRead.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> out;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int side : Sizes()) out << QSize(side, side);
        return out;
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DownArrowEngine(*this); }

private:
    // The picture a pixmap icon of all three would pick: the smallest at least as big, else the biggest.
    void Read(const QSize& size)
    {
        const qint64 wanted = qint64(size.width()) * size.height();
        int side = Sizes().back();
        for (int s : Sizes())
            if (qint64(s) * s >= wanted) {
                side = s;
                break;
            }
        if (FDone.contains(side)) return;
        FDone << side;
        QImageReader reader(File(side), "png");
        const QImage image = reader.read();
        if (!image.isNull()) FRead.addPixmap(QPixmap::fromImage(image));
    }

    QIcon FRead;
    QList<int> FDone;
};

// The arrow of the date edits' calendar button: the common style's own, read lazily, where the style is
// one that draws it (no icon theme in the way); the style's icon otherwise.
QIcon NewDownArrowIcon(QWidget* edit)
{
    QStyle* style = edit->style();
    const QString name = style->name();
    const bool common = qobject_cast<QCommonStyle*>(style) &&
                        (name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
                         name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0) &&
                        (!QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty());
    if (common && QFile::exists(DownArrowEngine::File(DownArrowEngine::Sizes().front())))
        return QIcon(new DownArrowEngine);
    return style->standardIcon(QStyle::SP_ArrowDown);
}

// The arrow, made once per window rather than once per date edit. Kept as a property of the edit's window,
// so that it goes with the window: nothing of it outlives the window in the host's own objects.
QIcon DownArrowIcon(QWidget* edit)
{
    static const char* const kName = "vrxDownArrowIcon";
    QWidget* window = edit->parentWidget() ? edit->window() : nullptr;
    if (window) {
        const QVariant kept = window->property(kName);
        if (kept.canConvert<QIcon>()) return kept.value<QIcon>();
    }
    const QIcon icon = NewDownArrowIcon(edit);
    if (window) window->setProperty(kName, QVariant::fromValue(icon));
    return icon;
}

}  // namespace

DBDateEdit::DBDateEdit(QWidget* parent, Kind kind) : QLineEdit(parent), FLink([this] { DataChanged(); }), FKind(kind)
{
    QAction* pick = addAction(DownArrowIcon(this), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Calendario"));
    connect(pick, &QAction::triggered, this, [this] { Guard([this] { ShowCalendar(); }); });
    setClearButtonEnabled(false);
    DataChanged();
}

void DBDateEdit::SetDateKind(Kind k)
{
    FKind = k;
    DataChanged();
}

QString DBDateEdit::DisplayFormat() const
{
    return FKind == Kind::Date ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm");
}

bool DBDateEdit::ParseDate(const QString& text, Kind kind, QDateTime& out)
{
    const QString t = text.simplified();
    if (t.isEmpty()) {
        out = QDateTime();
        return true;
    }
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?: (\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return false;
    const bool withTime = m.capturedLength(5) > 0;
    if (withTime && kind == Kind::Date) return false;
    int year = m.captured(4).toInt();
    if (m.capturedLength(4) == 2) {
        // the century that puts the year within the window that ends so many years after today
        const int window = rtl::LocaleSettings().TwoDigitYearCenturyWindow;
        const int base = QDate::currentDate().year() - window;
        year += base / 100 * 100;
        if (window > 0 && year < base) year += 100;
    }
    const QDate date(year, m.captured(3).toInt(), m.captured(1).toInt());
    const QTime time =
        withTime ? QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt()) : QTime(0, 0);
    if (!date.isValid() || !time.isValid()) return false;
    out = QDateTime(date, time);
    return true;
}

QDateTime DBDateEdit::DateTime() const
{
    QDateTime dt;
    return ParseDate(text(), FKind, dt) ? dt : QDateTime();
}

void DBDateEdit::SetDateTime(const QDateTime& dt)
{
    QDateTime v = dt;
    if (v.isValid() && FKind == Kind::Date) v = QDateTime(v.date(), QTime(0, 0));
    Take(v);
}

void DBDateEdit::ShowDateTime(const QDateTime& dt)
{
    if (FLink.DataSource()) return;
    FUnbound = dt.isValid() && FKind == Kind::Date ? QDateTime(dt.date(), QTime(0, 0)) : dt;
    DataChanged();
}

void DBDateEdit::Take(const QDateTime& v)
{
    if (!FLink.DataSource()) {
        const bool changed = v != FUnbound;
        FUnbound = v;
        DataChanged();
        if (changed && FOnChange) Guard(FOnChange);
        return;
    }
    UserWrite(FLink, v.isValid() ? QVariant(v) : QVariant(), FOnChange, [this] { DataChanged(); });
    DataChanged();
}

void DBDateEdit::SetReadOnly(bool v)
{
    FReadOnly = v;
    DataChanged();
}

void DBDateEdit::DataChanged()
{
    const bool bound = FLink.DataSource() != nullptr;
    db::Field* f = FLink.Field();
    setReadOnly(FReadOnly || (bound && !FLink.CanModify()));
    QDateTime dt = FUnbound;
    if (bound) dt = f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() ? f->AsQDateTime() : QDateTime();
    FShown = dt.isValid() ? dt.toString(DisplayFormat()) : QString();
    SetTextKeepingCursor(this, FShown);
}

bool DBDateEdit::AcceptInput()
{
    SetCheckPending(false);
    if (isReadOnly()) return true;
    const QString typed = text();
    QDateTime dt, shown;
    if (ParseDate(typed, FKind, dt)) {
        // the text still reads as the value shown: the value stays as it is, to its last millisecond
        if (!ParseDate(FShown, FKind, shown) || dt != shown)
            Take(dt);
        else
            DataChanged();
        return true;
    }
    // refused: the field keeps its value, the box the text for the user to mend
    setFocus(Qt::OtherFocusReason);
    Guard([&] { throw rtl::EConvertError(QStringLiteral("'%1' no es una fecha válida").arg(typed)); });
    setFocus(Qt::OtherFocusReason);
    return false;
}

void DBDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter takes the typed date first; a refused one goes no further (no default button after the box)
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !isReadOnly() && text() != FShown && !AcceptInput()) {
        e->accept();
        return;
    }
    const bool altDown = e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier;
    if ((e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) || altDown) {
        e->accept();
        Guard([this] { ShowCalendar(); });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DBDateEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // leaving the window (Cancel, Esc, the close box) shows the stored value again, without a box
    if (!isReadOnly() && !InputLeft(this, e) && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::ActiveWindowFocusReason)
        DataChanged();
}

void DBDateEdit::ShowCalendar()
{
    if (isReadOnly()) return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(popup);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    cal->setFirstDayOfWeek(FirstDayOfWeek());
    lay->addWidget(cal);
    const QDateTime cur = DateTime();
    if (cur.isValid()) cal->setSelectedDate(cur.date());
    // a click or Enter takes the day (keeping the time of a date and time); Esc closes the pop-up
    auto take = [this, popup, cur](QDate d) {
        const QTime t = cur.isValid() && FKind == Kind::DateTime ? cur.time() : QTime(0, 0);
        popup->close();
        SetDateTime(QDateTime(d, t));
    };
    connect(cal, &QCalendarWidget::clicked, popup, take);
    connect(cal, &QCalendarWidget::activated, popup, take);
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    if (auto* days = cal->findChild<QAbstractItemView*>()) days->setFocus(Qt::PopupFocusReason);
}

// ---- DBCurrencyEdit -------------------------------------------------------------------------------------------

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

// ---- DBSpinEdit -----------------------------------------------------------------------------------------------

DBSpinEdit::DBSpinEdit(QWidget* parent) : QDoubleSpinBox(parent), FLink([this] { DataChanged(); })
{
    setDecimals(0);
    setRange(-1e12, 1e12);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) { Edited(v); });
    DataChanged();
}

void DBSpinEdit::DataChanged()
{
    FUpdating = true;
    db::Field* f = FLink.Field();
    setReadOnly(!FLink.CanModify());
    setValue(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() ? f->AsFloat() : 0.0);
    FUpdating = false;
}

void DBSpinEdit::Edited(double v)
{
    if (FUpdating) return;
    db::Field* f = FLink.Field();
    if (f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsFloat() == v) return;
    QVariant value = v;
    if (f && (f->DataType() == db::FieldType::Integer || f->DataType() == db::FieldType::SmallInt ||
              f->DataType() == db::FieldType::LargeInt))
        value = qint64(qRound64(v));
    UserWrite(FLink, value, FOnChange, [this] { DataChanged(); });
}

// ---- DBLookupComboBox -----------------------------------------------------------------------------------------

// The rows of a lookup's list dataset as the box and its drop-down see them: read from the dataset when they
// are shown, fetched a block at a time as the views need them, never copied. A row being inserted into the
// list is not an item.
class LookupListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Reset(db::Dataset* d, const QString& keyField, const QStringList& listFields)
    {
        beginResetModel();
        FData = d && d->Active() ? d : nullptr;
        FKey = FData ? FData->FindField(keyField) : nullptr;
        if (!FKey) FData = nullptr;
        FCols.clear();
        if (FData)
            for (const QString& n : listFields) FCols.push_back(FData->FindField(n.trimmed()));
        // the first block, as a view shows its first page
        if (FData) FData->FetchUpTo(FData->FetchBlockSize() - 1);
        FInsertAt = InsertIndex();
        FRows = Counted();
        endResetModel();
    }

    // Tells the views of the rows the dataset has read since; false when its rows changed in another way.
    bool Sync()
    {
        if (!FData) return true;
        if (!FData->Active() || InsertIndex() != FInsertAt) return false;
        const int n = Counted();
        if (n < FRows || (FRows == 0 && n > 0)) return false;
        if (n > FRows) {
            beginInsertRows({}, FRows, n - 1);
            FRows = n;
            endInsertRows();
        }
        return true;
    }

    // From now on the items are every row of the list, counted (the drop-down's scroll bar, End, Page Down);
    // until then the rows read so far. False when the rows changed in another way.
    bool CountAll()
    {
        if (FCountAll) return true;
        FCountAll = true;
        return Sync();
    }

    // The item of the key and the text of `column` in it, without reading the rows before it where the
    // dataset can: the item is -1 while its row has not been read. False when no row has the key.
    bool FindKey(const QVariant& key, int column, int hint, int& item, QString& text)
    {
        item = -1;
        text.clear();
        if (key.isNull() || !FData) return false;
        db::Field* shown = column >= 0 && column < int(FCols.size()) ? FCols[size_t(column)] : nullptr;
        if (hint >= 0 && hint < FRows && db::ValuesEqual(FData->ValueAt(DatasetRow(hint), *FKey), key)) {
            item = hint;
            if (shown) text = FData->DisplayTextAt(DatasetRow(hint), *shown);
            return true;
        }
        int row = -1;
        if (!FData->FindKey(*FKey, key, shown, row, text)) return false;
        if (row >= 0) {
            Sync();
            item = FInsertAt >= 0 && row > FInsertAt ? row - 1 : row;
            if (item >= FRows) item = -1;
        }
        return true;
    }

    // The item of the key (`hint` first), reading further rows until it comes; -1 when no row has it. The
    // views hear of the rows read once, at the end.
    int Find(const QVariant& key, int hint = -1)
    {
        if (key.isNull() || !FData) return -1;
        if (hint >= 0 && hint < FRows && db::ValuesEqual(FData->ValueAt(DatasetRow(hint), *FKey), key)) return hint;
        int found = -1;
        for (int i = 0; found < 0; ++i) {
            const int row = DatasetRow(i);
            if (!FData->FetchUpTo(row)) break;
            if (db::ValuesEqual(FData->ValueAt(row, *FKey), key)) found = i;
        }
        Sync();
        return found < FRows ? found : -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !FData ? 0 : qMax(1, int(FCols.size()));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!FData || !FData->Active() || !index.isValid() || index.row() >= FRows) return {};
        const int row = DatasetRow(index.row());
        if (role == Qt::UserRole) return index.column() == 0 ? FData->ValueAt(row, *FKey) : QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        db::Field* f = index.column() < int(FCols.size()) ? FCols[size_t(index.column())] : nullptr;
        return f ? FData->DisplayTextAt(row, *f) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && FData && FData->Active() && !FData->FetchedAll();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent)) return;
        FData->FetchUpTo(FData->LoadedRowCount() + FData->FetchBlockSize() - 1);
        Sync();
    }
    // The user's search goes through every row of the list.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        auto* self = const_cast<LookupListModel*>(this);
        while (self->canFetchMore({})) self->fetchMore({});
        return QAbstractTableModel::match(start, role, value, hits, flags);
    }

private:
    int InsertIndex() const { return FData && FData->State() == db::DataSetState::Insert ? FData->RecNo() - 1 : -1; }
    // every row of the list, counted without reading them where the dataset can, or the rows read so far (the
    // row in insert left out)
    int Counted() const
    {
        if (!FData) return 0;
        if (FCountAll) return FData->RecordCount();
        return FData->LoadedRowCount() - (InsertIndex() >= 0 ? 1 : 0);
    }
    int DatasetRow(int item) const { return FInsertAt >= 0 && item >= FInsertAt ? item + 1 : item; }

    db::Dataset* FData = nullptr;
    db::Field* FKey = nullptr;
    std::vector<db::Field*> FCols;
    int FRows = 0;
    int FInsertAt = -1;
    bool FCountAll = false;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), FLink([this] { DataChanged(); })
{
    // the list's table is made at its first need (see EnsureListView): the closed box reads the model alone
    FModel = new LookupListModel(this);
    setModel(FModel);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int i) { Choose(i); });
    // the key shown, kept for a reload of the list: its rows may have moved by then
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FUpdating) return;
        FShownKey = i < 0 ? QVariant() : model()->index(i, 0).data(Qt::UserRole);
        FUnplaced = false;
        FUnplacedText.clear();
    });
}

QTableView* DBLookupComboBox::EnsureListView()
{
    if (FListView) return FListView;
    auto* view = new QTableView(this);
    view->horizontalHeader()->setVisible(false);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setView(view);
    FListView = view;
    return view;
}

void DBLookupComboBox::SetModelColumn(int column)
{
    if (column == modelColumn()) return;
    // setting a column makes QComboBox build a list of its own: ours is made first, to be the one kept
    EnsureListView();
    setModelColumn(column);
}

DBLookupComboBox::~DBLookupComboBox()
{
    if (FListSource && FListToken) FListSource->Unsubscribe(FListToken);
}

void DBLookupComboBox::SetListSource(db::DataSource* list, const QString& keyField, const QString& listFields)
{
    if (FListSource && FListToken) FListSource->Unsubscribe(FListToken);
    FListSource = list;
    FListToken = 0;
    FKeyField = keyField;
    FListFields = listFields;
    if (FListSource)
        FListToken = FListSource->Subscribe([this](db::DataEvent e, db::Field*) {
            if (e == db::DataEvent::ActiveChanged || e == db::DataEvent::DataSetChanged || !FModel->Sync())
                ReloadList();
        });
    ReloadList();
}

void DBLookupComboBox::SetListFieldIndex(int i)
{
    FListFieldIndex = i;
    SetModelColumn(i);
    if (FUnplaced) {
        const QVariant key = FShownKey;
        FUnplaced = false;
        ShowKey(key);  // the text of the new column
    }
}

void DBLookupComboBox::SetListColumnWidth(int column, int width)
{
    while (FColumnWidths.size() <= column) FColumnWidths.append(0);
    FColumnWidths[column] = width;
}

void DBLookupComboBox::ReloadList()
{
    const QVariant shown = FLink.DataSource() ? FLink.Value() : FShownKey;
    FUpdating = true;
    const QStringList names = FListFields.split(u';', Qt::SkipEmptyParts);
    FModel->Reset(FListSource ? FListSource->DataSet() : nullptr, FKeyField, names);
    SetModelColumn(qBound(0, FListFieldIndex, qMax(0, int(names.size()) - 1)));
    // as QComboBox, the size follows the items until the box is first shown, then stays
    if (!isVisible()) {
        FSize = FMinimumSize = QSize();
        updateGeometry();
    }
    FUpdating = false;
    FUnplaced = false;
    ShowKey(shown);
}

QString DBLookupComboBox::text() const
{
    if (FUnplaced) return FUnplacedText;
    return currentIndex() < 0 ? QString() : currentText();
}

QVariant DBLookupComboBox::KeyValue() const
{
    if (FUnplaced) return FShownKey;
    const int i = currentIndex();
    if (i < 0) return {};
    return model()->index(i, 0).data(Qt::UserRole);
}

namespace {

// The widths of item texts measured so far in the process, per font: the same lists come back in window after
// window, and measuring a text shapes it. Bounded: a full cache starts again.
using TextWidths = QHash<QString, QHash<QString, int>>;
Q_GLOBAL_STATIC(TextWidths, gTextWidths)
constexpr int kTextWidthsKept = 4096;

}  // namespace

// As QComboBox sizes itself to its widest item, over the first items only: a long list is not measured whole.
QSize DBLookupComboBox::ItemsSize(bool minimum) const
{
    QSize& cached = minimum ? FMinimumSize : FSize;
    if (cached.isValid()) return cached;
    constexpr int kItemsMeasured = 50;
    const QFontMetrics& fm = fontMetrics();
    QSize sh(0, qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    const int n = qMin(count(), kItemsMeasured);
    if (n == 0) sh.setWidth(7 * fm.horizontalAdvance(u'x'));
    QHash<QString, int>& widths = (*gTextWidths)[font().key()];
    for (int i = 0; i < n; ++i) {
        const QString t = itemText(i);
        auto it = widths.constFind(t);
        if (it == widths.constEnd()) {
            if (widths.size() >= kTextWidthsKept) widths.clear();
            it = widths.insert(t, fm.boundingRect(t).width());
        }
        sh.setWidth(qMax(sh.width(), *it));
    }
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    cached = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
    return cached;
}

QSize DBLookupComboBox::sizeHint() const
{
    return ItemsSize(false);
}

QSize DBLookupComboBox::minimumSizeHint() const
{
    return ItemsSize(true);
}

void DBLookupComboBox::ShowKey(const QVariant& key)
{
    if (FUnplaced && db::ValuesEqual(key, FShownKey)) return;  // still the text found by the key
    int item = -1;
    QString shown;
    const bool found = FModel->FindKey(key, modelColumn(), FUnplaced ? -1 : currentIndex(), item, shown);
    FUpdating = true;
    setCurrentIndex(item);
    FUpdating = false;
    FShownKey = found ? key : QVariant();
    FUnplaced = found && item < 0;
    FUnplacedText = FUnplaced ? shown : QString();
    update();
    UpdateFit();
}

void DBLookupComboBox::ShowKeyValue(const QVariant& key)
{
    ShowKey(key);
    PlaceKey();
}

void DBLookupComboBox::PlaceKey()
{
    if (!FModel->CountAll()) ReloadList();
    if (!FUnplaced) return;
    const int found = FModel->Find(FShownKey);
    FUpdating = true;
    setCurrentIndex(found);
    FUpdating = false;
    if (found < 0) FShownKey = QVariant();
    FUnplaced = false;
    FUnplacedText.clear();
    UpdateFit();
}

QString DBLookupComboBox::ShownText() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(text(), Qt::ElideRight, field.width() - 2);
}

void DBLookupComboBox::UpdateFit()
{
    setToolTip(ShownText() == text() ? QString() : text());
}

void DBLookupComboBox::paintEvent(QPaintEvent*)
{
    // as QComboBox paints itself, with the text cut at a character and an ellipsis instead of anywhere
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = ShownText();
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void DBLookupComboBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) FSize = FMinimumSize = QSize();
    QComboBox::changeEvent(e);
}

void DBLookupComboBox::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    UpdateFit();
}

void DBLookupComboBox::DataChanged()
{
    if (FLink.DataSource()) ShowKey(FLink.Value());
    setEnabled(true);
}

void DBLookupComboBox::SetKeyValue(const QVariant& key)
{
    if (key.isNull()) {
        Choose(-1);
        return;
    }
    const int i = FModel->Find(key);
    if (i >= 0) Choose(i);
}

void DBLookupComboBox::Choose(int index)
{
    if (FUpdating) return;
    const bool bound = FLink.DataSource() != nullptr;
    if (FReadOnly || (bound && !FLink.CanModify())) {
        DataChanged();
        return;
    }
    const QVariant key = index >= 0 ? model()->index(index, 0).data(Qt::UserRole) : QVariant();
    // choosing the item shown again writes nothing
    db::Field* f = FLink.Field();
    const bool same = bound && f && FLink.DataSet()->RecNo() > 0 &&
                      (key.isNull() ? f->IsNull() : !f->IsNull() && db::ValuesEqual(f->Value(), key));
    bool ok = Guard([&] {
        // the list's current row first: field-change rules read it
        if (!key.isNull() && FListSource && FListSource->DataSet()) FListSource->DataSet()->Locate(FKeyField, key);
        if (same) {
            ShowKey(key);
            return;
        }
        if (bound) {
            if (!FLink.Write(key)) {
                DataChanged();
                return;
            }
        }
        ShowKey(key);
        if (FOnChange) FOnChange();
    });
    if (!ok && bound) DataChanged();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        Choose(-1);
        e->accept();
        return;
    }
    // a typed character searches the list through its view
    const QString typed = e->text();
    const bool search = !typed.isEmpty() && typed.at(0).isPrint();
    if (search) EnsureListView();
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Space: PlaceKey(); break;
    default:
        if (search) PlaceKey();
    }
    QComboBox::keyPressEvent(e);
}

void DBLookupComboBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty()) {
        EnsureListView();
        PlaceKey();
    }
    QComboBox::inputMethodEvent(e);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* e)
{
    PlaceKey();
    QComboBox::wheelEvent(e);
}

void DBLookupComboBox::showPopup()
{
    PlaceKey();
    QTableView* v = EnsureListView();
    v->resizeColumnsToContents();
    int total = 0;
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (c < FColumnWidths.size() && FColumnWidths[c] > 0) v->setColumnWidth(c, FColumnWidths[c]);
        total += v->columnWidth(c);
    }
    v->horizontalHeader()->setStretchLastSection(true);
    v->setMinimumWidth(qMax(qMax(width(), FDropDownWidth), total + 4));
    QComboBox::showPopup();
}

// ---- DBCheckBox -----------------------------------------------------------------------------------------------

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), FLink([this] { DataChanged(); })
{
    DataChanged();
}

void DBCheckBox::DataChanged()
{
    db::Field* f = FLink.Field();
    const QSignalBlocker block(this);
    setChecked(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsBoolean());
}

void DBCheckBox::nextCheckState()
{
    if (FReadOnly || !FLink.CanModify()) return;
    const bool target = !isChecked();
    UserWrite(FLink, target, FOnChange, [this] { DataChanged(); });
    DataChanged();
}

// ---- DBToggleSwitch -------------------------------------------------------------------------------------------

DBToggleSwitch::DBToggleSwitch(const QString& caption, QWidget* parent)
    : QAbstractButton(parent), FLink([this] { DataChanged(); })
{
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    DataChanged();
}

void DBToggleSwitch::SetStateTexts(const QString& on, const QString& off)
{
    FOn = on;
    FOff = off;
    updateGeometry();
    update();
}

QSize DBToggleSwitch::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height() + 6;
    const int states = qMax(fm.horizontalAdvance(FOn), fm.horizontalAdvance(FOff));
    return {fm.horizontalAdvance(text()) + 8 + 2 * h + 6 + states + 4, h};
}

void DBToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int h = height() - 2;
    int x = 0;
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, 0, fm.horizontalAdvance(text()) + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x = fm.horizontalAdvance(text()) + 8;
    }
    const QRectF track(x, 1, 2 * h, h);
    const QColor on = isEnabled() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : palette().color(QPalette::Mid));
    p.drawRoundedRect(track, h / 2.0, h / 2.0);
    p.setBrush(palette().color(QPalette::Base));
    const double knob = h - 4;
    p.drawEllipse(QRectF(isChecked() ? track.right() - knob - 2 : track.left() + 2, track.top() + 2, knob, knob));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), h / 2.0, h / 2.0);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(track.right() + 6, 0, width() - track.right() - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
               StateText());
}

void DBToggleSwitch::DataChanged()
{
    db::Field* f = FLink.Field();
    const QSignalBlocker block(this);
    setChecked(f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() && f->AsBoolean());
    update();
}

void DBToggleSwitch::nextCheckState()
{
    if (!FLink.CanModify()) return;
    UserWrite(FLink, !isChecked(), FOnChange, [this] { DataChanged(); });
    DataChanged();
}

// ---- DBProgressBar --------------------------------------------------------------------------------------------

DBProgressBar::DBProgressBar(QWidget* parent) : QProgressBar(parent), FLink([this] { DataChanged(); })
{
    setRange(0, 100);
    DataChanged();
}

void DBProgressBar::DataChanged()
{
    db::Field* f = FLink.Field();
    const double v = f && FLink.DataSet()->RecNo() > 0 && !f->IsNull() ? f->AsFloat() : 0.0;
    setValue(qBound(minimum(), int(qRound(v)), maximum()));
}

}  // namespace ui
