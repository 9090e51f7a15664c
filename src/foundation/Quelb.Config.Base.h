#pragma once
// The holder of a configuration's INI file, base of the settings store.
#include <QString>
#include <memory>

namespace rtl {
class IniFile;
}

class TQLBConfigBase {
public:
    // Keeps the path and makes the INI file object on it; nothing is read until a value is asked for, and
    // every read or write goes to the file at the moment of the call.
    explicit TQLBConfigBase(const QString& AArchivo);
    virtual ~TQLBConfigBase();
    TQLBConfigBase(const TQLBConfigBase&) = delete;
    TQLBConfigBase& operator=(const TQLBConfigBase&) = delete;

    rtl::IniFile* INIConfig() const { return FINIConfig.get(); }

private:
    QString FArchivo;
    std::unique_ptr<rtl::IniFile> FINIConfig;
};
