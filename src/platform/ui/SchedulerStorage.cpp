#include "platform/ui/SchedulerStorage.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

#include <QTimer>
#include <algorithm>

namespace ui {

SchedulerDBStorage::SchedulerDBStorage(QObject* parent) : QObject(parent)
{
}

SchedulerDBStorage::~SchedulerDBStorage()
{
    SetDataSource(nullptr);
}

void SchedulerDBStorage::SetDataSource(db::DataSource* ds)
{
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FToken = 0;
    FDataSource = ds;
    if (ds)
        FToken = ds->Subscribe([this](db::DataEvent e, db::Field*) {
            if (e != db::DataEvent::ActiveChanged && e != db::DataEvent::DataSetChanged) return;
            if (FPending) return;
            FPending = true;
            QTimer::singleShot(0, this, [this] {
                if (FPending) Guard([this] { FullRefresh(); });
            });
        });
    FullRefresh();
}

void SchedulerDBStorage::FullRefresh()
{
    FPending = false;
    FRead = false;
    FEvents.clear();
    emit Changed();
}

void SchedulerDBStorage::Read() const
{
    FRead = true;
    FEvents.clear();
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    if (d && d->Active()) {
        d->FetchAll();
        auto field = [d](const QString& name) { return name.isEmpty() ? nullptr : d->FindField(name); };
        db::Field* fId = field(Fields.ID);
        db::Field* fStart = field(Fields.Start);
        db::Field* fFinish = field(Fields.Finish);
        db::Field* fCaption = field(Fields.Caption);
        db::Field* fLocation = field(Fields.Location);
        db::Field* fType = field(Fields.EventType);
        db::Field* fOptions = field(Fields.Options);
        for (int row = 0; fId && fStart && row < d->LoadedRowCount(); ++row) {
            SchedulerEvent e;
            e.ID = d->ValueAt(row, *fId);
            e.Start = d->ValueAt(row, *fStart).toDateTime();
            if (e.ID.isNull() || !e.Start.isValid()) continue;
            e.Finish = fFinish ? d->ValueAt(row, *fFinish).toDateTime() : QDateTime();
            if (!e.Finish.isValid() || e.Finish < e.Start) e.Finish = e.Start;
            if (fCaption) e.Caption = d->ValueAt(row, *fCaption).toString();
            if (fLocation) e.Location = d->ValueAt(row, *fLocation).toString();
            if (fType) e.EventType = d->ValueAt(row, *fType).toInt();
            if (fOptions) e.Options = d->ValueAt(row, *fOptions).toInt();
            FEvents.append(e);
        }
    }
    std::stable_sort(FEvents.begin(), FEvents.end(),
                     [](const SchedulerEvent& a, const SchedulerEvent& b) { return a.Start < b.Start; });
}

const QList<SchedulerEvent>& SchedulerDBStorage::Events() const
{
    if (!FRead) Read();
    return FEvents;
}

QList<SchedulerEvent> SchedulerDBStorage::EventsOfDay(const QDate& day) const
{
    const QDateTime from(day, QTime(0, 0)), to(day.addDays(1), QTime(0, 0));
    QList<SchedulerEvent> r;
    for (const SchedulerEvent& e : Events())
        if (e.Start < to && (e.Finish > from || (e.Finish == e.Start && e.Start >= from))) r.append(e);
    return r;
}

const SchedulerEvent* SchedulerDBStorage::Find(const QVariant& id) const
{
    for (const SchedulerEvent& e : Events())
        if (db::ValuesEqual(e.ID, id)) return &e;
    return nullptr;
}

bool SchedulerDBStorage::LocateEvent(const QVariant& id)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    return d && d->Active() && d->Locate(Fields.ID, id);
}

void SchedulerDBStorage::AppendEvent(const QDateTime& start, const QDateTime& finish, const QString& caption)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!d || !d->Active()) return;
    d->Append();
    d->FieldByName(Fields.Start).SetValue(start);
    if (!Fields.Finish.isEmpty()) d->FieldByName(Fields.Finish).SetValue(finish);
    if (!Fields.Caption.isEmpty()) d->FieldByName(Fields.Caption).SetValue(caption);
    d->Post();
    FullRefresh();
}

void SchedulerDBStorage::DeleteEvent(const QVariant& id)
{
    if (!LocateEvent(id)) return;
    FDataSource->DataSet()->Delete();
    FullRefresh();
}

void SchedulerDBStorage::SetCaption(const QVariant& id, const QString& caption)
{
    if (!LocateEvent(id) || Fields.Caption.isEmpty()) return;
    db::Dataset* d = FDataSource->DataSet();
    d->Edit();
    d->FieldByName(Fields.Caption).SetValue(caption);
    d->Post();
    FullRefresh();
}

}  // namespace ui
