/*
 * Turns a severity into its four-character tag for log lines, and an exception into class name, CR
 * and message. A standard exception's class name comes from its runtime type, demangled and
 * stripped of namespaces.
 */
#include "logging/uvornLogTypes.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

QString DemangledName(const std::type_info& type)
{
    int status = 0;
    // A failed demangling (nonzero status or null buffer) falls back to the raw type name; free
    // does nothing with a null.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    // Only the part after the last "::" is kept, so "a::b::EFoo" gives "EFoo".
    int colon = result.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? result.mid(colon + 2) : result;
}

}  // namespace

QString LogSeverityAbbrev(TLogSeverity ASeverity)
{
    switch (ASeverity) {
    case lsEmergency: return QStringLiteral("Emer");
    case lsAlert: return QStringLiteral("Aler");
    case lsCritical: return QStringLiteral("Crit");
    case lsError: return QStringLiteral("Err ");
    case lsWarning: return QStringLiteral("Warn");
    case lsNotice: return QStringLiteral("Noti");
    case lsInfo: return QStringLiteral("Info");
    case lsDebug: return QStringLiteral("Dbg ");
    }
    return QStringLiteral("    ");
}

QString FormatException(const std::exception* E)
{
    if (!E) return QString();
    if (auto* rtlE = dynamic_cast<const rtl::Exception*>(E)) return rtlE->ClassName() + u'\r' + rtlE->Message();
    return DemangledName(typeid(*E)) + u'\r' + QString::fromUtf8(E->what());
}
