/*
 * Implements the process-wide message helper. Every text box goes through ui::MessageBox with an
 * icon flag, takes the application title unless a caption is given, and is formatted by
 * rtl::Format when values are passed. Balloon hints come in two kinds: one shared balloon, created
 * lazily behind a guarded global pointer and reused by ShowHint until HideHint frees it, and
 * caller-owned balloons shown for three seconds. CreateGlobalMsg must run at load before GlobalMsg
 * is used, and FreeGlobalMsg at unload frees both the helper and the shared balloon.
 */
#include "foundation/Quelb.Mensajes.h"

#include "platform/os/Sound.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>

// Null until CreateGlobalMsg runs and again after FreeGlobalMsg; callers reach the helper only
// through this pointer.
TQuelbMsg* GlobalMsg = nullptr;

namespace {

// A QPointer becomes null by itself when the widget it tracks is deleted, so ShowHint treats a
// balloon deleted elsewhere as absent and makes a new one.
Q_GLOBAL_STATIC(QPointer<ui::BalloonHint>, gBalloonHint)

constexpr char CRLF[] = "\r\n";

// Turns a braced list of texts into the QVariantList that rtl::Format takes, keeping their order;
// {"a", "b"} gives two string values.
QVariantList Values(std::initializer_list<QString> values)
{
    QVariantList list;
    for (const QString& v : values) list.append(v);
    return list;
}

QString Title()
{
    return ui::App().Title();
}

void Box(const QString& text, const QString& caption, unsigned flags)
{
    ui::MessageBox(text, caption, flags);
}

void Balloon(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText, QWidget* AControl, bool ASound,
             ui::BoxIcon icon, unsigned beep)
{
    // A null balloon shows nothing, but the beep still sounds when ASound is set.
    if (ABallon) {
        // 3000 ms is the three-second display time the header promises.
        ABallon->ActivateHint(AControl, AText, icon, ACaption, 3000);
        // Processing pending events paints the balloon before control goes back to the caller.
        QCoreApplication::processEvents();
    }
    if (ASound) os::MessageBeep(beep);
}

}  // namespace

// ---- boxes ------------------------------------------------------------------------------------------------

int TQuelbMsg::ShowMsg(const QString& AMsg, const QString& ACaption, int ABotones)
{
    // The flags pass straight through, so ABotones takes the same button and icon bits as the MB_
    // constants.
    return ui::MessageBox(AMsg, ACaption, unsigned(ABotones));
}

int TQuelbMsg::ShowMsg(const QString& AMsg, int ABotones)
{
    return ShowMsg(AMsg, Title(), ABotones);
}

// Each expansion defines the six overloads of one box kind, which differ only in the icon flag.
// The initializer-list forms convert their texts and forward to the QVariantList forms, so there
// is a single formatting path. Formatting happens before Box is called, so a format error is
// raised before anything is shown.
#define VRX_MSG_FAMILY(Name, Flags)                                                                             \
    void TQuelbMsg::Name(const QString& AMsg)                                                                   \
    {                                                                                                           \
        Box(AMsg, Title(), Flags);                                                                              \
    }                                                                                                           \
    void TQuelbMsg::Name(const QString& AMsg, const QString& ACaption)                                          \
    {                                                                                                           \
        Box(AMsg, ACaption, Flags);                                                                             \
    }                                                                                                           \
    void TQuelbMsg::Name(const QString& AMsg, const QVariantList& AValores)                                     \
    {                                                                                                           \
        Box(rtl::Format(AMsg, AValores), Title(), Flags);                                                       \
    }                                                                                                           \
    void TQuelbMsg::Name(const QString& AMsg, std::initializer_list<QString> AValores)                          \
    {                                                                                                           \
        Name(AMsg, Values(AValores));                                                                           \
    }                                                                                                           \
    void TQuelbMsg::Name(const QString& AMsg, const QString& ACaption, const QVariantList& AValores)            \
    {                                                                                                           \
        Box(rtl::Format(AMsg, AValores), ACaption, Flags);                                                      \
    }                                                                                                           \
    void TQuelbMsg::Name(const QString& AMsg, const QString& ACaption, std::initializer_list<QString> AValores) \
    {                                                                                                           \
        Name(AMsg, ACaption, Values(AValores));                                                                 \
    }

