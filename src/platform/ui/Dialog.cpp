#include "platform/ui/Dialog.h"

#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTimer>

namespace ui {

bool CheckedInput::InputLeft(QWidget* self, QFocusEvent* e)
{
    // a pop-up (the calendar, a context menu) or another window holds the focus for a while: it comes back
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return false;
    QWidget* next = QApplication::focusWidget();
    QWidget* window = self->window();
    if (!next || next->window() != window || !window->isVisible()) return false;
    // a click on the cancel button is leaving the window; a Tab onto it is only leaving the box
    auto* button = qobject_cast<Button*>(next);
    if (button && button->Cancels() && e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason)
        return false;
    FCheckPending = true;
    QTimer::singleShot(0, self, [this, self] {
        if (!FCheckPending) return;  // a button's click ran it already
        FCheckPending = false;
        if (!self->window()->isVisible()) return;
        // a press that took the focus (a person's click on "Aceptar") ends in its click when the text is
        // taken; after a refusal it must not
        if (AcceptInput()) return;
        for (QAbstractButton* b : self->window()->findChildren<QAbstractButton*>())
            if (b->isDown()) b->setDown(false);
    });
    return true;
}

bool CheckInputs(QWidget* window)
{
    if (!window) return true;
    QWidget* focus = window->focusWidget();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* input = dynamic_cast<CheckedInput*>(w);
        if (input && (input->CheckPending() || input->InputTyped() || w == focus) && !input->AcceptInput())
            return false;
    }
    return true;
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

Form::~Form() = default;

void Form::SetModalResult(int result)
{
    FModalResult = result;
    if (result != 0 && isVisible()) done(result);
}

int Form::ShowModal()
{
    FModalResult = 0;
    if (Application::WithoutDisplay()) {
        MessageBox(QStringLiteral("La ventana \"%1\" necesita una pantalla para mostrarse, y no hay ninguna.")
                       .arg(windowTitle()),
                   App().Title(), MB_ICONERROR);
        FModalResult = mrCancel;
        return FModalResult;
    }
    if (!parentWidget()) App().AdoptParent(this);
    exec();
    return FModalResult;
}

void Form::done(int r)
{
    if (FInDone) return;
    FInDone = true;
    FModalResult = r;
    QDialog::done(r);
    FInDone = false;
}

void Form::reject()
{
    // the close box: Cancel, as the platform's windows answer it
    done(mrCancel);
}

void Form::showEvent(QShowEvent* e)
{
    // Tab runs as the layout reads, whatever order the controls were made in
    if (!e->spontaneous()) SetTabOrderFromLayout(this);
    QDialog::showEvent(e);
    if (FOnShow && !e->spontaneous()) Guard(FOnShow);
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Button* b = CancelButton();
        if (b && b->isEnabled() && b->isVisible()) b->click();
        e->accept();
        return;
    }
    Button* def = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? DefaultButton() : nullptr;
    if (def) {
        if (def->isEnabled() && def->isVisible()) def->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

Button* Form::DefaultButton() const
{
    for (Button* b : findChildren<Button*>())
        if (b->Default()) return b;
    return nullptr;
}

Button* Form::CancelButton() const
{
    for (Button* b : findChildren<Button*>())
        if (b->Cancel()) return b;
    return nullptr;
}

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

Button::~Button() = default;

Button* NewCancelButton(QWidget* parent)
{
    auto* b = new Button(QStringLiteral("Cancelar"), parent);
    b->setObjectName(QStringLiteral("btnCancelar"));
    b->SetCancel(true);
    b->SetModalResult(mrCancel);
    return b;
}

QSize Button::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    if (!isFlat() && !text().isEmpty())
        s.setWidth(qMax(s.width(), fontMetrics().horizontalAdvance(text()) + 2 * fontMetrics().averageCharWidth() * 2 +
                                       (icon().isNull() ? 0 : iconSize().width() + 4)));
    return s;
}

Form* Button::OwnerForm() const
{
    return qobject_cast<Form*>(window());
}

void Button::SetDefault(bool v)
{
    FIsDefault = v;
    QPushButton::setDefault(v);
}

void Button::SetCancel(bool v)
{
    FIsCancel = v;
}

void Button::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    // the style draws a flat button's focus on its panel, which a flat button does not draw
    if (!isFlat() || !hasFocus()) return;
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(2, 2, -2, -2);
    o.state |= QStyle::State_KeyboardFocusChange;
    o.backgroundColor = palette().color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void Button::keyPressEvent(QKeyEvent* e)
{
    // Enter is the focused button's, not the window's default button's
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (isEnabled() && isVisible()) click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void Button::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    UpdateWindowDefault();
}

void Button::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    UpdateWindowDefault();
}

void Button::UpdateWindowDefault() const
{
    if (Form* f = OwnerForm())
        if (Button* def = f->DefaultButton(); def && def != this) def->update();
}

void Button::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    // the button that Enter presses looks like the default one: the focused button, else the default
    auto* focused = qobject_cast<Button*>(QApplication::focusWidget());
    const bool focusHere = focused && focused->window() == window();
    const bool marked = focusHere ? focused == this && !isFlat() : FIsDefault;
    if (marked)
        option->features |= QStyleOptionButton::DefaultButton;
    else
        option->features &= ~QStyleOptionButton::DefaultButton;
}

void Button::Clicked()
{
    // what was typed is taken or refused first; cancelling discards it
    if (!Cancels() && !CheckInputs(window())) return;
    const bool ok = !FOnClick || Guard(FOnClick);
    if (ok && FModalResult != 0)
        if (Form* f = OwnerForm()) f->SetModalResult(FModalResult);
}

}  // namespace ui
