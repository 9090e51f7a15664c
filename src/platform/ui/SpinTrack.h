#pragma once
// An integer spin box and a track bar, the pair a window keeps in step (a percentage typed or dragged).
// Each has the two events the windows hook: OnChange (any change of what the box shows) and
// OnEditValueChanged / OnChange of the bar (a new value). Both fire for changes made in code too, so a
// window that sets one from the other detaches the handler it must not re-enter (set it to nullptr and back).
#include <QSlider>
#include <QSpinBox>
#include <functional>

namespace ui {

// A value set in code may lie outside the limits (0 below a minimum of 1 means "nothing chosen yet"); the
// arrows and the keyboard keep to the limits.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    int Value() const { return value(); }
    void SetValue(int v);
    int MinValue() const { return FMin; }
    int MaxValue() const { return FMax; }
    void SetMinValue(int v);
    void SetMaxValue(int v);

    std::function<void()> OnChange;            // the shown text changed
    std::function<void()> OnEditValueChanged;  // the value changed

private:
    void ApplyRange();
    int FMin = 0;
    int FMax = 100;
};

class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);
    int Position() const { return value(); }
    void SetPosition(int v) { setValue(v); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    // Ticks every n steps; PageUp/PageDown and clicks beside the thumb move by the page size.
    void SetFrequency(int n) { setTickInterval(n); }
    void SetPageSize(int n) { setPageStep(n); }

    std::function<void()> OnChange;  // the position changed
};

}  // namespace ui
