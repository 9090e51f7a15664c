#pragma once
// Windows that close with a modal result, and buttons with default, cancel and modal-result roles.
#include "platform/ui/Application.h"

#include <QDialog>
#include <QPushButton>
#include <functional>

namespace ui {

class Button;

// A modal window: setting a non-zero ModalResult closes it and ShowModal returns that number. Escape presses
// the cancel button (nothing without one); the close box gives mrCancel.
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
    // Enter anywhere in the window presses the default button; Escape presses the cancel button.
    bool Default() const { return FIsDefault; }
    void SetDefault(bool v);
    bool Cancel() const { return FIsCancel; }
    void SetCancel(bool v);
    void SetOnClick(std::function<void()> h) { FOnClick = std::move(h); }
    // Flat look (the small buttons beside boxes).
    void SetFlat(bool v) { setFlat(v); }

private:
    void Clicked();
    Form* OwnerForm() const;
    int FModalResult = 0;
    bool FIsDefault = false;
    bool FIsCancel = false;
    std::function<void()> FOnClick;
};

}  // namespace ui
