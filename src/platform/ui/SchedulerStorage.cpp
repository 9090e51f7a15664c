/*
 * Keeps a copy of a dataset's rows as scheduler events, read only on first use and sorted by
 * start. SetDataSource subscribes to the source, and each activation or whole-dataset change
 * queues one FullRefresh on the event loop. FullRefresh drops the copy and emits Changed. Events,
 * EventsOfDay and Find fill the copy through Read, which also stores each event's start and finish
 * as epoch milliseconds in FSpans, paired index for index with FEvents. AppendEvent, DeleteEvent
 * and SetCaption edit the dataset, post and refresh.
 */
#include "platform/ui/SchedulerStorage.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

#include <QHash>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

namespace ui {

SchedulerDBStorage::SchedulerDBStorage(QObject* parent) : QObject(parent)
{
}

SchedulerDBStorage::~SchedulerDBStorage()
{
    // Unsubscribing here keeps the callback, which captures this, from running after destruction.
    SetDataSource(nullptr);
}

void SchedulerDBStorage::SetDataSource(db::DataSource* ds)
{
    // The old subscription is dropped before the new one; a token of 0 means there is none.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FToken = 0;
    FDataSource = ds;
    if (ds)
        FToken = ds->Subscribe([this](db::DataEvent e, db::Field*) {
            if (e != db::DataEvent::ActiveChanged && e != db::DataEvent::DataSetChanged) return;
            // Several events arriving before the queued call give one refresh, not one each.
            if (FPending) return;
            FPending = true;
            QTimer::singleShot(0, this, [this] {
                // A direct FullRefresh in the meantime clears FPending, so this queued call then
                // does nothing.
                if (FPending) Guard([this] { FullRefresh(); });
            });
        });
    // Runs even for a null or unchanged source, so listeners always hear Changed.
    FullRefresh();
}

void SchedulerDBStorage::FullRefresh()
{
    FPending = false;
    // With FRead false, the next call to Events reads the rows again.
    FRead = false;
    FEvents.clear();
    FSpans.clear();
    emit Changed();
}

namespace {

// The instants of local date-times without a local conversion for each (a comparison of two local date-times
// of different daylight flags converts both again, every time): on a day of exactly 24 hours between its
// midnights the instant is its midnight's and the time of day; on the day the clock changes, the date-time's
// own conversion, once per wall clock and daylight flag (which tell apart the hour that comes twice).
class Instants {
public:
    // On a 24-hour day whose midnight is instant M, 09:30 gives M + 34200000 with no conversion of
    // its own.
    qint64 Of(const QDateTime& t)
    {
        // UTC and offset times have no daylight ambiguity and convert directly.
        if (t.timeSpec() != Qt::LocalTime) return t.toMSecsSinceEpoch();
        const qint64 day = t.date().toJulianDay();
        const qint64 a = Midnight(day), b = Midnight(day + 1);
        // Both midnights must exist; kNone marks a midnight that falls in a skipped hour.
        if (a != kNone && b != kNone && b - a == kMsPerDay) return a + t.time().msecsSinceStartOfDay();
        // The local milliseconds are doubled and the daylight flag added, so the two passes of a
        // repeated hour get different keys.
        const qint64 key = (day * kMsPerDay + t.time().msecsSinceStartOfDay()) * 2 + (t.isDaylightTime() ? 1 : 0);
        auto it = FChanging.constFind(key);
        if (it == FChanging.constEnd()) it = FChanging.insert(key, t.toMSecsSinceEpoch());
        return *it;
    }

private:
    static constexpr qint64 kMsPerDay = 86400000;
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    qint64 Midnight(qint64 day)
    {
        auto it = FMidnights.constFind(day);
        if (it == FMidnights.constEnd()) {
            const QDateTime m(QDate::fromJulianDay(day), QTime(0, 0));
            // An invalid midnight is cached as kNone, so that day's times go through the per-time
            // path.
            it = FMidnights.insert(day, m.isValid() ? m.toMSecsSinceEpoch() : kNone);
        }
        return *it;
    }
    QHash<qint64, qint64> FMidnights, FChanging;
};

}  // namespace

void SchedulerDBStorage::Read() const
{
    // Read is const and changes only the mutable cache.
    FRead = true;
    FEvents.clear();
    FSpans.clear();
    QList<SchedulerEvent> events;
    std::vector<Span> spans;
    Instants instants;
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    if (d && d->Active()) {
        d->FetchAll();
        // An empty mapped name gives no field without a lookup.
        auto field = [d](const QString& name) { return name.isEmpty() ? nullptr : d->FindField(name); };
        db::Field* fId = field(Fields.ID);
        db::Field* fStart = field(Fields.Start);
        db::Field* fFinish = field(Fields.Finish);
        db::Field* fCaption = field(Fields.Caption);
        db::Field* fLocation = field(Fields.Location);
        db::Field* fType = field(Fields.EventType);
        db::Field* fOptions = field(Fields.Options);
        // Without an ID or start column, no row is read.
        for (int row = 0; fId && fStart && row < d->LoadedRowCount(); ++row) {
            SchedulerEvent e;
            e.ID = d->ValueAt(row, *fId);
            e.Start = d->ValueAt(row, *fStart).toDateTime();
            if (e.ID.isNull() || !e.Start.isValid()) continue;
            Span span{instants.Of(e.Start), 0};
            e.Finish = fFinish ? d->ValueAt(row, *fFinish).toDateTime() : QDateTime();
            if (e.Finish.isValid()) span.Finish = instants.Of(e.Finish);
            // A missing finish, or one before the start, becomes the start: 10:00 to 09:00 is read
            // as a zero-length event at 10:00.
            if (!e.Finish.isValid() || span.Finish < span.Start) e.Finish = e.Start, span.Finish = span.Start;
            if (fCaption) e.Caption = d->ValueAt(row, *fCaption).toString();
            if (fLocation) e.Location = d->ValueAt(row, *fLocation).toString();
            if (fType) e.EventType = d->ValueAt(row, *fType).toInt();
            if (fOptions) e.Options = d->ValueAt(row, *fOptions).toInt();
            events.append(e);
            spans.push_back(span);
        }
    }
    // by start, rows of the same start in their order
    std::vector<int> order(spans.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // The indices are sorted, not the events, so FEvents and FSpans stay paired; the stable sort
    // keeps rows of equal start in dataset order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return spans[a].Start < spans[b].Start; });
    FEvents.reserve(events.size());
    FSpans.reserve(spans.size());
    for (int i : order) {
        FEvents.append(events.at(i));
        FSpans.push_back(spans[size_t(i)]);
    }
}

const QList<SchedulerEvent>& SchedulerDBStorage::Events() const
{
    if (!FRead) Read();
    return FEvents;
}

QList<SchedulerEvent> SchedulerDBStorage::EventsOfDay(const QDate& day) const
{
    // Called only so that the cache is read.
    Events();
    const qint64 from = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 to = QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    // The first event starting at or after the next midnight; every later one starts later still,
    // so the scan stops there.
    const auto end =
        std::lower_bound(FSpans.begin(), FSpans.end(), to, [](const Span& s, qint64 t) { return s.Start < t; });
    QList<SchedulerEvent> r;
    // An event from 22:00 the day before to midnight has Finish equal to from and is left out; a
    // zero-length event at midnight is kept.
    for (auto it = FSpans.begin(); it != end; ++it)
        if (it->Finish > from || (it->Finish == it->Start && it->Start >= from))
            r.append(FEvents.at(it - FSpans.begin()));
    return r;
}

const SchedulerEvent* SchedulerDBStorage::Find(const QVariant& id) const
{
    // A linear search; the pointer refers into the cached list, which the next refresh clears.
    for (const SchedulerEvent& e : Events())
        if (db::ValuesEqual(e.ID, id)) return &e;
    return nullptr;
}

bool SchedulerDBStorage::LocateEvent(const QVariant& id)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    // On success the matching row becomes the dataset's current row, which the callers then edit
    // or delete.
    return d && d->Active() && d->Locate(Fields.ID, id);
}

void SchedulerDBStorage::AppendEvent(const QDateTime& start, const QDateTime& finish, const QString& caption)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!d || !d->Active()) return;
    d->Append();
    // The start field is always written; finish and caption only when mapped.
    d->FieldByName(Fields.Start).SetValue(start);
    if (!Fields.Finish.isEmpty()) d->FieldByName(Fields.Finish).SetValue(finish);
    if (!Fields.Caption.isEmpty()) d->FieldByName(Fields.Caption).SetValue(caption);
    d->Post();
    FullRefresh();
}

void SchedulerDBStorage::DeleteEvent(const QVariant& id)
{
    if (!LocateEvent(id)) return;
    // Deletes the row that LocateEvent made current.
    FDataSource->DataSet()->Delete();
    FullRefresh();
}

void SchedulerDBStorage::SetCaption(const QVariant& id, const QString& caption)
{
    // Nothing is changed when no caption column is mapped.
    if (!LocateEvent(id) || Fields.Caption.isEmpty()) return;
    db::Dataset* d = FDataSource->DataSet();
    d->Edit();
    d->FieldByName(Fields.Caption).SetValue(caption);
    d->Post();
    FullRefresh();
}

}  // namespace ui
