#pragma once
// A progress bar with a real-valued position and, optionally, a peak: a marker at a second value that a
// long operation moves on its own (the steps of one part while the position shows the whole). Values are
// kept between Min and Max; the bar shows the position as a percentage when ShowText is on. Past
// OverloadValue the filled part takes the overload colour, when ShowOverload is on.
#include <QColor>
#include <QWidget>

namespace ui {

// A value between min and max as every progress bar writes it: the whole percentage and "%" ("50%").
QString PercentText(double value, double min, double max);

class ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Position READ Position WRITE SetPosition)
    Q_PROPERTY(double PeakValue READ PeakValue WRITE SetPeakValue)
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    double Min() const { return FMin; }
    double Max() const { return FMax; }
    // Raises rtl::EArgumentError when AMin is not below AMax; the values are brought into the new range.
    void SetRange(double AMin, double AMax);

    double Position() const { return FPosition; }
    void SetPosition(double v);
    bool ShowPeak() const { return FShowPeak; }
    void SetShowPeak(bool v);
    double PeakValue() const { return FPeakValue; }
    void SetPeakValue(double v);
    bool ShowOverload() const { return FShowOverload; }
    void SetShowOverload(bool v);
    double OverloadValue() const { return FOverloadValue; }
    void SetOverloadValue(double v);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool v);
    // The position as the bar writes it: "25%".
    QString Text() const;

    QColor BeginColor() const { return FBeginColor; }
    void SetBeginColor(const QColor& c);
    QColor PeakColor() const { return FPeakColor; }
    void SetPeakColor(const QColor& c);
    QColor OverloadColor() const { return FOverloadColor; }
    void SetOverloadColor(const QColor& c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double Clamp(double v) const;
    double FMin = 0, FMax = 100;
    double FPosition = 0, FPeakValue = 0, FOverloadValue = 80;
    bool FShowPeak = false, FShowOverload = false, FShowText = false;
    QColor FBeginColor = QColor(0x29, 0x80, 0xB9);
    QColor FPeakColor = QColor(0xE6, 0x7E, 0x22);
    QColor FOverloadColor = QColor(0xC0, 0x39, 0x2B);
};

// A colour given as Windows writes it, 0x00BBGGRR.
QColor ColorFromWindows(quint32 ABgr);

}  // namespace ui
