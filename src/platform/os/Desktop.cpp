/*
 * Finds the desktop panel by comparing the primary screen's full geometry with its available
 * geometry, and returns the thickest reserved edge as a rectangle in screen coordinates.
 */
#include "platform/os/Desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace os {

std::optional<QRect> TaskbarRect()
{
    // primaryScreen needs a QGuiApplication, so a plain QCoreApplication, or no application at
    // all, gets no answer.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    const QRect g = screen->geometry();
    const QRect a = screen->availableGeometry();
    if (a == g || a.isEmpty()) return std::nullopt;
    // Thickness of the reserved strip at each edge; the widest is the panel.
    const int top = a.top() - g.top();
    const int bottom = g.bottom() - a.bottom();
    const int left = a.left() - g.left();
    const int right = g.right() - a.right();
    const int widest = std::max({top, bottom, left, right});
    if (widest <= 0) return std::nullopt;
    // Ties go to bottom, then top, then left. QRect's bottom() is top+height-1, hence the +1: a
    // 1920x1080 screen with 1920x1040 available gives bottom 1079-1039=40 and the strip
    // (0,1040,1920,40).
    if (widest == bottom) return QRect(g.left(), a.bottom() + 1, g.width(), bottom);
    if (widest == top) return QRect(g.left(), g.top(), g.width(), top);
    if (widest == left) return QRect(g.left(), g.top(), left, g.height());
    return QRect(a.right() + 1, g.top(), right, g.height());
}

}  // namespace os
