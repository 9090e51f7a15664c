/*
 * SpinEdit keeps its own limits in FMin and FMax. It widens the spin box's range just enough to
 * hold a value set in code outside them, and ApplyRange narrows it back around the current value.
 * TrackBar only forwards valueChanged to OnChange.
 */
#include "platform/ui/SpinTrack.h"

#include "platform/ui/ExceptionGuard.h"

#include <algorithm>

namespace ui {

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(FMin, FMax);
    setAccelerated(true);
    connect(this, &QSpinBox::textChanged, this, [this] {
        if (OnChange) Guard(OnChange);
    });
    connect(this, &QSpinBox::valueChanged, this, [this](int v) {
        // once the user is inside the limits, the arrows keep them
        if (v >= FMin && v <= FMax && (minimum() != FMin || maximum() != FMax)) ApplyRange();
        if (OnEditValueChanged) Guard(OnEditValueChanged);
    });
}

void SpinEdit::ApplyRange()
{
    // The new range always holds the current value, so the value stays put and the blocked range
    // change fires no signals.
    const QSignalBlocker b(this);
    const int v = value();
    setRange(std::min(FMin, v), std::max(FMax, v));
}

void SpinEdit::SetValue(int v)
{
    if (v < minimum() || v > maximum()) {
        const QSignalBlocker b(this);
        // The range is widened silently first, so setValue does not clamp and only its own signals
        // fire.
        setRange(std::min(FMin, v), std::max(FMax, v));
    }
    setValue(v);
}

void SpinEdit::SetMinValue(int v)
{
    FMin = v;
    // Keeps the current value inside the range even when it lies outside the new limits.
    ApplyRange();
}

void SpinEdit::SetMaxValue(int v)
{
    FMax = v;
    ApplyRange();
}

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange) Guard(OnChange);
    });
}

}  // namespace ui
