/*
 * Builds the wait window and the progress object that drives it. TfrmWait lays out a wrapped
 * message label above a progress bar and creates a taskbar progress handle. TWaitProgress holds
 * the numbers and writes each change to both the bar and the taskbar handle.
 */
#include "foundation/fWait.h"

#include "platform/ui/Application.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QColor StateColour(TProgressBarState state, const QPalette& base)
{
    switch (state) {
    case pbsError: return QColor(0xD0, 0x21, 0x21);
    case pbsPaused: return QColor(0xE0, 0xB0, 0x00);
    default: return base.color(QPalette::Highlight);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TWaitProgress::TWaitProgress(TfrmWait* AOwner) : FOwner(AOwner)
{
    Reiniciar();
}

void TWaitProgress::ApplyRange()
{
    QProgressBar* bar = FOwner->pbrWait;
    // A 0..0 range makes QProgressBar show a busy indicator; otherwise the maximum is raised to at
    // least the minimum, so Min 10 with Max 5 gives the range 10..10.
    if (FMarquee)
        bar->setRange(0, 0);
    else
        bar->setRange(FBarMin, std::max(FBarMin, FBarMax));
}

void TWaitProgress::SetMax(int value)
{
    FMax = value;
    FBarMax = value;
    ApplyRange();
    // Only the maximum goes to the taskbar handle; SetMin changes the bar alone.
    FOwner->tbrWait->SetMaximum(value);
}

void TWaitProgress::SetMin(int value)
{
    FMin = value;
    FBarMin = value;
    ApplyRange();
}

void TWaitProgress::SetPosition(int value)
{
    FPosition = value;
    FOwner->pbrWait->setValue(value);
    FOwner->tbrWait->SetValue(value);
}

void TWaitProgress::SetStyle(TProgressBarStyle value)
{
    FStyle = value;
    FMarquee = value == pbstMarquee;
    ApplyRange();
    FOwner->tbrWait->SetState(FMarquee ? ui::TaskbarState::Indeterminate : ui::TaskbarState::Normal);
}

void TWaitProgress::SetState(TProgressBarState value)
{
    FState = value;
    QPalette pal = FOwner->pbrWait->palette();
    // The colour comes from the window's palette rather than the bar's, so a colour set for an
    // earlier state does not carry over.
    pal.setColor(QPalette::Highlight, StateColour(value, FOwner->palette()));
    FOwner->pbrWait->setPalette(pal);
    // The state is also exposed on the bar as a dynamic property holding the enum's integer value.
    FOwner->pbrWait->setProperty("vrxState", int(value));
    switch (value) {
    case pbsError: FOwner->tbrWait->SetState(ui::TaskbarState::Error); break;
    case pbsPaused: FOwner->tbrWait->SetState(ui::TaskbarState::Paused); break;
    default: FOwner->tbrWait->SetState(ui::TaskbarState::Normal); break;
    }
}

void TWaitProgress::Reiniciar()
{
    QProgressBar* bar = FOwner->pbrWait;
    FMarquee = false;
    // With FMarquee cleared, the range returns to the last Min and Max, which is 0..100 on a new
    // object.
    ApplyRange();
    bar->setValue(0);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Highlight, StateColour(pbsNormal, FOwner->palette()));
    bar->setPalette(pal);
    bar->setProperty("vrxState", int(pbsNormal));
    // Here the button is set to no progress at all, while the setters use the Normal state.
    FOwner->tbrWait->SetState(ui::TaskbarState::None);
    FOwner->tbrWait->SetValue(0);
}

// ---------------------------------------------------------------------------------------------------------

TfrmWait::TfrmWait(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Un momento por favor"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont msgFont(QStringLiteral("Tahoma"));
    msgFont.setPixelSize(16);
    lblMsg->setFont(msgFont);
    lblMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setContentsMargins(9, 0, 9, 0);
    lblMsg->setText(QStringLiteral("Un momento por favor"));

    pbrWait = new QProgressBar(this);
    pbrWait->setObjectName(QStringLiteral("pbrWait"));
    pbrWait->setTextVisible(false);
    pbrWait->setFixedHeight(17);
    // Design values; the progress object resets them when it is created.
    pbrWait->setRange(0, 100);
    pbrWait->setValue(50);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 15);
    layout->setSpacing(0);
    layout->addWidget(lblMsg);
    layout->addSpacing(30);
    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(15, 0, 15, 0);
    barRow->addWidget(pbrWait);
    layout->addLayout(barRow);
    // The window keeps its design width and grows with the message.
    lblMsg->setFixedWidth(645);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FTaskbar = ui::CreateTaskbarProgress();
    // This raw pointer is the public handle; FTaskbar owns the object.
    tbrWait = FTaskbar.get();
    // Created last because its constructor already uses pbrWait and tbrWait.
    FWaitProgress = std::make_unique<TWaitProgress>(this);

    if (!AOwner) ui::App().Own(this);
    ui::App().AdoptParent(this);
}

TfrmWait::~TfrmWait()
{
    // The progress object is destroyed first, while the bar and the taskbar handle it points to
    // still exist.
    FWaitProgress.reset();
}

QString TfrmWait::Msg() const
{
    return lblMsg->text();
}

void TfrmWait::SetMsg(const QString& value)
{
    lblMsg->setText(value);
    // repaint paints at once, so the new text shows even while the caller keeps the event loop
    // busy.
    lblMsg->repaint();
}

void TfrmWait::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The fixed layout size depends on the current message, so the size is recomputed before the
    // window is centred.
    adjustSize();
    QRect over;
    // Centres over the owner's top-level window, else the application's host window, else the
    // screen's free area. For example, over 0,0 1000x800, whose centre is (499,399), a 660x120
    // window moves to (169,339).
    if (QWidget* owner = parentWidget())
        over = owner->window()->frameGeometry();
    else if (QWindow* host = ui::App().HostWindow())
        over = host->frameGeometry();
    else if (const QScreen* s = screen())
        over = s->availableGeometry();
    // If no reference rectangle is found, the rectangle stays empty and the position is left
    // alone.
    if (over.isValid()) move(over.center() - QPoint(width() / 2, height() / 2));
}
