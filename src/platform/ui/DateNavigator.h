#pragma once
#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>

namespace ui {

// Four months in a column, weeks starting on the module's first day (FirstDayOfWeek); Monday to Saturday
// are working days, holidays show in maroon.
// Clicking a day (or the arrows of the first month) moves the selection; OnDateChanged then runs.
class DateNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DateNavigator(QWidget* parent = nullptr);
    int RowCount() const { return FRows; }
    void SetRowCount(int rows);
    QDate Date() const { return FDate; }
    // Selects the day; the months shown move only when it is not among them.
    void SetDate(const QDate& d);
    QDate FirstMonth() const { return FFirst; }
    void SetFirstMonth(const QDate& anyDayOfMonth);
    // The holidays of a year; asked once for each year a day is shown or looked up in.
    using HolidayRule = std::function<QSet<QDate>(int year)>;
    void SetHolidayRule(HolidayRule rule);
    bool IsHoliday(const QDate& d) const;
    static bool IsWorkDay(const QDate& d) { return d.dayOfWeek() != Qt::Sunday; }
    static QColor HolidayColor();
    // The day under a point of the widget (invalid outside the day cells); the rectangle of a shown day.
    QDate DayAt(const QPoint& p) const;
    QRect DayRect(const QDate& d) const;
    QRect PriorButtonRect() const;
    QRect NextButtonRect() const;

    std::function<void()> OnDateChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int CellW() const;
    int CellH() const;
    int MonthH() const;
    void Choose(const QDate& d);
    int FRows = 4;
    QDate FDate, FFirst;
    HolidayRule FHolidayRule;
    mutable QHash<int, QSet<QDate>> FHolidays;  // by year
};

}  // namespace ui
