#pragma once
// A balloon hint: a small frameless window beside a control with an icon, a bold title and a text, shown
// after a delay and hidden after a time.
#include "platform/ui/MessageBox.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace ui {

class BalloonHint : public QWidget {
    Q_OBJECT
public:
    explicit BalloonHint(QWidget* parent = nullptr);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& text) { FDescription = text; }
    // The picture left of the texts: a box icon, or a pixmap (an image of an image list); none by default.
    BoxIcon Icon() const { return FIcon; }
    void SetIcon(BoxIcon icon) { FIcon = icon; }
    QPixmap Image() const { return FImage; }
    void SetImage(const QPixmap& image) { FImage = image; }
    // Milliseconds before the balloon shows, and that it stays shown (0 or less: until hidden).
    int Delay() const { return FDelay; }
    void SetDelay(int ms) { FDelay = ms; }
    int HideAfter() const { return FHideAfter; }
    void SetHideAfter(int ms) { FHideAfter = ms; }

    // Shows the balloon below `control` (after Delay), with the current texts and picture.
    void ShowHint(QWidget* control);
    // A balloon message: header, text and icon set at once, shown at once for `visibleMs` milliseconds.
    void ActivateHint(QWidget* control, const QString& text, BoxIcon icon, const QString& header, int visibleMs);
    // Hides it and stops a pending show.
    void HideHint();
    // True while shown or about to show.
    bool Showing() const { return isVisible() || FShowTimer.isActive(); }
    QWidget* Control() const { return FControl; }

    QString ShownTitle() const;
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Appear();

    QString FTitle;
    QString FDescription;
    BoxIcon FIcon = BoxIcon::None;
    QPixmap FImage;
    int FDelay = 0;
    int FHideAfter = 0;
    QPointer<QWidget> FControl;
    QTimer FShowTimer;
    QTimer FHideTimer;
    QLabel* FPicture;
    QLabel* FTitleLabel;
    QLabel* FTextLabel;
};

}  // namespace ui
