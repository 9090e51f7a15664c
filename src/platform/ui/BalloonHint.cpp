/*
 * Shows a balloon beside a control. The constructor lays out a picture label spanning two rows, a
 * bold title and a wrapped plain text, and wires two single-shot timers. ShowHint records the
 * control and either starts the show timer or calls Appear at once. Appear copies the current
 * title, text and picture into the labels, sizes and places the window, shows it and starts the
 * hide timer. HideHint stops both timers and hides the window, and ActivateHint sets everything in
 * one call with no delay. paintEvent draws the rounded body, which the translucent background
 * leaves visible.
 */
#include "platform/ui/BalloonHint.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace ui {

namespace {

// Maps a box icon to the style's message box pixmap at 24×24; any other icon yields a null pixmap,
// which Appear takes as no picture and hides the label.
QPixmap IconPixmap(BoxIcon icon, const QWidget* w)
{
    QStyle::StandardPixmap sp;
    switch (icon) {
    case BoxIcon::Error: sp = QStyle::SP_MessageBoxCritical; break;
    case BoxIcon::Question: sp = QStyle::SP_MessageBoxQuestion; break;
    case BoxIcon::Warning: sp = QStyle::SP_MessageBoxWarning; break;
    case BoxIcon::Information: sp = QStyle::SP_MessageBoxInformation; break;
    default: return QPixmap();
    }
    return w->style()->standardIcon(sp, nullptr, w).pixmap(24, 24);
}

}  // namespace

BalloonHint::BalloonHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // With the tooltip flags, not activating on show keeps the keyboard focus on the control the
    // balloon points at.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Only the rounded path filled in paintEvent is opaque, so the corners outside it stay clear.
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = palette();
    // The labels draw in WindowText; giving it the tooltip text colour keeps them readable on the
    // ToolTipBase fill.
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    FPicture = new QLabel(this);
    FTitleLabel = new QLabel(this);
    QFont bold = FTitleLabel->font();
    bold.setBold(true);
    FTitleLabel->setFont(bold);
    FTextLabel = new QLabel(this);
    FTextLabel->setWordWrap(true);
    FTextLabel->setMaximumWidth(360);
    // Plain text, so markup in a title or text shows as typed.
    FTitleLabel->setTextFormat(Qt::PlainText);
    FTextLabel->setTextFormat(Qt::PlainText);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->addWidget(FPicture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(FTitleLabel, 0, 1);
    grid->addWidget(FTextLabel, 1, 1);
    FShowTimer.setSingleShot(true);
    FHideTimer.setSingleShot(true);
    connect(&FShowTimer, &QTimer::timeout, this, &BalloonHint::Appear);
    connect(&FHideTimer, &QTimer::timeout, this, &BalloonHint::HideHint);
}

void BalloonHint::ShowHint(QWidget* control)
{
    FControl = control;
    FShowTimer.stop();
    FHideTimer.stop();
    if (FDelay > 0)
        FShowTimer.start(FDelay);
    else
        Appear();
}

void BalloonHint::ActivateHint(QWidget* control, const QString& text, BoxIcon icon, const QString& header,
                               int visibleMs)
{
    // Hiding first also stops a show still pending with the old texts.
    if (Showing()) HideHint();
    FDescription = text;
    FTitle = header;
    FIcon = icon;
    // The image is cleared so that the icon alone decides the picture.
    FImage = QPixmap();
    FDelay = 0;
    FHideAfter = visibleMs;
    ShowHint(control);
}

void BalloonHint::HideHint()
{
    FShowTimer.stop();
    FHideTimer.stop();
    hide();
}

QString BalloonHint::ShownTitle() const
{
    return FTitleLabel->text();
}

QString BalloonHint::ShownText() const
{
    return FTextLabel->text();
}

void BalloonHint::Appear()
{
    // A set image wins over the icon.
    const QPixmap picture = !FImage.isNull() ? FImage : IconPixmap(FIcon, this);
    FPicture->setPixmap(picture);
    FPicture->setVisible(!picture.isNull());
    FTitleLabel->setText(FTitle);
    FTitleLabel->setVisible(!FTitle.isEmpty());
    FTextLabel->setText(FDescription);
    // Sizing comes before placing: the centring below reads rect(), which must already fit the new
    // texts.
    adjustSize();
    QPoint at;
    if (FControl) {
        // The balloon's corner goes to the control's bottom edge, 16 px left of its middle: a
        // control 100×20 puts it at local (34, 20), mapped to the screen.
        at = FControl->mapToGlobal(QPoint(FControl->width() / 2 - 16, FControl->height()));
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // With no control, or one destroyed since (the QPointer reads null), the balloon is
        // centred on the primary screen's available area.
        at = s->availableGeometry().center() - rect().center();
    }
    move(at);
    show();
    // A FHideAfter of 0 or less leaves the balloon up until HideHint.
    if (FHideAfter > 0) FHideTimer.start(FHideAfter);
}

void BalloonHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(path, palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawPath(path);
}

}  // namespace ui
