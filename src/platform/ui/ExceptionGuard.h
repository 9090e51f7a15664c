#pragma once
// The default exception display of the window layer: an exception that leaves an event handler while a
// window is open is shown once in an error box and the window stays open. Qt never sees it: every handler
// connected to a widget runs inside Guard().
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

namespace rtl {
class Exception;
}

namespace ui {

// Shows the exception as the platform does: its message in an error box captioned with the application title.
void ShowException(const rtl::Exception& e);
// Other exceptions (std::exception and unknown ones) get the same box with what text is known.
void ShowExceptionText(const QString& text);

// Replaces the display (for example to log as well); an empty handler restores the error box.
using ExceptionDisplay = std::function<void(const rtl::Exception&)>;
void SetExceptionDisplay(ExceptionDisplay display);

// Runs `action`; an exception it raises is shown by the display and swallowed. Returns false when it raised.
bool Guard(const std::function<void()>& action);

// connect() through Guard: the functor's exceptions go to the display, never into Qt's event loop.
template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context, [f = std::move(functor)](auto&&... args) mutable {
        Guard([&] { f(std::forward<decltype(args)>(args)...); });
    });
}

}  // namespace ui
