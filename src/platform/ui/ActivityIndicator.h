#pragma once
// A busy sign for work the window does in its own loop: a row of dots, one of them lit in turn while the
// indicator is active; nothing but its background while inactive. Transparent by default.
#include <QTimer>
#include <QWidget>

namespace ui {

class ActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget* parent = nullptr);

    bool Active() const { return FTimer.isActive(); }
    void SetActive(bool v);
    // The dot that is lit (0-based), -1 while inactive.
    int LitDot() const { return Active() ? FLit : -1; }
    int DotCount() const { return FDots; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer FTimer;
    int FDots = 5;
    int FLit = 0;
    bool FTransparent = true;
};

}  // namespace ui
