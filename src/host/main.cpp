// vrx03-host: loads libVRX03.so by name and calls its exported functions, from a window or from the command
// line. On its first run it makes the demo setup beside itself.
#include "host/DemoSetup.h"
#include "host/HostFunctions.h"
#include "host/HostWindow.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// The text ends with the heading of the function table, which PrintUsage appends from Functions().
const char* const Usage =
    "Usage: vrx03-host [--call FUNCTION [--user ID] [--id ID]] [--help]\n"
    "\n"
    "Without --call, shows the host window: a button per exported function of libVRX03.so, the user id and\n"
    "the record id to pass, and the result and id each call gives back.\n"
    "\n"
    "  --call FUNCTION  calls one function and prints its result (1 or 0) and the id after the call;\n"
    "                   exit status 0 when the result is 1, 1 when it is 0, 2 on a usage or load error\n"
    "  --user ID        the acting user's id (default 1, the demo administrator)\n"
    "  --id ID          the record id (default 0: a new record where the function creates one)\n"
    "  --help           this text\n"
    "\n"
    "On its first run (no config.ini beside the program) it creates the demo setup there: config.ini, the\n"
    "SQLite database vrx03demo.db with the demo data, the crypt key QuelbCrypt.key, cxsp.ini and the\n"
    "document folders. Demo users: admin (1), lmendez (2), jramirez (3), psalinas (4), cnunez (5).\n"
    "Needs a display: without one, run it under xvfb-run -a, or with QT_QPA_PLATFORM=offscreen. Offscreen (or\n"
    "on the minimal platform) a --call writes each box's caption and text to standard error and answers it\n"
    "with its default button, and a function that must show a window says so and returns 0.\n"
    "\n"
    "Functions (export ordinal, kind of id):\n";

void PrintUsage(FILE* out)
{
    std::fputs(Usage, out);
    for (const host::FunctionInfo& f : host::Functions()) {
        const char* kind = f.Kind == host::IdKind::ByReference ? "id by reference"
                           : f.Kind == host::IdKind::Value32   ? "32-bit id"
                           : f.Kind == host::IdKind::Value64   ? "64-bit id"
                                                               : "no id";
        // The widest name, NuevoProyectoDesdePlantilla, has 27 characters, so a 28-wide
        // left-aligned column keeps the kinds lined up.
        std::fprintf(out, "  %2d  %-28s %s\n", f.Ordinal, f.Name, kind);
    }
}

struct Options {
    bool Help = false;
    QString Call;
    qint64 User = 1;
    qint64 Id = 0;
    QString Error;
};

// Index 0, the program name, is skipped. A repeated option overrides the earlier one ("--user 2
// --user 3" gives 3), and parsing stops at the first error.
Options Parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Consumes the next argument as the option's value by advancing the outer index; when none
        // is left it records the error and returns an empty string.
        auto value = [&](const QString& name) -> QString {
            if (i + 1 >= args.size()) {
                o.Error = QStringLiteral("%1 needs a value").arg(name);
                return {};
            }
            return args.at(++i);
        };
        auto number = [&](const QString& name, qint64& out) {
            const QString v = value(name);
            // When the value is missing, the target keeps its default and the error already set is
            // left alone.
            if (!o.Error.isEmpty()) return;
            bool ok = false;
            out = v.toLongLong(&ok);
            // For example, "--id x" fails the conversion and yields: --id takes an integer, not
            // "x".
            if (!ok) o.Error = QStringLiteral("%1 takes an integer, not \"%2\"").arg(name, v);
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            o.Help = true;
        else if (a == QLatin1String("--call"))
            o.Call = value(a);
        else if (a == QLatin1String("--user"))
            number(a, o.User);
        else if (a == QLatin1String("--id"))
            number(a, o.Id);
        else
            o.Error = QStringLiteral("unknown argument \"%1\"").arg(a);
        if (!o.Error.isEmpty()) break;
    }
    return o;
}

