#include "platform/ui/DBDateEdit.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControlSupport.h"
#include "platform/ui/ExceptionGuard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCommonStyle>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

namespace ui {

using detail::SetTextKeepingCursor;
using detail::UserWrite;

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
    return FKind == Kind::Date ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn");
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
    FShown = dt.isValid() ? rtl::FormatDateTime(DisplayFormat(), dt) : QString();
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

}  // namespace ui