VRX_MSG_FAMILY(ShowMsgInfo, ui::MB_ICONINFORMATION)
VRX_MSG_FAMILY(ShowMsgWarning, ui::MB_ICONWARNING)
VRX_MSG_FAMILY(ShowMsgError, ui::MB_ICONERROR)
#undef VRX_MSG_FAMILY

void TQuelbMsg::ShowMsgError(const QString& AMsg, const rtl::Exception& e)
{
    // The exception's message goes in as a value, not as part of the format, so a "%" inside it is
    // shown as written. AMsg needs exactly one placeholder for it, or rtl::Format raises before
    // the box shows.
    ShowMsgError(AMsg + CRLF, QVariantList{e.Message()});
}

void TQuelbMsg::ShowMsgError(const QString& AMsg, const QString& ACaption, const rtl::Exception& e)
{
    ShowMsgError(AMsg + CRLF, ACaption, QVariantList{e.Message()});
}

bool TQuelbMsg::ShowMsgPregunta(const QString& AText)
{
    return ShowMsgPregunta(AText, Title());
}

bool TQuelbMsg::ShowMsgPregunta(const QString& AText, const QString& ACaption)
{
    // Only IDYES counts as yes; any other way of closing the box gives false.
    return ui::MessageBox(AText, ACaption, ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) == ui::IDYES;
}

QString TQuelbMsg::TextoExcepcion(const rtl::Exception& E, const QString& sMensaje)
{
    // Built by pieces, not as a format: the message may hold "%" of its own.
    return sMensaje + CRLF + CRLF + QStringLiteral("Mensaje de error (sistema): \"") + E.Message() +
           QStringLiteral("\"") + CRLF + QStringLiteral("Clase: ") + E.ClassName();
}

void TQuelbMsg::MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje)
{
    // The one-argument ShowMsgError does not format its text, so percent signs in the exception's
    // message or class name appear as written.
    ShowMsgError(TextoExcepcion(E, sMensaje));
}

void TQuelbMsg::MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje, const QVariantList& AValores)
{
    // Only sMensaje is formatted; TextoExcepcion appends the exception's text afterwards.
    MostrarExcepcion(E, rtl::Format(sMensaje, AValores));
}

void TQuelbMsg::MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje,
                                 std::initializer_list<QString> AValores)
{
    MostrarExcepcion(E, sMensaje, Values(AValores));
}

// ---- balloon hints ----------------------------------------------------------------------------------------

void TQuelbMsg::ShowHint(QWidget* AControl, const QString& ADescripcion, int ADelay, int AHideAfter)
{
    ShowHint(AControl, ADescripcion, Title(), -1, nullptr, ADelay, AHideAfter);
}

void TQuelbMsg::ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int ADelay,
                         int AHideAfter)
{
    ShowHint(AControl, ADescripcion, ATitle, -1, nullptr, ADelay, AHideAfter);
}

void TQuelbMsg::ShowHint(QWidget* AControl, const QString& ADescripcion, int AImageIndex, const TImageList* AImageList,
                         int ADelay, int AHideAfter)
{
    ShowHint(AControl, ADescripcion, Title(), AImageIndex, AImageList, ADelay, AHideAfter);
}

