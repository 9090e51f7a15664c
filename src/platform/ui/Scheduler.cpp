/*
 * Shows one day as a column of time slots, with events as boxes. Scheduler holds the shown date,
 * the selected time range, the selected event IDs and the storage. SchedulerDayCanvas paints and
 * turns mouse and key input into calls back on its owner (SelectEvent, SetSelection,
 * CanvasDblClick, CanvasKey, CanvasContextMenu). Box layout is recomputed from the storage on each
 * paint and hit test. Window handlers run inside Guard.
 */
#include "platform/ui/Scheduler.h"

#include "platform/db/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

QDateTime DayStart(const QDate& d)
{
    // Midnight at the start of the given date, the origin for every slot time of that day.
    return QDateTime(d, QTime(0, 0));
}

}  // namespace

// ---- day canvas -------------------------------------------------------------------------------------------------

SchedulerDayCanvas::SchedulerDayCanvas(Scheduler* owner) : QWidget(owner), FOwner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // 48 slots of 30 minutes make up the 24 hours.
    setMinimumHeight(SlotHeight() * 48);
}

int SchedulerDayCanvas::SlotHeight() const
{
    return fontMetrics().height() + 8;
}

QSize SchedulerDayCanvas::sizeHint() const
{
    return {400, SlotHeight() * 48};
}

int SchedulerDayCanvas::YOf(const QTime& t) const
{
    // Minutes since midnight, scaled to slot height. Example: 9:15 with 24-pixel slots gives 555 *
    // 24 / 30 = 444, using integer division.
    return t.msecsSinceStartOfDay() / 60000 * SlotHeight() / FOwner->SlotMinutes();
}

QDateTime SchedulerDayCanvas::TimeAt(int y) const
{
    // Clamped to the slots of the day, 0 to 47 for 30-minute slots, so a y past either edge gives
    // the first or last slot. The result is the slot's start time.
    const int slot = std::clamp(y / SlotHeight(), 0, 24 * 60 / FOwner->SlotMinutes() - 1);
    return DayStart(FOwner->Date()).addSecs(qint64(slot) * FOwner->SlotMinutes() * 60);
}

QList<SchedulerDayCanvas::Box> SchedulerDayCanvas::Boxes() const
{
    QList<Box> boxes;
    if (!FOwner->Storage()) return boxes;
    const QDate day = FOwner->Date();
    const QDateTime from = DayStart(day), to = DayStart(day.addDays(1));
    const QList<SchedulerEvent> events = FOwner->Storage()->EventsOfDay(day);
    const int left = RulerWidth + 2, width = std::max(40, this->width() - left - 4);
    const int dayH = SlotHeight() * 24 * 60 / FOwner->SlotMinutes();
    auto yOf = [&](const QDateTime& t) {
        // Events that begin before midnight or run past the next midnight are cut at the day's top
        // and bottom.
        if (t <= from) return 0;
        if (t >= to) return dayH;
        return YOf(t.time());
    };
    // Clusters of events that overlap one another, each event in the first column free at its start.
    int i = 0;
    while (i < events.size()) {
        QList<QDateTime> columnEnds;
        QList<int> columnOf;
        QDateTime clusterEnd;
        int j = i;
        // Events are taken in the order EventsOfDay returns them. Each event counts as at least
        // one slot long. A cluster ends at the first later event that starts at or after the
        // latest finish seen so far.
        for (; j < events.size(); ++j) {
            const SchedulerEvent& e = events.at(j);
            const QDateTime finish = std::max(e.Finish, e.Start.addSecs(qint64(FOwner->SlotMinutes()) * 60));
            if (j > i && e.Start >= clusterEnd) break;
            int col = 0;
            while (col < columnEnds.size() && columnEnds.at(col) > e.Start) ++col;
            if (col == columnEnds.size())
                columnEnds.append(finish);
            else
                columnEnds[col] = finish;
            columnOf.append(col);
            if (j == i || finish > clusterEnd) clusterEnd = finish;
        }
        const int columns = int(columnEnds.size());
        for (int k = i; k < j; ++k) {
            const SchedulerEvent& e = events.at(k);
            const int top = yOf(e.Start);
            // A box is at least one slot tall, so short or zero-length events stay clickable.
            const int bottom = std::max(top + SlotHeight(), yOf(e.Finish));
            const int col = columnOf.at(k - i);
            // Each column gets an equal share of the width, computed from the column bounds so the
            // integer rounding leaves no gaps.
            const int x0 = left + width * col / columns, x1 = left + width * (col + 1) / columns;
            boxes.append({e, QRect(x0 + 1, top + 1, x1 - x0 - 3, bottom - top - 2)});
        }
        i = j;
    }
    return boxes;
}

