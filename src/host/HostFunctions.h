#pragma once
// The module's seventeen functions as the host calls them: looked up by name in libVRX03.so.
#include "platform/os/Library.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace host {

enum class IdKind { ByReference, Value32, Value64, None };

struct FunctionInfo {
    const char* Name;
    int Ordinal;  // the export's ordinal: its place in the module's export table (include/VRX03.h)
    IdKind Kind;
};

// In the order of the export table (ordinal 19 down to 3).
const QList<FunctionInfo>& Functions();
const FunctionInfo* FindFunction(const QString& name);  // case-insensitive; nullptr when unknown

struct CallResult {
    bool Result = false;
    qint64 Id = 0;  // the id after the call (written back by the by-reference functions)
};

// The line that reports a call, in Spanish: "CancelarProduccion: resultado 1, id 5". The id is given when
// `withId` or when the function writes it back.
QString ResultText(const FunctionInfo& f, const CallResult& r, bool withId = false);

// libVRX03.so, loaded by name (the executable's folder first) for the life of the object.
class Module {
public:
    // Raises rtl::EOSError when the library or one of its functions can't be found.
    Module();
    const QString& Path() const { return FLibrary.Path(); }
    // An id that doesn't fit a 32-bit argument raises rtl::EConvertError (nothing is called).
    CallResult Call(const FunctionInfo& f, uint64_t handle, qint64 userId, qint64 id) const;

private:
    os::Library FLibrary;
};

}  // namespace host
