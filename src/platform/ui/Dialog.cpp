#include "platform/ui/Dialog.h"

#include "platform/ui/ExceptionGuard.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace ui {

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

void Button::Clicked()
{
    const bool ok = !FOnClick || Guard(FOnClick);
    if (ok && FModalResult != 0)
        if (Form* f = OwnerForm()) f->SetModalResult(FModalResult);
}

}  // namespace ui
