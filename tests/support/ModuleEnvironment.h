#pragma once
// What every test of the module's data modules needs around it: a crypt key of its own, the global message
// helper, and message boxes answered by a script instead of a person. Header only: it needs the foundation.
#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/MessageBox.h"
#include "support/TestKey.h"

#include <memory>

namespace testsupport {

class ModuleEnvironment {
public:
    explicit ModuleEnvironment(ui::ScriptedMessageBoxService* boxes)
    {
        CreateGlobalMsg();
        FService = std::make_unique<ui::ScopedMessageBoxService>(boxes);
    }
    ~ModuleEnvironment()
    {
        FService.reset();
        FreeGlobalMsg();
    }
    ModuleEnvironment(const ModuleEnvironment&) = delete;
    ModuleEnvironment& operator=(const ModuleEnvironment&) = delete;

private:
    TestKey FKey;  // made first, freed last
    std::unique_ptr<ui::ScopedMessageBoxService> FService;
};

}  // namespace testsupport
