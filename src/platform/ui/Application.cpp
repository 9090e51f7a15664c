#include "platform/ui/Application.h"

#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QGlobalStatic>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {
QApplication* gOwnApplication = nullptr;
Q_GLOBAL_STATIC(QString, gTranslationsFolder)
// The host's display name while windows show their captions alone; kept on the QApplication, so that it
// goes with the application object it was taken from.
constexpr char kHostDisplayNameProperty[] = "vrxHostDisplayName";

QString HostDisplayName()
{
    const QCoreApplication* app = QCoreApplication::instance();
    const QVariant kept = app ? app->property(kHostDisplayNameProperty) : QVariant();
    return kept.isValid() ? kept.toString() : QGuiApplication::applicationDisplayName();
}
}  // namespace

bool IsPositiveResult(int modalResult)
{
    switch (modalResult) {
    case mrOk:
    case mrYes:
    case mrContinue:
    case mrAll:
    case mrYesToAll: return true;
    default: return false;
    }
}

QApplication* EnsureApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        auto* gui = qobject_cast<QApplication*>(existing);
        if (gui) SpeakSpanish();
        return gui;
    }
    static int argc = 1;
    static char name[] = "vrx03";
    static char* argv[] = {name, nullptr};
    gOwnApplication = new QApplication(argc, argv);
    SpeakSpanish();
    return gOwnApplication;
}

QString QtTranslationsFolder()
{
    return gTranslationsFolder->isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : *gTranslationsFolder;
}

void SetQtTranslationsFolder(const QString& folder)
{
    *gTranslationsFolder = folder;
}

bool SpeakSpanish()
{
    const QLocale& spanish = rtl::SpanishMexicoLocale();
    QLocale::setDefault(spanish);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Found by name, so that every library holding this layer (the module, the sibling pickers, loaded and
    // unloaded call after call) shares one translator instead of adding its own.
    static const QString name = QStringLiteral("vrx_qtbase_es");
    const QString folder = QtTranslationsFolder();
    QTranslator* qt = app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (qt && qt->property("folder").toString() == folder) return !qt->isEmpty();
    delete qt;  // uninstalls itself
    qt = new QTranslator(app);
    qt->setObjectName(name);
    qt->setProperty("folder", folder);
    // Without the translation file (Debian's qt6-translations-l10n) Qt's few texts of its own stay in English.
    if (!qt->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return false;
    QCoreApplication::installTranslator(qt);
    return true;
}

Qt::DayOfWeek FirstDayOfWeek()
{
    return rtl::SpanishMexicoLocale().firstDayOfWeek();
}

void ReleaseApplication()
{
    if (!gOwnApplication) return;
    Application::Instance().FreeOwned();
    delete gOwnApplication;
    gOwnApplication = nullptr;
}

Application& Application::Instance()
{
    static Application app;
    return app;
}

QString Application::Title() const
{
    if (FTitleSet) return FTitle;
    if (QWidget* host = HostWidget(); host && !host->windowTitle().isEmpty()) return host->windowTitle();
    if (!QCoreApplication::instance()) return FDefaultTitle;
    // Qt's display name falls back to the application name, which falls back to the executable's name.
    const QString display = HostDisplayName();
    if (!display.isEmpty() && display != QCoreApplication::applicationName()) return display;
    return FDefaultTitle.isEmpty() ? display : FDefaultTitle;
}

QWidget* Application::HostWidget() const
{
    if (FHandle == 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() && quint64(w->internalWinId()) == FHandle) return w;
    return nullptr;
}

void Application::SetTitle(const QString& title)
{
    FTitle = title;
    FTitleSet = true;
}

ScopedPlainTitles::ScopedPlainTitles()
{
    QCoreApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || app->property(kHostDisplayNameProperty).isValid()) return;  // an outer scope set it aside
    // Unset, the display name reads as the application's name and Qt appends nothing.
    const QString display = QGuiApplication::applicationDisplayName();
    if (display == QCoreApplication::applicationName()) return;
    FApp = app;
    app->setProperty(kHostDisplayNameProperty, display);
    // An empty name is a set name that every title ends with, so nothing is appended.
    QGuiApplication::setApplicationDisplayName(QString());
}

ScopedPlainTitles::~ScopedPlainTitles()
{
    if (!FApp) return;
    const QString kept = FApp->property(kHostDisplayNameProperty).toString();
    FApp->setProperty(kHostDisplayNameProperty, QVariant());
    QGuiApplication::setApplicationDisplayName(kept);
}

bool Application::PlatformWithoutDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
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
