/*
 * Keeps one process-wide exception display and runs actions under it. Guard catches anything an
 * action throws, turns it into an rtl::Exception through CaughtException and hands it to the
 * display. While no display is set, ShowException falls back to the plain error box.
 */
#include "platform/ui/ExceptionGuard.h"

#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <exception>

namespace ui {

namespace {
ExceptionDisplay& Display()
{
    // A function-local static is built on first use, so the display exists before any guard runs,
    // whatever the order of static initialisation.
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
    if (Display())
        Display()(e);
    else
        ShowExceptionText(e.Message());
}

void SetExceptionDisplay(ExceptionDisplay display)
{
    Display() = std::move(display);
}

rtl::Exception CaughtException()
{
    try {
        // Rethrows the exception in flight. With no active exception, a bare throw calls
        // std::terminate.
        throw;
    } catch (const rtl::Exception& e) {
        return e;
    } catch (const std::exception& e) {
        return rtl::Exception(QString::fromLocal8Bit(e.what()), QStringLiteral("std::exception"));
    } catch (...) {
        return rtl::Exception(QStringLiteral("Excepción desconocida"), QStringLiteral("Exception"));
    }
}

bool Guard(const std::function<void()>& action)
{
    return Guard(action, ShowException);
}

bool Guard(const std::function<void()>& action, const ExceptionDisplay& display)
{
    try {
        action();
        return true;
    } catch (...) {
        // a failing display must not take the guard down with it
        try {
            display(CaughtException());
        } catch (...) {
            std::fputs("The error box could not be shown\n", stderr);
        }
    }
    return false;
}

}  // namespace ui
