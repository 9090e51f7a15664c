#pragma once
// Message boxes chosen by box flags (buttons, icon, default button) and answered with modal results, behind
// a service that tests replace with a scripted responder.
#include "platform/ui/ServiceSlot.h"

#include <QList>
#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace ui {

// Buttons (low four bits).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFBUTTON4 = 0x300;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers; they equal the modal results of the same name (IDOK == mrOk, IDYES == mrYes, ...).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

enum class BoxIcon { None, Error, Question, Warning, Information };

BoxIcon IconOf(unsigned flags);
// The answers of the box's buttons, left to right.
QList<int> ButtonsOf(unsigned flags);
// The answer of the default button (MB_DEFBUTTONn; the first button when there is no n-th).
int DefaultButtonOf(unsigned flags);
// The answer the box gives when closed with Escape or its close button: Cancel where there is one, OK for
// a lone OK button, 0 where the box cannot be closed that way (Yes/No, Abort/Retry/Ignore).
int EscapeAnswerOf(unsigned flags);
// The Spanish caption of a button ("Aceptar", "Cancelar", "Sí", "No", ...).
QString ButtonText(int answer);

// Builds the real box (not shown): caption, text, icon, buttons and the default button (Enter presses it).
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, unsigned flags,
                                              QWidget* parent = nullptr);

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the answer (IDOK, IDYES, ...). The caption is used as given.
    virtual int Show(const QString& text, const QString& caption, unsigned flags) = 0;
};

// QMessageBox, owned by the active window or the host's window.
class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const QString& text, const QString& caption, unsigned flags) override;
};

struct MessageBoxRecord {
    QString Caption;
    QString Text;
    unsigned Flags = 0;
    BoxIcon Icon = BoxIcon::None;
    QList<int> Buttons;
    int DefaultButton = 0;
    int Answer = 0;
};

// For tests: answers each box from a queue and records every box. A box that finds the queue empty is
// answered as Enter would answer it (the default button) and counted in Unscripted().
class ScriptedMessageBoxService : public MessageBoxService {
public:
    int Show(const QString& text, const QString& caption, unsigned flags) override;

    ScriptedMessageBoxService& Answer(int answer);  // the next box answers `answer`
    ScriptedMessageBoxService& AnswerDefault();     // the next box answers with its default button (Enter)
    qsizetype Pending() const { return FAnswers.size(); }

    const QList<MessageBoxRecord>& Records() const { return FRecords; }
    const MessageBoxRecord& Last() const { return FRecords.constLast(); }
    int Unscripted() const { return FUnscripted; }
    void Clear();

private:
    QList<int> FAnswers;  // 0 = the default button
    QList<MessageBoxRecord> FRecords;
    int FUnscripted = 0;
};

// The process-wide service the module's boxes go through.
ServiceSlot<MessageBoxService>& MessageBoxSlot();
inline MessageBoxService& MessageBoxes()
{
    return MessageBoxSlot().Current();
}
// Makes `service` current (not owned); nullptr restores the real one.
inline void SetMessageBoxService(MessageBoxService* service)
{
    MessageBoxSlot().Set(service);
}
using ScopedMessageBoxService = ScopedService<MessageBoxService, MessageBoxSlot>;

// The application's message box: the current service's answer.
int MessageBox(const QString& text, const QString& caption, unsigned flags);

}  // namespace ui
