#pragma once
// A scheduler over a dataset: a storage that reads events from the rows of a data source through a field
// mapping, a day view of hours that draws them as boxes (overlapping events side by side), and a date
// navigator of months beside it that moves the day view.
//
//     sdsAvance->SetDataSource(dtsProduccionAvance);
//     sdsAvance->Fields = {"id_produccionAvance", "Fecha_Inicio", "Fecha_Fin", "Titulo", "LOCATION",
//                          "EVENTTYPE", "OPTIONS"};
//     schAvance->SetStorage(sdsAvance);
//     schAvance->Operations = {};                 // every built-in operation off: the window does it all
//     schAvance->SetEventPopupMenu(ppAvance);     // and its own menu for events and empty cells
//     schAvance->SetCellPopupMenu(ppAvance);
//     schAvance->OnDblClick = [this] { schAvanceDblClick(); };
#include "platform/db/DataSource.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;

namespace ui {

struct SchedulerEvent {
    QVariant ID;
    QDateTime Start, Finish;
    QString Caption, Location;
    int EventType = 0;
    int Options = 0;
};

// Which columns hold the event's parts; an empty name leaves that part empty.
struct SchedulerFieldNames {
    QString ID, Start, Finish, Caption, Location, EventType, Options;
};

// The events of a data source's rows. It reads them again when the dataset opens or its rows change as a
// whole (a post, a delete, a reopen), once the events are done; FullRefresh reads them at once. Rows not yet
// posted (no ID) and rows without a start are left out.
class SchedulerDBStorage : public QObject {
    Q_OBJECT
public:
    explicit SchedulerDBStorage(QObject* parent = nullptr);
    ~SchedulerDBStorage() override;
    // The data source must outlive the storage, or be unset first.
    void SetDataSource(db::DataSource* ds);
    db::DataSource* DataSource() const { return FDataSource; }
    SchedulerFieldNames Fields;

    void FullRefresh();
    const QList<SchedulerEvent>& Events() const { return FEvents; }
    // The events that touch the day (an event ending at its midnight does not), by start.
    QList<SchedulerEvent> EventsOfDay(const QDate& day) const;
    const SchedulerEvent* Find(const QVariant& id) const;

    // Built-in operations, used when the scheduler's switches allow them.
    void AppendEvent(const QDateTime& start, const QDateTime& finish, const QString& caption);
    void DeleteEvent(const QVariant& id);
    void SetCaption(const QVariant& id, const QString& caption);

signals:
    void Changed();

private:
    bool LocateEvent(const QVariant& id);
    db::DataSource* FDataSource = nullptr;
    int FToken = 0;
    bool FPending = false;
    QList<SchedulerEvent> FEvents;
};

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

class SchedulerDayCanvas;

// The day view with its navigator. The time range selected by the user (mouse press and drag, Shift+click,
// the arrow keys with or without Shift) and the selected events (a click on an event, Ctrl+click adds)
// are the window's to read. Double click and keys go to the window's handlers first.
class Scheduler : public QWidget {
    Q_OBJECT
public:
    explicit Scheduler(QWidget* parent = nullptr);
    ~Scheduler() override;

    // The built-in operations on events; each can be turned off.
    struct EventOperations {
        bool Create = true;       // Enter or a double click on a free range adds an event there
        bool Delete = true;       // the Delete key removes the selected events
        bool DialogEdit = true;   // a double click on an event asks for its caption
        bool InplaceEdit = true;  // F2 asks for the caption of the selected event
        bool Recurrence = false;  // (no recurring events are kept)
    } Operations;

    void SetStorage(SchedulerDBStorage* storage);
    SchedulerDBStorage* Storage() const { return FStorage; }
    DateNavigator* Navigator() const { return FNavigator; }
    SchedulerDayCanvas* DayView() const { return FCanvas; }

    QDate Date() const { return FDate; }
    void GoToDate(const QDate& d);
    // Minutes per time slot (30) and the working hours shaded lighter (8:00 to 18:00).
    int SlotMinutes() const { return 30; }
    QTime WorkStart() const { return QTime(8, 0); }
    QTime WorkFinish() const { return QTime(18, 0); }

    QDateTime SelStart() const { return FSelStart; }
    QDateTime SelFinish() const { return FSelFinish; }
    void SetSelection(const QDateTime& start, const QDateTime& finish);
    const QList<QVariant>& SelectedEventIDs() const { return FSelected; }
    int SelectedEventCount() const { return int(FSelected.size()); }
    void SelectEvent(const QVariant& id, bool add = false);
    void ClearEventSelection();

    // Replace the built-in pop-up menus (not owned; nullptr restores the built-in ones).
    void SetEventPopupMenu(QMenu* m) { FEventMenu = m; }
    void SetCellPopupMenu(QMenu* m) { FCellMenu = m; }
    QMenu* BuiltInMenu() const { return FBuiltInMenu; }

    // Window handlers. OnKeyPress receives the character code (13 for Enter) and may set it to 0 to
    // swallow the key. Their exceptions go to the default display.
    std::function<void()> OnDblClick;
    std::function<void(int& Key)> OnKeyPress;
    std::function<void()> OnSelectionChanged;
    // Runs after the day shown changed (the navigator, the keys, GoToDate).
    std::function<void()> OnDateChanged;

    // Internal, for the day canvas.
    void CanvasDblClick();
    void CanvasKey(QKeyEvent* e);
    void CanvasContextMenu(const QPoint& globalPos, bool onEvent);
    void SelectionChanged();

private:
    void Refreshed();
    void DoBuiltInCreate();
    void DoBuiltInEdit();
    SchedulerDBStorage* FStorage = nullptr;
    DateNavigator* FNavigator;
    QLabel* FHeader;
    QScrollArea* FScroll;
    SchedulerDayCanvas* FCanvas;
    QDate FDate;
    QDateTime FSelStart, FSelFinish;
    QList<QVariant> FSelected;
    QPointer<QMenu> FEventMenu, FCellMenu;
    QMenu* FBuiltInMenu;
};

// The hours of one day, painted; events as boxes.
class SchedulerDayCanvas : public QWidget {
    Q_OBJECT
public:
    explicit SchedulerDayCanvas(Scheduler* owner);
    static constexpr int RulerWidth = 52;
    int SlotHeight() const;
    // The slot's top edge; the slot under a y coordinate (clamped to the day).
    int YOf(const QTime& t) const;
    QDateTime TimeAt(int y) const;
    // Where each event of the day is drawn (overlapping events share the width side by side).
    struct Box {
        SchedulerEvent Event;
        QRect Rect;
    };
    QList<Box> Boxes() const;
    std::optional<Box> BoxAt(const QPoint& p) const;
    QRect EventRect(const QVariant& id) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    Scheduler* FOwner;
    QDateTime FAnchor;
};

}  // namespace ui
