#pragma once
// The module's application object: title, the host's window and the modal results of its windows.
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWindow>

class QApplication;
class QWidget;

namespace ui {

// Modal results. The numbers are fixed: the exported functions and the message boxes answer with them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrTryAgain = 10,
    mrContinue = 11,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// OK, Yes, Continue, All and Yes to all count as the user's confirmation.
bool IsPositiveResult(int modalResult);

// The QApplication to show windows with: the host's when it has one, otherwise one of our own, created on
// the first call (a host written in C has none), made to speak Spanish (SpeakSpanish). Returns nullptr when
// the host runs a QCoreApplication that cannot show windows.
QApplication* EnsureApplication();
// Spanish as used in Mexico whatever the system's locale: the default QLocale (calendar names, first day of
// the week, Qt's number and date formats) and Qt's own texts (standard buttons, context menus) from Qt's
// Spanish translation, when it is installed. Once per application object. True when the translation loaded.
bool SpeakSpanish();
// The day every calendar of the module starts its weeks on: Mexico's, whatever the default locale.
Qt::DayOfWeek FirstDayOfWeek();
// The folder Qt's translations are read from (Qt's own by default; a test points it elsewhere).
QString QtTranslationsFolder();
void SetQtTranslationsFolder(const QString& folder);
// Frees the QApplication that EnsureApplication created, if it did; the host's is never touched.
void ReleaseApplication();

// While it lives, windows show exactly the captions they are given: on X11 Qt appends " — " and the
// application's display name to every window title, so a call sets the host's name aside for its duration
// (Application::Title still reads it for box captions). Nested scopes leave it to the outermost.
class ScopedPlainTitles {
public:
    ScopedPlainTitles();
    ~ScopedPlainTitles();
    ScopedPlainTitles(const ScopedPlainTitles&) = delete;
    ScopedPlainTitles& operator=(const ScopedPlainTitles&) = delete;

private:
    QPointer<QCoreApplication> FApp;
};

class Application {
public:
    static Application& Instance();

    // Caption of message boxes that are given none. Until set: the host window's title, else the display
    // name the host gave its application, else the default title (never the executable's file name).
    QString Title() const;
    void SetTitle(const QString& title);
    void SetDefaultTitle(const QString& title) { FDefaultTitle = title; }
    // The host's window when it is one of this process's widgets, or nullptr.
    QWidget* HostWidget() const;

    // The host's window handle (an X11 window id on a real display). On a display that knows foreign windows
    // it becomes the transient parent of the module's top-level windows; elsewhere (offscreen) it is kept.
    quint64 Handle() const { return FHandle; }
    void SetHandle(quint64 handle);
    // The host's window as a QWindow, or nullptr (no handle, or a display without foreign windows).
    QWindow* HostWindow() const { return FHostWindow; }

    // Makes the host's window the transient parent of the top-level widget `w` (nothing when there is none).
    void AdoptParent(QWidget* w) const;
    // The parent for a box or window about to open: the active modal window, else the active window.
    QWidget* ActiveWindow() const;

    // Nobody can see or answer a window: boxes are written to standard error and answered with their default
    // button, and modal windows do not open (ShowModal says so in a box and answers mrCancel). A host that
    // runs without a display sets it.
    static bool WithoutDisplay() { return Instance().FWithoutDisplay; }
    static void SetWithoutDisplay(bool on) { Instance().FWithoutDisplay = on; }
    // The offscreen and minimal platforms draw into memory: nobody sees what they show.
    static bool PlatformWithoutDisplay();

    // Windows without an owner belong to the application object and are freed with FreeOwned().
    void Own(QWidget* w);
    void FreeOwned();

private:
    Application() = default;
    QString FTitle;
    QString FDefaultTitle;
    bool FTitleSet = false;
    quint64 FHandle = 0;
    bool FWithoutDisplay = false;
    QPointer<QWindow> FHostWindow;
    QList<QPointer<QWidget>> FOwned;
};

inline Application& App()
{
    return Application::Instance();
}

}  // namespace ui
