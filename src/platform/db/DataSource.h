#pragma once
// Links a dataset to the controls that show it: they subscribe to its events; AutoEdit lets them put the
// dataset in edit when the user types.
#include "platform/db/Dataset.h"

#include <functional>
#include <vector>

namespace db {

enum class DataEvent {
    ActiveChanged,   // opened or closed
    DataSetChanged,  // rows changed as a whole (open, refresh, post, delete, filter, enable controls)
    RecordChanged,   // a field of the current row changed (field given) or the row was reloaded (no field)
    Scrolled,        // another row became the current one
    StateChanged     // browse, edit, insert
};

class DataSource {
public:
    using Observer = std::function<void(DataEvent event, Field* field)>;

    explicit DataSource(Dataset* dataset = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    Dataset* DataSet() const { return FDataSet; }
    void SetDataSet(Dataset* ds);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool v) { FAutoEdit = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    DataSetState State() const;

    // Returns a token for Unsubscribe.
    int Subscribe(Observer observer);
    void Unsubscribe(int token);
    // What a control calls when the user starts typing: edit when AutoEdit allows it and the dataset browses.
    // Returns whether the dataset is now in edit or insert state.
    bool Edit();

    // Internal: the dataset tells its sources; master-detail links hear even while controls are disabled.
    void Notify(DataEvent event, Field* field);
    void NotifyDetails(const Field* field);
    void AddDetail(Dataset* d);
    void RemoveDetail(Dataset* d);
    void DataSetDestroyed();

private:
    QString FName;
    Dataset* FDataSet = nullptr;
    bool FAutoEdit = true;
    bool FEnabled = true;
    int FNextToken = 1;
    std::vector<std::pair<int, Observer>> FObservers;
    std::vector<Dataset*> FDetails;
};

}  // namespace db
