#pragma once
// A number box with arrows bound to a field.
#include "platform/ui/DataBinding.h"

#include <QDoubleSpinBox>

namespace ui {

// Number box with arrows; a null field shows the minimum's blank text.
class DBSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

private:
    void DataChanged();
    void Edited(double v);
    bool FUpdating = false;
};

}  // namespace ui
