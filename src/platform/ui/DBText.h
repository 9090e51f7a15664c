#pragma once
// A read-only label bound to a field.
#include "platform/ui/DataBinding.h"

#include <QLabel>

namespace ui {

// Read-only label showing the field's display text, money as money. A text too long for the label ends in
// an ellipsis with the whole text in the tool tip; unbound, it does the same for the text it is given.
class DBText : public QLabel {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBText(QWidget* parent = nullptr);
    // The text as drawn: cut with an ellipsis when it does not fit.
    QString ShownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DataChanged();
    void UpdateFit();
};

}  // namespace ui
