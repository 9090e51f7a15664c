#pragma once
// The events a scheduler shows, read from the rows of a data source through a field mapping.
#include "platform/db/DataSource.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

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

// The events of a data source's rows, read when first asked for: a scheduler that is not shown reads none of
// its dataset's rows. They are dropped, to be read again when next asked for, when the dataset opens or its rows
// change as a whole (a post, a delete, a reopen), once the events are done, and at once by FullRefresh; Changed
// then tells. Rows not yet posted (no ID) and rows without a start are left out.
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
    // Whether the events are read (none are until asked for, or after a refresh).
    bool IsRead() const { return FRead; }
    const QList<SchedulerEvent>& Events() const;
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
    void Read() const;
    bool LocateEvent(const QVariant& id);
    db::DataSource* FDataSource = nullptr;
    int FToken = 0;
    bool FPending = false;
    mutable bool FRead = false;
    mutable QList<SchedulerEvent> FEvents;
    // the events' instants, in the same order: compared without converting their local times again
    struct Span {
        qint64 Start, Finish;
    };
    mutable std::vector<Span> FSpans;
};

}  // namespace ui
