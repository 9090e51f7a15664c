#pragma once
// Message boxes, the exception box, balloon hints and the wait window, through one process-wide helper.
#include "foundation/fWait.h"

#include <QString>
#include <QVariantList>
#include <initializer_list>

class QPixmap;
class QWidget;

namespace rtl {
class Exception;
}
namespace ui {
class BalloonHint;
}

// An image list as the balloon hint takes it: pictures by index.
using TImageList = QList<QPixmap>;

class TQuelbMsg {
public:
    // Returns the button pressed as a modal result (mrOk, mrYes, mrNo, ...).
    int ShowMsg(const QString& AMsg, const QString& ACaption, int ABotones);
    int ShowMsg(const QString& AMsg, int ABotones);

    // The caption is used as given, also when empty; without one the box takes the application title.
    // AValores fill the printf-like placeholders of AMsg (rtl::Format); a mismatch raises rtl::EFormatError
    // before any box shows. A braced list of texts ({sServidor}) means values, never a caption.
    void ShowMsgInfo(const QString& AMsg);
    void ShowMsgInfo(const QString& AMsg, const QString& ACaption);
    void ShowMsgInfo(const QString& AMsg, const QVariantList& AValores);
    void ShowMsgInfo(const QString& AMsg, std::initializer_list<QString> AValores);
    void ShowMsgInfo(const QString& AMsg, const QString& ACaption, const QVariantList& AValores);
    void ShowMsgInfo(const QString& AMsg, const QString& ACaption, std::initializer_list<QString> AValores);

    void ShowMsgWarning(const QString& AMsg);
    void ShowMsgWarning(const QString& AMsg, const QString& ACaption);
    void ShowMsgWarning(const QString& AMsg, const QVariantList& AValores);
    void ShowMsgWarning(const QString& AMsg, std::initializer_list<QString> AValores);
    void ShowMsgWarning(const QString& AMsg, const QString& ACaption, const QVariantList& AValores);
    void ShowMsgWarning(const QString& AMsg, const QString& ACaption, std::initializer_list<QString> AValores);

    void ShowMsgError(const QString& AMsg);
    void ShowMsgError(const QString& AMsg, const QString& ACaption);
    void ShowMsgError(const QString& AMsg, const QVariantList& AValores);
    void ShowMsgError(const QString& AMsg, std::initializer_list<QString> AValores);
    void ShowMsgError(const QString& AMsg, const QString& ACaption, const QVariantList& AValores);
    void ShowMsgError(const QString& AMsg, const QString& ACaption, std::initializer_list<QString> AValores);
    // AMsg + CR LF is the format and the exception's message its one value.
    void ShowMsgError(const QString& AMsg, const rtl::Exception& e);
    void ShowMsgError(const QString& AMsg, const QString& ACaption, const rtl::Exception& e);

    // Yes/No warning box whose default button is No; true when the answer is Yes.
    bool ShowMsgPregunta(const QString& AText);
    bool ShowMsgPregunta(const QString& AText, const QString& ACaption);

    // The exception box: the sentence, an empty line, the exception's message in double quotes and its
    // class name. The message and the class name are never read as a format.
    void MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje);
    void MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje, const QVariantList& AValores);
    void MostrarExcepcion(const rtl::Exception& E, const QString& sMensaje, std::initializer_list<QString> AValores);
    // The text MostrarExcepcion shows.
    static QString TextoExcepcion(const rtl::Exception& E, const QString& sMensaje);

    // The shared balloon hint at a control; times in milliseconds. Image index -1 or no list: no image.
    void ShowHint(QWidget* AControl, const QString& ADescripcion, int ADelay, int AHideAfter);
    void ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int ADelay, int AHideAfter);
    void ShowHint(QWidget* AControl, const QString& ADescripcion, int AImageIndex, const TImageList* AImageList,
                  int ADelay, int AHideAfter);
    void ShowHint(QWidget* AControl, const QString& ADescripcion, const QString& ATitle, int AImageIndex,
                  const TImageList* AImageList, int ADelay, int AHideAfter);
    void HideHint();

    // The caller's balloon at a control for 3 seconds, with the icon's beep when ASound.
    void ShowMsgBallonInfo(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText, QWidget* AControl,
                           bool ASound);
    void ShowMsgBallonWarning(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText,
                              QWidget* AControl, bool ASound);
    void ShowMsgBallonError(ui::BalloonHint* ABallon, const QString& ACaption, const QString& AText, QWidget* AControl,
                            bool ASound);

    // Creates and shows the modeless wait window; the caller frees it with HideWait.
    TfrmWait* ShowWait(const QString& AMsg, const QString& ACaption, TProgressBarStyle AEstilo,
                       TProgressBarState AEstado, QWidget* AOwner);
    void HideWait(TfrmWait* AfrmWait);
};

extern TQuelbMsg* GlobalMsg;

// The shared balloon hint of ShowHint, or nullptr (for tests and the unload code).
ui::BalloonHint* GlobalBalloonHint();

// Load and unload code of the library.
void CreateGlobalMsg();
void FreeGlobalMsg();
