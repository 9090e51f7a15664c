/*
 * Draws a horizontal bar filled from Min up to the position, with an optional overload colour past
 * OverloadValue, a three-pixel peak marker and a centred percentage. Every setter passes its value
 * through Clamp, so stored values stay inside [FMin, FMax], and calls update() to schedule a
 * repaint. paintEvent maps values to pixels in a rectangle inset two pixels from the frame.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/rtl/Exception.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double ProgressBar::Clamp(double v) const
{
    // NaN would come out of std::clamp unchanged, because all its comparisons are false, so it is
    // sent to FMin instead.
    if (std::isnan(v)) return FMin;
    return std::clamp(v, FMin, FMax);
}

void ProgressBar::SetRange(double AMin, double AMax)
{
    // Written as a negation so that NaN bounds and an empty range (AMin == AMax) are rejected as
    // well.
    if (!(AMin < AMax))
        throw rtl::EArgumentError(
            QStringLiteral("El mínimo de la barra (%1) debe ser menor que su máximo (%2).").arg(AMin).arg(AMax));
    FMin = AMin;
    FMax = AMax;
    // Values already stored are pulled into the new range, e.g. a position of 150 becomes 100
    // after SetRange(0, 100).
    FPosition = Clamp(FPosition);
    FPeakValue = Clamp(FPeakValue);
    FOverloadValue = Clamp(FOverloadValue);
    update();
}

void ProgressBar::SetPosition(double v)
{
    v = Clamp(v);
    if (v == FPosition) return;
    FPosition = v;
    update();
}

void ProgressBar::SetShowPeak(bool v)
{
    FShowPeak = v;
    update();
}

void ProgressBar::SetPeakValue(double v)
{
    v = Clamp(v);
    if (v == FPeakValue) return;
    FPeakValue = v;
    if (FShowPeak) update();
}

void ProgressBar::SetShowOverload(bool v)
{
    FShowOverload = v;
    update();
}

void ProgressBar::SetOverloadValue(double v)
{
    FOverloadValue = Clamp(v);
    update();
}

void ProgressBar::SetShowText(bool v)
{
    FShowText = v;
    update();
}

QString PercentText(double value, double min, double max)
{
    // Example: value 25 in 0..200 gives 12.5, which qRound makes 13, so "13%".
    const double pct = max > min ? (value - min) * 100.0 / (max - min) : 0.0;
    return QString::number(qRound(pct)) + QLatin1Char('%');
}

QString ProgressBar::Text() const
{
    return PercentText(FPosition, FMin, FMax);
}

void ProgressBar::SetBeginColor(const QColor& c)
{
    FBeginColor = c;
    update();
}

void ProgressBar::SetPeakColor(const QColor& c)
{
    FPeakColor = c;
    update();
}

void ProgressBar::SetOverloadColor(const QColor& c)
{
    FOverloadColor = c;
    update();
}

QSize ProgressBar::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 8);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect marco = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(marco);
    const QRect dentro = rect().adjusted(2, 2, -2, -2);
    const auto x = [&](double v) {
        // Example: a 200-pixel-wide bar gives an inner width of 196 with left edge 2, so position
        // 50 in 0..100 maps to 2 + 98 = 100.
        return dentro.left() + int(std::lround((v - FMin) / (FMax - FMin) * dentro.width()));
    };

    const int fin = x(FPosition);
    // Below the overload value, or with ShowOverload off, the whole filled part uses the begin
    // colour.
    if (FShowOverload && FPosition > FOverloadValue) {
        const int corte = x(FOverloadValue);
        p.fillRect(QRect(QPoint(dentro.left(), dentro.top()), QPoint(corte - 1, dentro.bottom())), FBeginColor);
        p.fillRect(QRect(QPoint(corte, dentro.top()), QPoint(fin - 1, dentro.bottom())), FOverloadColor);
    } else if (fin > dentro.left()) {
        p.fillRect(QRect(QPoint(dentro.left(), dentro.top()), QPoint(fin - 1, dentro.bottom())), FBeginColor);
    }
    if (FShowPeak) {
        // a marker three pixels wide, kept inside the bar
        const int px = std::clamp(x(FPeakValue), dentro.left() + 1, dentro.right() - 1);
        p.fillRect(QRect(px - 1, dentro.top(), 3, dentro.height()), FPeakColor);
    }
    if (FShowText) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(dentro, Qt::AlignCenter, Text());
    }
}

QColor ColorFromWindows(quint32 ABgr)
{
    // The low byte is red and the third byte is blue.
    return QColor(int(ABgr & 0xFF), int((ABgr >> 8) & 0xFF), int((ABgr >> 16) & 0xFF));
}

}  // namespace ui
