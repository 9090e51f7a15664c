#pragma once
// A scheduler over a dataset: a storage that reads events from the rows of a data source through a field
// mapping, a day view of hours that draws them as boxes (overlapping events side by side), and a date
// navigator of months beside it that moves the day view. The storage and the navigator have files of their
// own (SchedulerStorage.h, DateNavigator.h); this header brings all three.
//
//     sdsAvance->SetDataSource(dtsProduccionAvance);
//     sdsAvance->Fields = {"id_produccionAvance", "Fecha_Inicio", "Fecha_Fin", "Titulo", "LOCATION",
//                          "EVENTTYPE", "OPTIONS"};
//     schAvance->SetStorage(sdsAvance);
//     schAvance->Operations = {};                 // every built-in operation off: the window does it all
//     schAvance->SetEventPopupMenu(ppAvance);     // and its own menu for events and empty cells
//     schAvance->SetCellPopupMenu(ppAvance);
//     schAvance->OnDblClick = [this] { schAvanceDblClick(); };
#include "platform/ui/DateNavigator.h"
#include "platform/ui/SchedulerStorage.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;

namespace ui {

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

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ReadShown();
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
