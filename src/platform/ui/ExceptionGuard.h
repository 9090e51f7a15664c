#pragma once
// The default exception display of the window layer: an exception that leaves an event handler while a
// window is open is shown once in an error box and the window stays open. Qt never sees it: every handler
// connected to a widget runs inside Guard(), either through the widget's own event setter (SetOnClick,
// SetOnShow, the grid's events) or, for a plain Qt signal, through ui::Connect().
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace rtl {
class Exception;
}

namespace ui {

// Shows the exception as the platform does: its message in an error box captioned with the application title.
void ShowException(const rtl::Exception& e);
// The same box for a bare text.
void ShowExceptionText(const QString& text);

// Replaces the display (for example to log as well); an empty handler restores the error box.
using ExceptionDisplay = std::function<void(const rtl::Exception&)>;
void SetExceptionDisplay(ExceptionDisplay display);

// The exception being handled, as one of the family: a std::exception keeps its text, anything else gets a
// text of its own. Call only from inside a catch block.
rtl::Exception CaughtException();

// Runs `action`; whatever it raises, of any type, is shown by the display and swallowed. Returns false when
// it raised.
bool Guard(const std::function<void()>& action);
// The same with a display of the caller's own (a function's error box). A display that fails itself is
// reported on the error stream.
bool Guard(const std::function<void()>& action, const ExceptionDisplay& display);

// connect() through Guard: the functor's exceptions go to the display, never into Qt's event loop. The
// functor takes the signal's arguments, or none.
template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection Connect(Sender* sender, Signal signal, const QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context, [f = std::move(functor)](auto&&... args) mutable {
        Guard([&] {
            if constexpr (std::is_invocable_v<Functor&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    });
}

}  // namespace ui
