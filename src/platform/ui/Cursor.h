#pragma once
// The screen cursor: the hourglass while the module works, the arrow otherwise. No nesting: one call to
// RestoreCursor brings the arrow back however many SetWaitCursor calls came before.
namespace ui {

// Shows the wait cursor (once), then processes pending events so that it shows at once.
void SetWaitCursor();
// Removes every override cursor, then processes pending events.
void RestoreCursor();
bool IsWaitCursor();

// The wait cursor for a scope: shown when made, the arrow back when the scope ends, however it ends.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

}  // namespace ui
