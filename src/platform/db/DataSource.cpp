/*
 * Keeps the two-way link between a dataset and what listens to it. SetDataSet attaches the source
 * to a dataset, which then calls Notify for control events and NotifyDetails for the detail
 * datasets added through AddDetail. Observers are callbacks stored under a token from Subscribe,
 * and a disabled source passes on only ActiveChanged. Notify and NotifyDetails each walk a copy of
 * their list, so a callback may unsubscribe, or a detail may unlink itself, while being told.
 */
#include "platform/db/DataSource.h"

#include <QVarLengthArray>
#include <algorithm>

namespace db {

DataSource::DataSource(Dataset* dataset)
{
    SetDataSet(dataset);
}

DataSource::~DataSource()
{
    // The loop runs over a copy because each detail changes its master link while the loop is
    // running.
    const std::vector<Dataset*> details = FDetails;
    for (Dataset* d : details) d->SetMasterSource(nullptr);
    if (FDataSet) FDataSet->DetachDataSource(this);
}

void DataSource::SetDataSet(Dataset* ds)
{
    if (ds == FDataSet) return;
    if (FDataSet) FDataSet->DetachDataSource(this);
    FDataSet = ds;
    if (FDataSet) FDataSet->AttachDataSource(this);
    // Controls hear ActiveChanged even when the new dataset is null, and details are told with no
    // field so that they follow the new master.
    Notify(DataEvent::ActiveChanged, nullptr);
    NotifyDetails(nullptr);
}

void DataSource::SetEnabled(bool v)
{
    if (v == FEnabled) return;
    FEnabled = v;
    Notify(DataEvent::ActiveChanged, nullptr);
}

DataSetState DataSource::State() const
{
    // A source with no dataset, or a disabled one, reports Inactive.
    return FDataSet && FEnabled ? FDataSet->State() : DataSetState::Inactive;
}

int DataSource::Subscribe(Observer observer)
{
    // Tokens count up from 1, so the first Subscribe returns 1 and the second returns 2.
    const int token = FNextToken++;
    FObservers.emplace_back(token, std::move(observer));
    return token;
}

void DataSource::Unsubscribe(int token)
{
    FObservers.erase(
        std::remove_if(FObservers.begin(), FObservers.end(), [&](const auto& p) { return p.first == token; }),
        FObservers.end());
}

bool DataSource::Edit()
{
    if (!FDataSet || !FEnabled || !FDataSet->Active()) return false;
    const DataSetState s = FDataSet->State();
    if (s == DataSetState::Edit || s == DataSetState::Insert) return true;
    // With AutoEdit off, a browsing dataset is left as it is. Otherwise the state is read back
    // after Edit, which appends a row on an empty dataset and so may end in Insert.
    if (!FAutoEdit) return false;
    FDataSet->Edit();
    return FDataSet->State() == DataSetState::Edit || FDataSet->State() == DataSetState::Insert;
}

void DataSource::Notify(DataEvent event, Field* field)
{
    if (!FEnabled && event != DataEvent::ActiveChanged) return;
    if (FObservers.empty()) return;
    // observers may unsubscribe while being told
    const auto observers = FObservers;
    for (const auto& [token, obs] : observers)
        if (obs) obs(event, field);
}

void DataSource::NotifyDetails(const Field* field)
{
    if (FDetails.empty()) return;
    const QVarLengthArray<Dataset*, 8> details(FDetails.begin(), FDetails.end());
    for (Dataset* d : details) d->MasterChanged(field);
}

void DataSource::AddDetail(Dataset* d)
{
    // A detail added twice is kept once, so each NotifyDetails tells it once.
    if (std::find(FDetails.begin(), FDetails.end(), d) == FDetails.end()) FDetails.push_back(d);
}

void DataSource::RemoveDetail(Dataset* d)
{
    FDetails.erase(std::remove(FDetails.begin(), FDetails.end(), d), FDetails.end());
}

void DataSource::DataSetDestroyed()
{
    FDataSet = nullptr;
    Notify(DataEvent::ActiveChanged, nullptr);
}

}  // namespace db
