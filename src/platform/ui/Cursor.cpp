/*
 * Drives the application's override cursor: the wait cursor is shown once, replacing any other
 * override rather than stacking on it, restoring pops every override, and each call does nothing
 * without a GUI application.
 */
#include "platform/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

// A null instance or a plain QCoreApplication gives false, so the calls below do nothing there.
bool HaveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void SetWaitCursor()
{
    if (!HaveGui()) return;
    if (!IsWaitCursor()) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    // Lets the new cursor appear before the caller's work starts.
    QCoreApplication::processEvents();
}

void RestoreCursor()
{
    if (!HaveGui()) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
}

bool IsWaitCursor()
{
    if (!HaveGui()) return false;
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

ScopedWaitCursor::ScopedWaitCursor()
{
    SetWaitCursor();
}

ScopedWaitCursor::~ScopedWaitCursor()
{
    // the pending events processed here run guarded handlers; nothing may leave a destructor
    try {
        RestoreCursor();
    } catch (...) {
    }
}

}  // namespace ui
