#pragma once
// The binding part every data-aware control has: its data source and field through a DataLink, and the
// handler that runs after the user's change reached the field.
#include "platform/db/DataSource.h"
#include "platform/ui/DataLink.h"

#include <functional>

// The binding part every control has.
#define UI_DATA_BINDING                                     \
public:                                                     \
    db::DataSource* DataSource() const                      \
    {                                                       \
        return FLink.DataSource();                          \
    }                                                       \
    void SetDataSource(db::DataSource* ds)                  \
    {                                                       \
        FLink.SetDataSource(ds);                            \
    }                                                       \
    const QString& DataField() const                        \
    {                                                       \
        return FLink.DataField();                           \
    }                                                       \
    void SetDataField(const QString& name)                  \
    {                                                       \
        FLink.SetDataField(name);                           \
    }                                                       \
    void Bind(db::DataSource* ds, const QString& fieldName) \
    {                                                       \
        FLink.Bind(ds, fieldName);                          \
    }                                                       \
    db::Field* Field() const                                \
    {                                                       \
        return FLink.Field();                               \
    }                                                       \
    /* runs after the user's change reached the field */    \
    void SetOnChange(std::function<void()> h)               \
    {                                                       \
        FOnChange = std::move(h);                           \
    }                                                       \
                                                            \
private:                                                    \
    DataLink FLink;                                         \
    std::function<void()> FOnChange;
