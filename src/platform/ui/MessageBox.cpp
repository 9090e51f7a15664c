/*
 * Turns a flags word into a message box and its answer. ButtonsOf, IconOf, DefaultButtonOf and
 * EscapeAnswerOf decode the nibbles of the flags. CreateMessageBox builds a Box with Spanish
 * button captions and tags each button with its answer in a dynamic property.
 * QtMessageBoxService::Show runs that box modally and reads the tag of the clicked button. Without
 * a display it prints the message to stderr and takes the default answer instead.
 * ScriptedMessageBoxService answers from a queue and records every box, and MessageBox() goes
 * through whichever service MessageBoxSlot currently holds.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Application.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace ui {

namespace {

// The dynamic property each button carries with its answer; Show reads it back from
// clickedButton().
const char* const AnswerProperty = "vrxAnswer";

// A box that Escape cannot close when it has neither Cancel nor a lone OK: every answer it offers is a choice.
class Box : public QMessageBox {
public:
    // An escapeAnswer of 0 marks a box that has no Escape answer, as EscapeAnswerOf returns for
    // Yes/No or Abort/Retry/Ignore.
    Box(int escapeAnswer, QWidget* parent) : QMessageBox(parent), FEscapeAnswer(escapeAnswer) {}
    int EscapeAnswer() const { return FEscapeAnswer; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape is consumed here, so QMessageBox's own Escape handling never runs for such a box.
        if (e->key() == Qt::Key_Escape && FEscapeAnswer == 0) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A close request is refused unless a button has already been clicked, so the title bar's
        // close button cannot dismiss a box that needs a choice.
        if (FEscapeAnswer == 0 && !clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    int FEscapeAnswer;
};

// The role decides where the dialog's button box places the button; answers with no matching role
// (Abort, Retry, Try again, Continue…) become action buttons.
QMessageBox::ButtonRole RoleOf(int answer)
{
    switch (answer) {
    case IDOK: return QMessageBox::AcceptRole;
    case IDCANCEL: return QMessageBox::RejectRole;
    case IDYES: return QMessageBox::YesRole;
    case IDNO: return QMessageBox::NoRole;
    case IDHELP: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

}  // namespace

BoxIcon IconOf(unsigned flags)
{
    // Example: MB_OKCANCEL | MB_ICONQUESTION is 0x21, masked to 0x20, which gives Question; an
    // unknown icon nibble gives None.
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return BoxIcon::Error;
    case MB_ICONQUESTION: return BoxIcon::Question;
    case MB_ICONWARNING: return BoxIcon::Warning;
    case MB_ICONINFORMATION: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

QList<int> ButtonsOf(unsigned flags)
{
    // MB_OK and every unlisted type nibble (0x7 to 0xF) give a lone OK button.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

int DefaultButtonOf(unsigned flags)
{
    const QList<int> buttons = ButtonsOf(flags);
    // The default nibble is an index from 0 to 15. MB_YESNO | MB_DEFBUTTON2 (0x104) gives index 1,
    // which is IDNO. MB_DEFBUTTON3 on Yes/No gives index 2, which is out of range, so the answer
    // falls back to IDYES.
    const qsizetype index = qsizetype((flags & MB_DEFMASK) >> 8);
    return index < buttons.size() ? buttons.at(index) : buttons.first();
}

int EscapeAnswerOf(unsigned flags)
{
    const QList<int> buttons = ButtonsOf(flags);
    // Examples: MB_YESNOCANCEL gives IDCANCEL, MB_OK gives IDOK, MB_YESNO gives 0.
    if (buttons.contains(IDCANCEL)) return IDCANCEL;
    if (buttons.size() == 1) return buttons.first();
    return 0;
}

QString ButtonText(int answer)
{
    switch (answer) {
    case IDOK: return QStringLiteral("Aceptar");
    case IDCANCEL: return QStringLiteral("Cancelar");
    case IDABORT: return QStringLiteral("Anular");
    case IDRETRY: return QStringLiteral("Reintentar");
    case IDIGNORE: return QStringLiteral("Omitir");
    case IDYES: return QStringLiteral("Sí");
    case IDNO: return QStringLiteral("No");
    case IDCLOSE: return QStringLiteral("Cerrar");
    case IDHELP: return QStringLiteral("Ayuda");
    case IDTRYAGAIN: return QStringLiteral("Volver a intentar");
    case IDCONTINUE: return QStringLiteral("Continuar");
    // An unknown answer gets an empty caption.
    default: return QString();
    }
}

std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, unsigned flags,
                                              QWidget* parent)
{
    auto box = std::make_unique<Box>(EscapeAnswerOf(flags), parent);
    box->setWindowTitle(caption);
    box->setText(text);
    // Plain text, so a message that looks like markup is shown literally.
    box->setTextFormat(Qt::PlainText);
    switch (IconOf(flags)) {
    case BoxIcon::Error: box->setIcon(QMessageBox::Critical); break;
    case BoxIcon::Question: box->setIcon(QMessageBox::Question); break;
    case BoxIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case BoxIcon::Information: box->setIcon(QMessageBox::Information); break;
    case BoxIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    }
    // Long lines widen the box before they wrap (up to a readable width), so that a message keeps its lines.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line.trimmed()));
        // Eight pixels of slack, capped at 640: a widest line of 100 gives 108, one of 900 gives
        // 640 and wraps.
        label->setMinimumWidth(std::min(widest + 8, 640));
    }
    const int defaultAnswer = DefaultButtonOf(flags);
    const int escapeAnswer = EscapeAnswerOf(flags);
    for (int answer : ButtonsOf(flags)) {
        QPushButton* b = box->addButton(ButtonText(answer), RoleOf(answer));
        b->setProperty(AnswerProperty, answer);
        if (answer == defaultAnswer) box->setDefaultButton(b);
        // When the escape answer is 0, no button matches, so the box has no escape button.
        if (answer == escapeAnswer) box->setEscapeButton(b);
    }
    return box;
}

int QtMessageBoxService::Show(const QString& text, const QString& caption, unsigned flags)
{
    // Without an application, the box is answered as Escape would answer it, or with the default
    // button when it has no Escape answer.
    if (!EnsureApplication()) return EscapeAnswerOf(flags) ? EscapeAnswerOf(flags) : DefaultButtonOf(flags);
    if (Application::WithoutDisplay()) {
        // nobody can answer: the box goes where its reader is, and Enter's answer is taken
        QString shown = caption + QStringLiteral(": ") + text + u'\n';
        // The line written is "caption: text" with CRLF pairs turned into LF.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QByteArray line = shown.toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        return DefaultButtonOf(flags);
    }
    std::unique_ptr<QMessageBox> box = CreateMessageBox(text, caption, flags, App().ActiveWindow());
    App().AdoptParent(box.get());
    box->exec();
    // A tagged click wins; otherwise the same Escape-then-default rule as above applies.
    if (QAbstractButton* clicked = box->clickedButton()) {
        const QVariant answer = clicked->property(AnswerProperty);
        if (answer.isValid()) return answer.toInt();
    }
    const int escape = EscapeAnswerOf(flags);
    return escape ? escape : DefaultButtonOf(flags);
}

int ScriptedMessageBoxService::Show(const QString& text, const QString& caption, unsigned flags)
{
    MessageBoxRecord r;
    r.Caption = caption;
    r.Text = text;
    r.Flags = flags;
    r.Icon = IconOf(flags);
    r.Buttons = ButtonsOf(flags);
    r.DefaultButton = DefaultButtonOf(flags);
    int answer = 0;
    if (FAnswers.isEmpty())
        ++FUnscripted;
    else
        answer = FAnswers.takeFirst();
    // A queued 0 (AnswerDefault) and an empty queue both give the default button, but only the
    // empty queue counts as unscripted. Any other queued value is returned as given, even if the
    // box has no such button.
    r.Answer = answer == 0 ? r.DefaultButton : answer;
    FRecords.append(r);
    return r.Answer;
}

ScriptedMessageBoxService& ScriptedMessageBoxService::Answer(int answer)
{
    FAnswers.append(answer);
    return *this;
}

ScriptedMessageBoxService& ScriptedMessageBoxService::AnswerDefault()
{
    FAnswers.append(0);
    return *this;
}

void ScriptedMessageBoxService::Clear()
{
    // Resets queue, records and the unscripted count together.
    FAnswers.clear();
    FRecords.clear();
    FUnscripted = 0;
}

ServiceSlot<MessageBoxService>& MessageBoxSlot()
{
    static QtMessageBoxService real;
    // Function-local statics are built on the first call, and the slot starts out holding the Qt
    // service.
    static ServiceSlot<MessageBoxService> slot(real);
    return slot;
}

int MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // Going through MessageBoxes() lets a scripted service installed in the slot answer instead of
    // a real box.
    return MessageBoxes().Show(text, caption, flags);
}

}  // namespace ui
