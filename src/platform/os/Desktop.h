#pragma once
// What the desktop tells about its panels (the Linux counterpart of the taskbar).
#include <QRect>
#include <optional>

namespace os {

// The strip of the primary screen that the desktop reserves for its panel (the widest reserved edge of the
// screen's geometry against its available geometry), in screen coordinates. None when there is no screen,
// the desktop reserves nothing, or it reports nothing (offscreen, plain X servers).
std::optional<QRect> TaskbarRect();

}  // namespace os
