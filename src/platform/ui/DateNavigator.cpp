/*
 * Draws FRows consecutive months from FFirst, one under another. Each month has a title bar, a row
 * of narrow Spanish day names and a grid of day cells, with FDate highlighted. All geometry comes
 * from the font, and DayRect and DayAt share the same cell arithmetic, so painting and hit-testing
 * agree. The arrow buttons only shift the first month. Day clicks and the arrow and page keys go
 * through Choose, which selects the day and runs OnDateChanged only on a real change. Each year's
 * holidays are cached until the rule is replaced.
 */
#include "platform/ui/DateNavigator.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

namespace {

const QLocale& Spanish()
{
    return rtl::SpanishMexicoLocale();
}

}  // namespace

DateNavigator::DateNavigator(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    FDate = rtl::Clock::Now().date();
    FFirst = QDate(FDate.year(), FDate.month(), 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QColor DateNavigator::HolidayColor()
{
    return QColor(128, 0, 0);
}

void DateNavigator::SetRowCount(int rows)
{
    // A count below 1 becomes 1, so sizeHint, DayAt and painting always have at least one month.
    FRows = std::max(1, rows);
    updateGeometry();
    update();
}

void DateNavigator::SetFirstMonth(const QDate& d)
{
    FFirst = QDate(d.year(), d.month(), 1);
    update();
}

void DateNavigator::SetDate(const QDate& d)
{
    if (!d.isValid()) return;
    FDate = d;
    const QDate month(d.year(), d.month(), 1);
    // Example: with FRows 4 and FFirst in March, a June date leaves the view alone, while a July
    // or February date makes its own month the first shown.
    if (month < FFirst || month > FFirst.addMonths(FRows - 1)) FFirst = month;
    update();
}

void DateNavigator::SetHolidayRule(HolidayRule rule)
{
    FHolidayRule = std::move(rule);
    // The cached years were built with the old rule.
    FHolidays.clear();
    update();
}

bool DateNavigator::IsHoliday(const QDate& d) const
{
    if (!FHolidayRule || !d.isValid()) return false;
    auto year = FHolidays.find(d.year());
    // The cache is mutable because IsHoliday is const; each year calls the rule once.
    if (year == FHolidays.end()) year = FHolidays.insert(d.year(), FHolidayRule(d.year()));
    return year->contains(d);
}

int DateNavigator::CellW() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12;
}
int DateNavigator::CellH() const
{
    return fontMetrics().height() + 3;
}
int DateNavigator::MonthH() const
{
    // Title row, day-name row and up to six week rows make eight cell heights; the extra 8 pixels
    // hold the gaps between them. Example: with ch 16, MonthH is 136 and a sixth week ends at 134.
    return CellH() * 8 + 8;
}

QSize DateNavigator::sizeHint() const
{
    return {CellW() * 7 + 12, MonthH() * FRows};
}

QRect DateNavigator::PriorButtonRect() const
{
    return {4, 2, CellH(), CellH()};
}
QRect DateNavigator::NextButtonRect() const
{
    // The right edge, 7*CellW+8, matches the right edge of the title bar.
    return {CellW() * 7 + 8 - CellH(), 2, CellH(), CellH()};
}

QRect DateNavigator::DayRect(const QDate& d) const
{
    for (int m = 0; m < FRows; ++m) {
        const QDate first = FFirst.addMonths(m);
        if (d.year() != first.year() || d.month() != first.month()) continue;
        // lead counts the blank cells before day 1. Example: with FirstDayOfWeek() returning
        // Monday (1) and a month starting on Wednesday (3), lead is 2; day 6 gives cell 7, which
        // is column 0 of the second week.
        const int lead = (first.dayOfWeek() - FirstDayOfWeek() + 7) % 7;
        const int cell = lead + d.day() - 1;
        return {6 + (cell % 7) * CellW(), m * MonthH() + 2 + CellH() * 2 + 4 + (cell / 7) * CellH(), CellW(), CellH()};
    }
    return {};
}

QDate DateNavigator::DayAt(const QPoint& p) const
{
    // Points over a title, the day names or blank cells match no DayRect and give an invalid date.
    const int m = p.y() / MonthH();
    if (m < 0 || m >= FRows) return {};
    const QDate first = FFirst.addMonths(m);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const QDate d(first.year(), first.month(), day);
        if (DayRect(d).contains(p)) return d;
    }
    return {};
}