std::optional<SchedulerDayCanvas::Box> SchedulerDayCanvas::BoxAt(const QPoint& p) const
{
    // Returns the first box in layout order that contains the point.
    for (const Box& b : Boxes())
        if (b.Rect.contains(p)) return b;
    return std::nullopt;
}

QRect SchedulerDayCanvas::EventRect(const QVariant& id) const
{
    for (const Box& b : Boxes())
        if (db::ValuesEqual(b.Event.ID, id)) return b.Rect;
    // An empty QRect means the event is not among the shown day's boxes.
    return {};
}

void SchedulerDayCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int sh = SlotHeight();
    const QDate day = FOwner->Date();
    // Working hours are shaded only on work days that the navigator does not mark as holidays.
    const bool workDay = DateNavigator::IsWorkDay(day) && !FOwner->Navigator()->IsHoliday(day);
    const QColor work(255, 255, 213), free(255, 244, 188);
    p.fillRect(rect(), free);
    if (workDay)
        p.fillRect(
            QRect(RulerWidth, YOf(FOwner->WorkStart()), width(), YOf(FOwner->WorkFinish()) - YOf(FOwner->WorkStart())),
            work);
    // selected range
    if (FOwner->SelStart().isValid() && FOwner->SelStart().date() == day) {
        const int top = YOf(FOwner->SelStart().time());
        // A selection that runs into the next day is drawn to the bottom of the 48 slots.
        const int bottom = FOwner->SelFinish().date() > day ? sh * 48 : YOf(FOwner->SelFinish().time());
        p.fillRect(QRect(RulerWidth, top, width() - RulerWidth, std::max(sh, bottom - top)),
                   palette().color(QPalette::Highlight).lighter(160));
    }
    p.fillRect(QRect(0, 0, RulerWidth, height()), palette().color(QPalette::Button));
    for (int s = 0; s < 48; ++s) {
        const int y = s * sh;
        p.setPen(s % 2 == 0 ? QColor(230, 210, 150) : QColor(245, 230, 180));
        p.drawLine(RulerWidth, y, width(), y);
        // Every second line is an hour boundary and gets a tick and a label on the ruler.
        if (s % 2 == 0) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(4, y, RulerWidth - 2, y);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(QRect(0, y + 2, RulerWidth - 6, sh), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("%1:00").arg(s / 2, 2, 10, QLatin1Char('0')));
        }
    }
    for (const Box& b : Boxes()) {
        // A selected event is framed with a thicker black pen.
        const bool selected = FOwner->SelectedEventIDs().contains(b.Event.ID);
        p.setPen(selected ? QPen(Qt::black, 2) : QPen(QColor(90, 90, 90)));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(b.Rect);
        p.fillRect(QRect(b.Rect.left() + 1, b.Rect.top() + 1, 5, b.Rect.height() - 1), QColor(41, 128, 185));
        p.setPen(palette().color(QPalette::Text));
        QString text = b.Event.Caption;
        if (!b.Event.Location.isEmpty()) text += QStringLiteral(" (%1)").arg(b.Event.Location);
        p.drawText(b.Rect.adjusted(9, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

void SchedulerDayCanvas::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = e->position().toPoint();
    if (const auto b = BoxAt(pos)) {
        const QVariant id = b->Event.ID;
        // A right click on an event that is already selected keeps the selection, so the context
        // menu acts on all selected events.
        if (e->button() == Qt::RightButton && FOwner->SelectedEventIDs().contains(id)) return;
        FOwner->SelectEvent(id, e->modifiers() & Qt::ControlModifier);
        return;
    }
    const QDateTime t = TimeAt(pos.y());
    const QDateTime end = t.addSecs(qint64(FOwner->SlotMinutes()) * 60);
    // A right click inside the selected range, with no event selected, keeps that range for the
    // context menu.
    if (e->button() == Qt::RightButton && FOwner->SelectedEventCount() == 0 && FOwner->SelStart().isValid() &&
        t >= FOwner->SelStart() && t < FOwner->SelFinish())
        return;
    FOwner->ClearEventSelection();
    if ((e->modifiers() & Qt::ShiftModifier) && FAnchor.isValid()) {
        // Shift+click spans from the anchor slot to the clicked slot, and both slots are included.
        FOwner->SetSelection(std::min(FAnchor, t), std::max(FAnchor.addSecs(qint64(FOwner->SlotMinutes()) * 60), end));
    } else {
        FAnchor = t;
        FOwner->SetSelection(t, end);
    }
}

void SchedulerDayCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging extends the range only with the left button, after a press set the anchor, and
    // while no event is selected.
    if (!(e->buttons() & Qt::LeftButton) || !FAnchor.isValid() || FOwner->SelectedEventCount() > 0) return;
    const QDateTime t = TimeAt(e->position().toPoint().y());
    const qint64 slot = qint64(FOwner->SlotMinutes()) * 60;
    // Adding one slot to the later end includes the slot under the pointer.
    FOwner->SetSelection(std::min(FAnchor, t), std::max(FAnchor, t).addSecs(slot));
}

void SchedulerDayCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    FOwner->CanvasDblClick();
}

