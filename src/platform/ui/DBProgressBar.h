#pragma once
// A progress bar bound to a numeric field.
#include "platform/ui/DataBinding.h"

#include <QProgressBar>

namespace ui {

// Progress bar showing a numeric field.
class DBProgressBar : public QProgressBar {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBProgressBar(QWidget* parent = nullptr);

private:
    void DataChanged();
};

}  // namespace ui