// Qt aborts with a message about platform plugins when there is no display; say what to do instead.
bool DisplayAvailable()
{
    // Any one of the three variables being non-empty counts as a display; their values are not
    // checked.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv)
{
    // The arguments are read before the application exists, so that --help and usage errors need no display.
    QStringList args;
    // Arguments are decoded with the local 8-bit encoding.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const Options o = Parse(args);
    if (o.Help) {
        PrintUsage(stdout);
        return 0;
    }
    if (!o.Error.isEmpty()) {
        std::fprintf(stderr, "vrx03-host: %s\n\n", qPrintable(o.Error));
        PrintUsage(stderr);
        return 2;
    }
    // The name is resolved before the display check, so an unknown function is reported and exits
    // with 2 even without a display.
    const host::FunctionInfo* function = nullptr;
    if (!o.Call.isEmpty()) {
        function = host::FindFunction(o.Call);
        if (!function) {
            std::fprintf(stderr, "vrx03-host: no function named \"%s\"; --help lists them\n", qPrintable(o.Call));
            return 2;
        }
    }
    if (!DisplayAvailable()) {
        std::fputs(
            "vrx03-host: there is no display. Run it under Xvfb (xvfb-run -a vrx03-host ...) or offscreen\n"
            "(QT_QPA_PLATFORM=offscreen vrx03-host ...; windows are then not visible).\n",
            stderr);
        return 2;
    }
    // The application is built only after every check that can end the program without a display.
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vrx03-host"));
    app.setApplicationDisplayName(host::HostWindow::Title());
    // A call that nobody can see must not wait for an answer; the host's own window behaves as everywhere.
    if (function && ui::Application::PlatformWithoutDisplay()) ui::Application::SetWithoutDisplay(true);

    // The demo setup goes into the executable's own folder, which is where the crypt library looks
    // for its key file.
    const QString folder = QCoreApplication::applicationDirPath();
    QString status;
    try {
        // The function returns true only when it created the setup in this run; the status message
        // that follows reports that.
        if (host::EnsureDemoSetup(folder))
            status = QStringLiteral("Configuración de demostración creada en %1.").arg(folder);
    } catch (const rtl::Exception& e) {
        const QString text =
            QStringLiteral("No se pudo crear la configuración de demostración en %1: %2").arg(folder, e.Message());
        std::fprintf(stderr, "vrx03-host: %s\n", qPrintable(text));
        // With --call, the failure goes only to standard error and no box is shown.
        if (!function) QMessageBox::critical(nullptr, app.applicationDisplayName(), text);
        return 2;
    }
    // Printed even in window mode, where the same text also opens the window's result label.
    if (!status.isEmpty()) std::fprintf(stderr, "vrx03-host: %s\n", qPrintable(status));

    // In window mode, a failed load leaves this pointer null; the window then disables its buttons
    // and shows the load error as its status.
    std::unique_ptr<host::Module> module;
    try {
        module = std::make_unique<host::Module>();
    } catch (const rtl::Exception& e) {
        const QString text = QStringLiteral("No se pudo cargar libVRX03.so: %1").arg(e.Message());
        std::fprintf(stderr, "vrx03-host: %s\n", qPrintable(text));
        if (function) return 2;
        status = text;
    }

    if (function) {
        try {
            // No window exists on the command line, so the handle passed is 0.
            const host::CallResult r = module->Call(*function, 0, o.User, o.Id);
            std::printf("%s\n", host::ResultText(*function, r, true).toUtf8().constData());
            // Exit status 0 for a result of 1 and 1 for a result of 0; exceptions below give 2.
            return r.Result ? 0 : 1;
        } catch (const rtl::Exception& e) {
            std::fprintf(stderr, "vrx03-host: %s\n", qPrintable(e.Message()));
            return 2;
        }
    }

    // An empty status here means the library loaded, because a load failure always sets it. A
    // freshly created demo setup keeps its own message instead of the path.
    if (status.isEmpty()) status = QStringLiteral("Módulo cargado: %1").arg(module->Path());
    host::HostWindow window(module.get(), status);
    window.show();
    // Returns once the event loop ends, after the last window has closed.
    const int rc = app.exec();
    return rc;
}