void SchedulerDayCanvas::keyPressEvent(QKeyEvent* e)
{
    const qint64 slot = qint64(FOwner->SlotMinutes()) * 60;
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        const int step = e->key() == Qt::Key_Up ? -1 : 1;
        QDateTime s = FOwner->SelStart(), f = FOwner->SelFinish();
        // With no range selected, the keys start from the first working slot.
        if (!s.isValid())
            s = DayStart(FOwner->Date()).addSecs(qint64(FOwner->WorkStart().msecsSinceStartOfDay() / 1000)),
            f = s.addSecs(slot);
        FOwner->ClearEventSelection();
        if (e->modifiers() & Qt::ShiftModifier) {
            if (!FAnchor.isValid()) FAnchor = s;
            // the end away from the anchor moves
            QDateTime moving = (s < FAnchor ? s : f.addSecs(-slot)).addSecs(step * slot);
            // Movement stops at the day's edges instead of going on to another date.
            if (moving.date() != FOwner->Date()) return;
            FOwner->SetSelection(std::min(FAnchor, moving), std::max(FAnchor, moving).addSecs(slot));
        } else {
            // Without Shift the range collapses to one slot: Up goes one slot above its start,
            // Down one slot below its last slot. Example: 9:00–10:00 becomes 8:30–9:00 or
            // 10:00–10:30.
            const QDateTime t = (step < 0 ? s : f.addSecs(-slot)).addSecs(step * slot);
            if (t.date() != FOwner->Date()) return;
            FAnchor = t;
            FOwner->SetSelection(t, t.addSecs(slot));
        }
        return;
    }
    FOwner->CanvasKey(e);
}

void SchedulerDayCanvas::contextMenuEvent(QContextMenuEvent* e)
{
    // The click position decides whether the event menu or the cell menu is shown.
    FOwner->CanvasContextMenu(e->globalPos(), BoxAt(e->pos()).has_value());
}

// ---- scheduler --------------------------------------------------------------------------------------------------