void TQuelbMsg::ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int AImageIndex,
                         const TImageList* AImageList, int ADelay, int AHideAfter)
{
    // Created on first use with no parent. The guarded pointer is null again after HideHint, or if
    // the widget was deleted elsewhere, so the next call creates a new balloon.
    if (!*gBalloonHint) *gBalloonHint = new ui::BalloonHint(nullptr);
    ui::BalloonHint* hint = *gBalloonHint;
    // A balloon that is already visible is hidden first, so the new settings take effect on a
    // fresh showing.
    if (hint->Showing()) hint->HideHint();
    // The index is bounds-checked: with a list of 3 pictures, index 3 is out of range. An empty
    // pixmap is set in that case, so no image left from an earlier call remains.
    const bool haveImage = AImageList && AImageIndex >= 0 && AImageIndex < AImageList->size();
    hint->SetImage(haveImage ? AImageList->at(AImageIndex) : QPixmap());
    // The icon is reset to none, so the image, if any, is the only picture on the balloon.
    hint->SetIcon(ui::BoxIcon::None);
    hint->SetTitle(ATitle);
    hint->SetDescription(ADescripcion);
    hint->SetDelay(ADelay);
    hint->SetHideAfter(AHideAfter);
    hint->ShowHint(AControl);
}

void TQuelbMsg::HideHint()
{
    // Once the widget is deleted, the next ShowHint creates a new balloon.
    if (*gBalloonHint) {
        (*gBalloonHint)->HideHint();
        delete gBalloonHint->data();
    }
    *gBalloonHint = nullptr;
}

void TQuelbMsg::ShowMsgBallonInfo(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText,
                                  QWidget* AControl, bool ASound)
{
    Balloon(ABallon, ACaption, AText, AControl, ASound, ui::BoxIcon::Information, ui::MB_ICONINFORMATION);
}

void TQuelbMsg::ShowMsgBallonWarning(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText,
                                     QWidget* AControl, bool ASound)
{
    Balloon(ABallon, ACaption, AText, AControl, ASound, ui::BoxIcon::Warning, ui::MB_ICONWARNING);
}

void TQuelbMsg::ShowMsgBallonError(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText,
                                   QWidget* AControl, bool ASound)
{
    Balloon(ABallon, ACaption, AText, AControl, ASound, ui::BoxIcon::Error, ui::MB_ICONERROR);
}

// ---- wait window ------------------------------------------------------------------------------------------

TfrmWait* TQuelbMsg::ShowWait(const QString& AMsg, const QString& ACaption, TProgressBarStyle AEstilo,
                              TProgressBarState AEstado, QWidget* AOwner)
{
    auto* frm = new TfrmWait(AOwner);
    // An empty caption keeps the wait window's own title.
    if (!ACaption.isEmpty()) frm->setWindowTitle(ACaption);
    frm->SetMsg(AMsg);
    frm->WaitProgress()->SetStyle(AEstilo);
    frm->WaitProgress()->SetState(AEstado);
    // Calling repaint right after show paints the window at once, so it is visible before the
    // caller's work begins, even if the event loop does not run in between.
    frm->show();
    frm->repaint();
    return frm;
}

void TQuelbMsg::HideWait(TfrmWait* AfrmWait)
{
    // Deleting a null pointer does nothing, so HideWait(nullptr) is allowed.
    delete AfrmWait;
}

// ---- load and unload --------------------------------------------------------------------------------------

ui::BalloonHint* GlobalBalloonHint()
{
    // Null before the first ShowHint and after HideHint or FreeGlobalMsg.
    return *gBalloonHint;
}

void CreateGlobalMsg()
{
    // Made at load, before the library registers its unload, so that the unload still finds it.
    *gBalloonHint = nullptr;
    // GlobalMsg is created only once, so a second call keeps the existing helper.
    if (!GlobalMsg) GlobalMsg = new TQuelbMsg();
}

void FreeGlobalMsg()
{
    delete GlobalMsg;
    GlobalMsg = nullptr;
    // A balloon still shown at unload goes with the library rather than outliving its code.
    if (gBalloonHint.isDestroyed()) return;
    delete gBalloonHint->data();
    *gBalloonHint = nullptr;
}
