#pragma once
// What the data-aware controls share inside the ui part: not for their users.
#include "platform/ui/DataLink.h"

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

namespace ui::detail {

// A new text shows from its start (QLineEdit puts the cursor, and so the view, at its end).
void SetTextKeepingCursor(QLineEdit* e, const QString& t);
// Where a line edit draws its text: inside the frame, the text margins and the icons of its actions.
QRect TextArea(const QLineEdit* e);
// Runs the user's write; on failure (shown by the guard) the control shows the field again.
void UserWrite(DataLink& link, const QVariant& v, const std::function<void()>& onChange,
               const std::function<void()>& refresh);

}  // namespace ui::detail