Scheduler::Scheduler(QWidget* parent) : QWidget(parent)
{
    FNavigator = new DateNavigator(this);
    FHeader = new QLabel(this);
    FHeader->setAlignment(Qt::AlignCenter);
    FHeader->setAutoFillBackground(true);
    FHeader->setBackgroundRole(QPalette::Button);
    FHeader->setMargin(3);
    FScroll = new QScrollArea(this);
    FCanvas = new SchedulerDayCanvas(this);
    FScroll->setWidget(FCanvas);
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(FHeader);
    right->addWidget(FScroll, 1);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(right, 1);
    lay->addWidget(FNavigator, 0, Qt::AlignTop);
    // Choosing a day in the navigator moves the day view.
    FNavigator->OnDateChanged = [this] { GoToDate(FNavigator->Date()); };

    FBuiltInMenu = new QMenu(this);
    // CanvasContextMenu enables these actions by position, so "Nuevo evento" must stay first and
    // "Eliminar" second.
    FBuiltInMenu->addAction(QStringLiteral("Nuevo evento"), this, [this] { Guard([this] { DoBuiltInCreate(); }); });
    FBuiltInMenu->addAction(QStringLiteral("Eliminar"), this, [this] {
        Guard([this] {
            if (!Operations.Delete || !FStorage) return;
            // Iterates a copy, so the loop is unaffected if FSelected is reassigned during a
            // deletion (Refreshed, connected to Changed, does that).
            for (const QVariant& id : QList<QVariant>(FSelected)) FStorage->DeleteEvent(id);
            ClearEventSelection();
        });
    });
    FBuiltInMenu->addAction(QStringLiteral("Hoy"), this, [this] { GoToDate(rtl::Clock::Now().date()); });
    GoToDate(rtl::Clock::Now().date());
    // the working day is in view at first
    QTimer::singleShot(0, this, [this] { FScroll->verticalScrollBar()->setValue(FCanvas->YOf(WorkStart())); });
}

Scheduler::~Scheduler() = default;

void Scheduler::SetStorage(SchedulerDBStorage* storage)
{
    // Only the old storage's connections to this widget are dropped, so an earlier storage can no
    // longer refresh the view.
    if (FStorage) disconnect(FStorage, nullptr, this, nullptr);
    FStorage = storage;
    if (FStorage) connect(FStorage, &SchedulerDBStorage::Changed, this, [this] { Refreshed(); });
    Refreshed();
}

void Scheduler::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ReadShown();
}

// The storage reads its events once they are to be seen (it read none while the day view was hidden), before
// the day view paints.
void Scheduler::ReadShown()
{
    if (FStorage && isVisible()) Guard([this] { FStorage->Events(); });
}

void Scheduler::Refreshed()
{
    ReadShown();
    // selected events that are gone are no longer selected
    QList<QVariant> kept;
    // Selection handlers are notified only when an ID actually dropped out.
    for (const QVariant& id : FSelected)
        if (FStorage && FStorage->Find(id)) kept.append(id);
    if (kept.size() != FSelected.size()) {
        FSelected = kept;
        SelectionChanged();
    }
    FCanvas->update();
}

void Scheduler::GoToDate(const QDate& d)
{
    if (!d.isValid()) return;
    const bool changed = d != FDate;
    FDate = d;
    FNavigator->SetDate(d);
    QString text = rtl::FormatDateTime(QStringLiteral("dddd, d 'de' mmmm 'de' yyyy"), DayStart(d));
    // The formatted day name starts in lower case, so its first letter is capitalised for the
    // header.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    FHeader->setText(text);
    // the selected range follows to the same hours of the new day
    if (FSelStart.isValid() && FSelStart.date() != d) {
        // The range keeps its length. Example: 9:00–10:30 on the old day becomes 9:00–10:30 on the
        // new one.
        const qint64 len = FSelStart.secsTo(FSelFinish);
        FSelStart = QDateTime(d, FSelStart.time());
        FSelFinish = FSelStart.addSecs(len);
    }
    // Event selection is cleared without calling SelectionChanged, so OnSelectionChanged does not
    // run here.
    FSelected.clear();
    FCanvas->update();
    // OnDateChanged runs only when the day really changed.
    if (changed && OnDateChanged) Guard(OnDateChanged);
}

void Scheduler::SetSelection(const QDateTime& start, const QDateTime& finish)
{
    FSelStart = start;
    FSelFinish = finish;
    // A range on another date moves the view there. GoToDate then leaves the range as it is,
    // because its date already matches.
    if (start.isValid() && start.date() != FDate) GoToDate(start.date());
    SelectionChanged();
}

