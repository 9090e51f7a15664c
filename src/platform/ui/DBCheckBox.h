#pragma once
// A check box bound to a Boolean field.
#include "platform/ui/DataBinding.h"

#include <QCheckBox>

namespace ui {

// Check box on a Boolean field (null shows unchecked).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBCheckBox(QWidget* parent = nullptr) : DBCheckBox(QString(), parent) {}
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

protected:
    void nextCheckState() override;

private:
    void DataChanged();
    bool FReadOnly = false;
};

}  // namespace ui
