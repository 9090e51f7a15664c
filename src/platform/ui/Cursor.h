#pragma once
// The screen cursor: the hourglass while the module works, the arrow otherwise. No nesting: one call to
// RestoreCursor brings the arrow back however many SetWaitCursor calls came before.
namespace ui {

// Shows the wait cursor (once), then processes pending events so that it shows at once.
void SetWaitCursor();
// Removes every override cursor, then processes pending events.
void RestoreCursor();
bool IsWaitCursor();

}  // namespace ui