void Scheduler::SelectEvent(const QVariant& id, bool add)
{
    // Without add the clicked event replaces the selection. With add (Ctrl) the event is toggled:
    // added if absent, removed if present.
    if (!add) FSelected.clear();
    if (!FSelected.contains(id))
        FSelected.append(id);
    else if (add)
        FSelected.removeAll(id);
    SelectionChanged();
}

void Scheduler::ClearEventSelection()
{
    if (FSelected.isEmpty()) return;
    FSelected.clear();
    SelectionChanged();
}

void Scheduler::SelectionChanged()
{
    FCanvas->update();
    if (OnSelectionChanged) Guard(OnSelectionChanged);
}

void Scheduler::CanvasDblClick()
{
    // A window handler replaces the built-in create or edit completely.
    if (OnDblClick) {
        Guard(OnDblClick);
        return;
    }
    Guard([this] { FSelected.isEmpty() ? DoBuiltInCreate() : DoBuiltInEdit(); });
}

void Scheduler::CanvasKey(QKeyEvent* e)
{
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = 13;
    else if (e->key() == Qt::Key_Escape)
        key = 27;
    else if (!e->text().isEmpty())
        key = e->text().at(0).unicode();
    if (key && OnKeyPress) {
        Guard([&] { OnKeyPress(key); });
        // OnKeyPress takes the code by reference; setting it to 0 skips the built-in keys and
        // keeps the event accepted.
        if (key == 0) return;  // swallowed by the window
    }
    bool used = true;
    Guard([&] {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            FSelected.isEmpty() ? DoBuiltInCreate() : DoBuiltInEdit();
        } else if (e->key() == Qt::Key_Delete && Operations.Delete && FStorage) {
            for (const QVariant& id : QList<QVariant>(FSelected)) FStorage->DeleteEvent(id);
            ClearEventSelection();
        } else if (e->key() == Qt::Key_F2 && Operations.InplaceEdit && !FSelected.isEmpty()) {
            DoBuiltInEdit();
        } else {
            used = false;
        }
    });
    // a key the day view has no use for goes on to the window (Esc closes it)
    if (!used) e->ignore();
}

void Scheduler::DoBuiltInCreate()
{
    if (!Operations.Create || !FStorage || !FSelStart.isValid()) return;
    // The new event covers the selected range and has an empty caption. Nothing happens without a
    // valid range.
    FStorage->AppendEvent(FSelStart, FSelFinish, QString());
}

void Scheduler::DoBuiltInEdit()
{
    if (!(Operations.DialogEdit || Operations.InplaceEdit) || !FStorage || FSelected.isEmpty()) return;
    const SchedulerEvent* ev = FStorage->Find(FSelected.first());
    if (!ev) return;
    bool ok = false;
    // The ID is copied before the modal dialog, so the event is not read through ev after the
    // dialog's event loop has run.
    const QVariant id = ev->ID;
    const QString caption = QInputDialog::getText(this, QStringLiteral("Evento"), QStringLiteral("Asunto:"),
                                                  QLineEdit::Normal, ev->Caption, &ok);
    if (ok) FStorage->SetCaption(id, caption);
}

void Scheduler::CanvasContextMenu(const QPoint& globalPos, bool onEvent)
{
    // A window menu set for the clicked kind of spot wins. A menu that has been deleted reads as
    // null through QPointer and falls back to the built-in menu.
    QMenu* m = onEvent ? FEventMenu.data() : FCellMenu.data();
    if (!m) m = FBuiltInMenu;
    if (m == FBuiltInMenu) {
        const QList<QAction*> a = FBuiltInMenu->actions();
        // "Nuevo evento" is enabled only on an empty cell and "Eliminar" only on an event, each
        // subject to its operation flag.
        a.at(0)->setEnabled(Operations.Create && !onEvent);
        a.at(1)->setEnabled(Operations.Delete && onEvent);
    }
    m->popup(globalPos);
}

}  // namespace ui
