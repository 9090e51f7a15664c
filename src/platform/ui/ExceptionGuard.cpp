#include "platform/ui/ExceptionGuard.h"

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace ui {

namespace {
ExceptionDisplay& Display()
{
    static ExceptionDisplay display;
    return display;
}
}  // namespace

void ShowExceptionText(const QString& text)
{
    MessageBox(text, App().Title(), MB_OK | MB_ICONERROR);
}

void ShowException(const rtl::Exception& e)
{
    if (Display()) Display()(e);
    else ShowExceptionText(e.Message());
}

void SetExceptionDisplay(ExceptionDisplay display)
{
    Display() = std::move(display);
}

bool Guard(const std::function<void()>& action)
{
    // A failing display must not take the guard down with it.
    auto safely = [](auto&& show) {
        try {
            show();
        } catch (...) {
        }
    };
    try {
        action();
        return true;
    } catch (const rtl::Exception& e) {
        safely([&] { ShowException(e); });
    } catch (const std::exception& e) {
        safely([&] { ShowExceptionText(QString::fromLocal8Bit(e.what())); });
    } catch (...) {
        safely([] { ShowExceptionText(QStringLiteral("Unknown exception")); });
    }
    return false;
}

}  // namespace ui
