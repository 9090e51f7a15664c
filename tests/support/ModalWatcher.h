#pragma once
// Reacts to modal windows as they come up, without polling. A window is offered as new once, when it has
// shown and its own event loop runs (a window covered at once by a box from its show handler is offered
// when the box has gone). When a modal window closes, the one it uncovers is offered again, marked as not
// new: a driver may have a next step for it, but must not take it for a window nobody expected.
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace testsupport {

class ModalWatcher : public QObject {
public:
    // `handler(window, nueva)` gets the active modal window; it returns false when it is busy and the window
    // must be offered again a moment later. A window already up when the watcher starts counts as not new.
    explicit ModalWatcher(std::function<bool(QWidget*, bool)> handler = nullptr) : FHandler(std::move(handler))
    {
        qApp->installEventFilter(this);
        Later();
    }
    ~ModalWatcher() override { qApp->removeEventFilter(this); }

    void SetHandler(std::function<bool(QWidget*, bool)> handler) { FHandler = std::move(handler); }

    void Stop() { FActive = false; }
    // Offers the active modal window again (as not new, unless it was never offered).
    void Recheck() { Later(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!FActive || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow()) return false;
        if (e->type() == QEvent::Show && w->isModal()) {
            if (!FNuevas.contains(QPointer<QWidget>(w))) FNuevas.append(QPointer<QWidget>(w));
            Later();
        } else if (e->type() == QEvent::Hide && w->isModal()) {
            Later();
        }
        return false;
    }

private:
    void Later()
    {
        QTimer::singleShot(0, this, [this] { OfferActive(); });
    }

    void OfferActive()
    {
        FNuevas.removeAll(QPointer<QWidget>());
        QWidget* w = QApplication::activeModalWidget();
        if (!FActive || !FHandler || !w || !w->isVisible()) return;
        // no longer new while its handler runs: a window the handler opens may uncover it again meanwhile
        const bool nueva = FNuevas.removeAll(QPointer<QWidget>(w)) > 0;
        if (!FHandler(w, nueva)) {
            if (nueva) FNuevas.append(QPointer<QWidget>(w));
            Later();
        }
    }

    std::function<bool(QWidget*, bool)> FHandler;
    QList<QPointer<QWidget>> FNuevas;  // shown, not yet offered
    bool FActive = true;
};

// Runs `accion` (taking W* or W&) once on the first modal window of class W that comes up (or is up
// already). A window the action leaves open is closed as by its close box (QuedoAbierta() then tells), so
// that a failed step never leaves a test waiting.
template <class W>
class AlMostrarse {
public:
    template <class F>
    explicit AlMostrarse(F accion) : FWatcher([this](QWidget* w, bool) { return Ofrecida(w); })
    {
        if constexpr (std::is_invocable_v<F, W&>)
            FAccion = [accion = std::move(accion)](W* w) mutable { accion(*w); };
        else
            FAccion = std::move(accion);
    }
    bool Visto() const { return FVisto; }
    bool QuedoAbierta() const { return FQuedoAbierta; }

private:
    bool Ofrecida(QWidget* w)
    {
        auto* ventana = qobject_cast<W*>(w);
        if (!ventana || FVisto) return true;
        FVisto = true;
        FWatcher.Stop();
        QPointer<W> vivo(ventana);
        FAccion(ventana);
        if (vivo && vivo->isVisible()) {
            FQuedoAbierta = true;
            vivo->close();
        }
        return true;
    }

    std::function<void(W*)> FAccion;
    bool FVisto = false;
    bool FQuedoAbierta = false;
    ModalWatcher FWatcher;  // last: its handler uses the members above
};

}  // namespace testsupport
