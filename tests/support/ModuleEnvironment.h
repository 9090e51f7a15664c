#pragma once
// What every test of the module's data modules and windows needs around it: a crypt key of its own, the
// global message helper, message boxes answered by a script instead of a person, and beeps recorded instead
// of played. Header only: it needs the foundation.
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/Sound.h"
#include "platform/ui/MessageBox.h"
#include "support/TestKey.h"

#include <QObject>
#include <memory>

namespace testsupport {

class ModuleEnvironment {
public:
    explicit ModuleEnvironment(ui::ScriptedMessageBoxService* boxes, os::SoundSink* sounds = nullptr)
    {
        CreateGlobalMsg();
        FService = std::make_unique<ui::ScopedMessageBoxService>(boxes);
        if (sounds) os::SetSoundSink(sounds);
        FSounds = sounds != nullptr;
    }
    ~ModuleEnvironment()
    {
        if (FSounds) os::SetSoundSink(nullptr);
        FService.reset();
        FreeGlobalMsg();
    }
    ModuleEnvironment(const ModuleEnvironment&) = delete;
    ModuleEnvironment& operator=(const ModuleEnvironment&) = delete;

private:
    TestKey FKey;  // made first, freed last
    std::unique_ptr<ui::ScopedMessageBoxService> FService;
    bool FSounds = false;
};

// Base of the suites that run the module's code: the environment above for the whole suite, with the boxes
// and beeps of each test kept in FCajas and FSonidos (a suite's init() clears them with Limpiar()).
class ModuleTestCase : public QObject {
protected:
    ModuleTestCase() : FEntorno(&FCajas, &FSonidos) {}

    void Limpiar()
    {
        FCajas.Clear();
        FSonidos.Clear();
    }

    ui::ScriptedMessageBoxService FCajas;
    os::RecordingSoundSink FSonidos;

private:
    ModuleEnvironment FEntorno;  // after the two it points at
};

}  // namespace testsupport
