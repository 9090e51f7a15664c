/*
 * Builds the INI file object on the given path and owns it for the store's whole lifetime.
 */
#include "foundation/Quelb.Config.Base.h"

#include "platform/rtl/IniFile.h"

TQLBConfigBase::TQLBConfigBase(const QString& AArchivo)
    : FArchivo(AArchivo), FINIConfig(std::make_unique<rtl::IniFile>(AArchivo))
{
}

TQLBConfigBase::~TQLBConfigBase() = default;
