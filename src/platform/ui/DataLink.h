#pragma once
// What a data-aware control shares: its data source and field, the subscription to the source's events,
// and the writes it makes when the user changes its value.
#include "platform/db/DataSource.h"

#include <QString>
#include <functional>

namespace ui {

class DataLink {
public:
    // `changed` runs whenever the control should show the field again (another row, the row reloaded, the
    // field changed, opened or closed, state changed).
    explicit DataLink(std::function<void()> changed);
    ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    // The data source must outlive the control, or be unset first.
    db::DataSource* DataSource() const { return FDataSource; }
    void SetDataSource(db::DataSource* ds);
    const QString& DataField() const { return FDataField; }
    void SetDataField(const QString& name);
    // Both at once.
    void Bind(db::DataSource* ds, const QString& fieldName);

    db::Dataset* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    // The field of the open dataset, or nullptr (no source, closed, unknown name).
    db::Field* Field() const;
    // The value to show: null when there is no field or no current row.
    QVariant Value() const;
    // True when the user may change the value (open dataset, field and dataset writable, source enabled).
    bool CanModify() const;
    // Puts the dataset in edit (AutoEdit) and assigns the field; the control's own echo is suppressed.
    // Raises what the dataset or the field's rules raise. Returns false when the dataset could not edit.
    bool Write(const QVariant& value);
    bool Writing() const { return FWriting; }

private:
    void Subscribe();
    void Unsubscribe();
    void Event(db::DataEvent e, db::Field* f);
    std::function<void()> FChanged;
    db::DataSource* FDataSource = nullptr;
    QString FDataField;
    int FToken = 0;
    bool FWriting = false;
};

}  // namespace ui
