#pragma once
// A text box bound to a field.
#include "platform/ui/DataBinding.h"

#include <QLineEdit>

namespace ui {

// Text box (also the read-only text box). Text fields limit the input to their width. A record's text shows
// from its start; without the focus, a text wider than the box ends in an ellipsis and shows whole in the
// tool tip.
class DBEdit : public QLineEdit {
    Q_OBJECT
    UI_DATA_BINDING
public:
    explicit DBEdit(QWidget* parent = nullptr);
    // Read-only by choice of the window (the field's and dataset's own flags apply as well).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    // The text as the box draws it (cut with an ellipsis when it does not fit and the box has no focus).
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void UpdateFit();
    void DataChanged();
    void Edited(const QString& text);
    bool FReadOnly = false;
};

}  // namespace ui