void DateNavigator::Choose(const QDate& d)
{
    if (!d.isValid()) return;
    // This is compared before SetDate overwrites FDate.
    const bool changed = d != FDate;
    SetDate(d);
    // Clicking the selected day again does not run the handler, and neither does an invalid date
    // from DayAt.
    if (changed && OnDateChanged) Guard(OnDateChanged);
}

void DateNavigator::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (PriorButtonRect().contains(p)) {
        // The arrows move only the months shown; the selection and OnDateChanged are left
        // untouched.
        SetFirstMonth(FFirst.addMonths(-1));
        return;
    }
    if (NextButtonRect().contains(p)) {
        SetFirstMonth(FFirst.addMonths(1));
        return;
    }
    Choose(DayAt(p));
}

void DateNavigator::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left: Choose(FDate.addDays(-1)); break;
    case Qt::Key_Right: Choose(FDate.addDays(1)); break;
    case Qt::Key_Up: Choose(FDate.addDays(-7)); break;
    case Qt::Key_Down: Choose(FDate.addDays(7)); break;
    // QDate::addMonths clamps to the month's last day, so January 31 moves to the end of February.
    case Qt::Key_PageUp: Choose(FDate.addMonths(-1)); break;
    case Qt::Key_PageDown: Choose(FDate.addMonths(1)); break;
    // Other keys go to the base class, which leaves the event for the parent.
    default: QWidget::keyPressEvent(e); return;
    }
}

void DateNavigator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const int cw = CellW(), ch = CellH();
    QFont bold = font();
    bold.setBold(true);
    const QDate today = rtl::Clock::Now().date();
    for (int m = 0; m < FRows; ++m) {
        const QDate first = FFirst.addMonths(m);
        const int top = m * MonthH() + 2;
        const QRect title(4, top, cw * 7 + 4, ch);
        p.fillRect(title, palette().color(QPalette::Button));
        p.setFont(bold);
        p.setPen(palette().color(QPalette::ButtonText));
        QString name = Spanish().standaloneMonthName(first.month());
        if (!name.isEmpty()) name[0] = name[0].toUpper();
        p.drawText(title, Qt::AlignCenter, QStringLiteral("%1 %2").arg(name).arg(first.year()));
        // The arrows are drawn only on the first month's title, where PriorButtonRect and
        // NextButtonRect lie.
        if (m == 0) {
            p.drawText(PriorButtonRect(), Qt::AlignCenter, QStringLiteral("◀"));
            p.drawText(NextButtonRect(), Qt::AlignCenter, QStringLiteral("▶"));
        }
        p.setFont(font());
        for (int i = 0; i < 7; ++i) {
            // This maps column i to a Qt weekday from FirstDayOfWeek(). Example: with Sunday (7),
            // i 0 gives 7 and i 1 gives Monday (1).
            const int day = (FirstDayOfWeek() - 1 + i) % 7 + 1;
            p.setPen(day == Qt::Sunday ? palette().color(QPalette::PlaceholderText) : palette().color(QPalette::Text));
            p.drawText(QRect(6 + i * cw, top + ch + 2, cw, ch), Qt::AlignCenter,
                       Spanish().standaloneDayName(day, QLocale::NarrowFormat));
        }
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(6, top + 2 * ch + 3, 6 + 7 * cw, top + 2 * ch + 3);
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            const QDate d(first.year(), first.month(), day);
            const QRect r = DayRect(d);
            if (d == FDate) p.fillRect(r, palette().color(QPalette::Highlight));
            if (d == today) {
                p.setPen(QColor(200, 0, 0));
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            // Later assignments win: selected text over holiday colour over non-working grey over
            // normal text.
            QColor c = palette().color(QPalette::Text);
            if (!IsWorkDay(d)) c = palette().color(QPalette::PlaceholderText);
            if (IsHoliday(d)) c = HolidayColor();
            if (d == FDate) c = palette().color(QPalette::HighlightedText);
            p.setPen(c);
            p.setFont(IsHoliday(d) ? bold : font());
            p.drawText(r, Qt::AlignCenter, QString::number(day));
        }
    }
}

}  // namespace ui
