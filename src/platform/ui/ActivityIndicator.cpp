/*
 * Animated dots: a QTimer moves the lit index every 120 ms and asks for a repaint, and paintEvent
 * draws the row centred, that index highlighted.
 */
#include "platform/ui/ActivityIndicator.h"

#include <QPainter>

namespace ui {

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent)
{
    FTimer.setInterval(120);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Wraps after the last dot, so with five dots the index cycles 0 to 4.
        FLit = (FLit + 1) % FDots;
        update();
    });
    SetTransparent(true);
}

void ActivityIndicator::SetActive(bool v)
{
    if (v == Active()) return;
    // Starting and stopping both put the light back on the first dot.
    FLit = 0;
    if (v)
        FTimer.start();
    else
        FTimer.stop();
    update();
}

void ActivityIndicator::SetTransparent(bool v)
{
    FTransparent = v;
    setAttribute(Qt::WA_TranslucentBackground, v);
    setAutoFillBackground(!v);
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    return {FDots * 14 + 8, 16};
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    if (!Active()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Each dot gets an equal slot of at least 8 pixels; at the 78-pixel size hint that is (78 - 8)
    // / 5 = 14.
    const int step = qMax(8, (width() - 8) / FDots);
    // The diameter leaves a 4-pixel gap: at height 16 and step 14 it is min(8, 10, 12) = 8.
    const int d = qMin(8, qMin(step - 4, height() - 4));
    const int x0 = (width() - step * FDots) / 2 + (step - d) / 2;
    const int y = (height() - d) / 2;
    const QColor lit = palette().color(QPalette::Highlight);
    QColor dim = lit;
    dim.setAlpha(70);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < FDots; ++i) {
        p.setBrush(i == FLit ? lit : dim);
        p.drawEllipse(QRect(x0 + i * step, y, d, d));
    }
}

}  // namespace ui
