#include "platform/ui/Application.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {
QApplication* g_ownApplication = nullptr;
}

bool IsPositiveResult(int modalResult)
{
    switch (modalResult) {
    case mrOk:
    case mrYes:
    case mrContinue:
    case mrAll:
    case mrYesToAll:
        return true;
    default:
        return false;
    }
}

QApplication* EnsureApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) return qobject_cast<QApplication*>(existing);
    static int argc = 1;
    static char name[] = "vrx03";
    static char* argv[] = {name, nullptr};
    g_ownApplication = new QApplication(argc, argv);
    return g_ownApplication;
}

void ReleaseApplication()
{
    if (!g_ownApplication) return;
    Application::Instance().FreeOwned();
    delete g_ownApplication;
    g_ownApplication = nullptr;
}

Application& Application::Instance()
{
    static Application app;
    return app;
}

QString Application::Title() const
{
    if (FTitleSet) return FTitle;
    return QCoreApplication::instance() ? QGuiApplication::applicationDisplayName() : QString();
}

void Application::SetTitle(const QString& title)
{
    FTitle = title;
    FTitleSet = true;
}

void Application::SetHandle(quint64 handle)
{
    if (handle == FHandle) return;
    FHandle = handle;
    delete FHostWindow.data();
    FHostWindow = nullptr;
    if (handle == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Only X11 can wrap another process's window; Wayland, offscreen and the rest just keep the number.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    FHostWindow = QWindow::fromWinId(WId(handle));
}

void Application::AdoptParent(QWidget* w) const
{
    if (!w || !FHostWindow || !w->isWindow()) return;
    if (w->parentWidget()) return;  // owned by one of our windows: Qt keeps it above that one
    w->winId();
    if (QWindow* handle = w->windowHandle()) handle->setTransientParent(FHostWindow);
}

QWidget* Application::ActiveWindow() const
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void Application::Own(QWidget* w)
{
    FOwned.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    if (w) FOwned.append(QPointer<QWidget>(w));
}

void Application::FreeOwned()
{
    const auto owned = std::exchange(FOwned, {});
    for (const QPointer<QWidget>& w : owned) delete w.data();
}

}  // namespace ui
