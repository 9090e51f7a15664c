/*
 * Declares a multi-line text control bound to one field through the UI_DATA_BINDING link. Its own
 * read-only flag is combined with whether the link can modify the field.
 */
#pragma once
// A multi-line text bound to a field.
#include "platform/ui/DataBinding.h"

#include <QPlainTextEdit>

namespace ui {

// Multi-line text.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    UI_DATA_BINDING
public:
    explicit DBMemo(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);

private:
    void DataChanged();
    void Edited();
    bool FReadOnly = false;
    bool FUpdating = false;
};

}  // namespace ui
