#pragma once
// Windows that close with a modal result, and buttons with default, cancel and modal-result roles.
#include "platform/ui/Application.h"

#include <QDialog>
#include <QPushButton>
#include <functional>

namespace ui {

class Button;

// A box whose typed text is checked when the user leaves it for another control of its window, or presses a
// button of the window other than its cancel button (Enter, "Aceptar"). Leaving the window by Cancel, Esc or
// the close box discards the text without a box.
class CheckedInput {
public:
    virtual ~CheckedInput() = default;
    // Takes the typed text (written, and shown in the box's format) or refuses it: the field keeps its value,
    // the box the typed text to mend, the refusal is shown, and the focus stays in the box. False when refused.
    virtual bool AcceptInput() = 0;
    // True while the box holds a text the user typed that is neither taken nor refused yet.
    virtual bool InputTyped() const = 0;
    bool CheckPending() const { return FCheckPending; }

protected:
    // From the control's focusOutEvent: the check runs right after the focus change (never inside it, so that
    // the control the user clicked is not left half pressed). False when there is nothing to check now.
    bool InputLeft(QWidget* self, QFocusEvent* e);
    void SetCheckPending(bool v) { FCheckPending = v; }

private:
    bool FCheckPending = false;
};

// Runs the checks of the window's boxes that hold a typed text, a pending check or the focus; false when one
// refused.
bool CheckInputs(QWidget* window);

// A modal window: setting a non-zero ModalResult closes it and ShowModal returns that number. Escape presses
// the cancel button (nothing without one); the close box gives mrCancel. Its tab order is set from its layout
// each time it is shown (see SetTabOrderFromLayout).
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& v) { setWindowTitle(v); }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result);
    // Shows the window modally (transient for the host's window when it has no parent) and returns its result.
    int ShowModal();

    // The buttons of the window with those roles (the first one found), or nullptr.
    Button* DefaultButton() const;
    Button* CancelButton() const;

    // Runs when the window is shown; its exception goes to the default display.
    void SetOnShow(std::function<void()> h) { FOnShow = std::move(h); }

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int FModalResult = 0;
    bool FInDone = false;
    std::function<void()> FOnShow;
};

// A push button. Its OnClick runs through the exception guard; then a non-zero ModalResult closes its window.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(const QString& caption = QString(), QWidget* parent = nullptr);
    ~Button() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& v) { setText(v); }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int r) { FModalResult = r; }
    // Enter on a focused button presses it (Space too); elsewhere in the window Enter presses the default
    // button, which shows as default while no other button has the focus. Escape presses the cancel button.
    bool Default() const { return FIsDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return FIsCancel; }
    void SetCancel(bool v);
    // A button that leaves its window without taking what was typed: the cancel button or one giving mrCancel.
    bool Cancels() const { return FIsCancel || FModalResult == mrCancel; }
    void SetOnClick(std::function<void()> h) { FOnClick = std::move(h); }
    // Flat look (the small buttons beside boxes); it still shows a focus mark.
    void SetFlat(bool v) { setFlat(v); }
    // Room around the caption, so that a long one ("Seleccionar") does not touch the button's edges.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    void Clicked();
    void UpdateWindowDefault() const;
    Form* OwnerForm() const;
    int FModalResult = 0;
    bool FIsDefault = false;
    bool FIsCancel = false;
    std::function<void()> FOnClick;
};

// The window's "Cancelar": Esc presses it and it closes the window with the Cancel result.
Button* NewCancelButton(QWidget* parent);

}  // namespace ui
