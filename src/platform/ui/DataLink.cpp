/*
 * Connects a control to one field of a data source. It subscribes to the source's events, keeps
 * only those that concern the bound field, and calls the control's changed callback so the control
 * shows the field again. While Write puts the dataset in edit and assigns the field, the FWriting
 * flag stops the events that write raises from calling back into the control.
 */
#include "platform/ui/DataLink.h"

namespace ui {

DataLink::DataLink(std::function<void()> changed) : FChanged(std::move(changed))
{
}

DataLink::~DataLink()
{
    Unsubscribe();
}

void DataLink::Subscribe()
{
    if (!FDataSource) return;
    // The lambda captures this, so the destructor's Unsubscribe must remove it before the link is
    // destroyed.
    FToken = FDataSource->Subscribe([this](db::DataEvent e, db::Field* f) { Event(e, f); });
}

void DataLink::Unsubscribe()
{
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FToken = 0;
}

void DataLink::SetDataSource(db::DataSource* ds)
{
    if (ds == FDataSource) return;
    Unsubscribe();
    FDataSource = ds;
    Subscribe();
    if (FChanged) FChanged();
}

void DataLink::SetDataField(const QString& name)
{
    FDataField = name;
    if (FChanged) FChanged();
}

void DataLink::Bind(db::DataSource* ds, const QString& fieldName)
{
    // The field is set first so the single callback fired by SetDataSource already sees the new
    // name.
    FDataField = fieldName;
    if (ds == FDataSource) {
        // With the same source, SetDataSource would return early without calling back, so the
        // callback runs here instead.
        if (FChanged) FChanged();
        return;
    }
    SetDataSource(ds);
}

db::Field* DataLink::Field() const
{
    db::Dataset* d = DataSet();
    if (!d || !d->Active() || FDataField.isEmpty()) return nullptr;
    return d->FindField(FDataField);
}

QVariant DataLink::Value() const
{
    db::Field* f = Field();
    // A record number of zero counts as no current row, so the control shows null rather than a
    // stale value.
    if (!f || DataSet()->RecNo() == 0) return {};
    return f->Value();
}

bool DataLink::CanModify() const
{
    db::Field* f = Field();
    if (!f || !FDataSource->Enabled()) return false;
    if (f->ReadOnly() || DataSet()->ReadOnly() || f->IsCalculated() || f->IsLookup()) return false;
    const db::DataSetState s = DataSet()->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert || FDataSource->AutoEdit();
}

bool DataLink::Write(const QVariant& value)
{
    if (!Field()) return false;
    // the control already shows what it writes: no echo while the dataset edits and takes the value
    struct Flag {
        bool& b;
        explicit Flag(bool& x) : b(x) { b = true; }
        ~Flag() { b = false; }
    } flag(FWriting);
    if (!FDataSource->Edit()) return false;
    db::Field* f = Field();
    if (!f) return false;
    f->SetValue(value);
    return true;
}

void DataLink::Event(db::DataEvent e, db::Field* f)
{
    // A RecordChanged event that names another field is ignored; one with no field applies to
    // every bound control.
    if (e == db::DataEvent::RecordChanged && f && f->FieldName().compare(FDataField, Qt::CaseInsensitive) != 0) return;
    if (FWriting) return;
    if (FChanged) FChanged();
}

}  // namespace ui
