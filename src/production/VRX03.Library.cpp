// Load and unload code of libVRX03.so: the process-wide objects every call uses, created when the library
// is loaded and freed, in reverse order, when it is unloaded.
#include "core/uXELForms.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Forms.h"
#include "foundation/Quelb.Mensajes.h"
#include "foundation/Quelb.Strings.h"
#include "foundation/Quelb.Tools.h"
#include "logging/uvornLogAuto.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

extern "C" {
int __cxa_atexit(void (*AFunc)(void*), void* AArg, void* ADso);
extern void* __dso_handle;
}

namespace {

void VRX03Unload();
void VRX03UnloadAtExit(void*);

__attribute__((constructor)) void VRX03Load()
{
    // Box captions when the host gives no title of its own.
    ui::App().SetDefaultTitle(QStringLiteral("Proyectos de producción"));
    CreateGlobalStrings();
    CreateGlobalTools();
    CreateGlobalMsg();
    QuelbFormsStartup();
    CreateGlobalLog();
    TQuelbCrypt::SetAvisos([](const QString& AAviso) {
        if (GlobalLog) GlobalLog->LogWarning(AAviso);
    });
    uXELFormsStartup();
    // A host that exits with the library still loaded destroys the library's static objects before its
    // unload function runs: registered now, the unload runs before the static objects made so far go.
    // Registered under this library's handle (as atexit in a library is meant to be), so that a dlclose
    // drops it; sanitizers that wrap atexit would otherwise call it after the library is gone.
    __cxa_atexit(VRX03UnloadAtExit, nullptr, &__dso_handle);
}

// Runs once: on dlclose as the library's unload function (before its static objects go), or at the exit of
// a host that keeps it loaded.
bool gDescargada = false;

void VRX03Unload()
{
    if (gDescargada) return;
    gDescargada = true;
    TQuelbCrypt::SetAvisos(nullptr);
    FreeGlobalLog();
    QuelbFormsShutdown();
    FreeGlobalMsg();
    FreeGlobalTools();
    FreeGlobalStrings();
    // no database handle of the library's calls stays open once it is gone
    db::Connection::CloseIdleHandles();
    // Our own QApplication, if a host without one made us create it.
    ui::ReleaseApplication();
}

void VRX03UnloadAtExit(void*)
{
    VRX03Unload();
}

__attribute__((destructor)) void VRX03Fini()
{
    VRX03Unload();
}

}  // namespace
