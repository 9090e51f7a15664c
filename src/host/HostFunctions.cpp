/*
 * Holds the table of the module's exported functions, each with its ordinal and the way it takes a
 * record id, and calls them through the loaded library. FindFunction searches that table by name.
 * Module resolves every listed name when it is built, and Call picks the function-pointer type
 * that matches the entry's kind. ResultText turns a call's outcome into the report line.
 */
#include "host/HostFunctions.h"

#include "VRX03.h"

#include <limits>

namespace host {

const QList<FunctionInfo>& Functions()
{
    // A static local is built once, so the pointers FindFunction returns and the references the
    // window's buttons keep stay valid for the whole process.
    static const QList<FunctionInfo> list = {
        {"EditarPlantillas", 19, IdKind::ByReference},
        {"CosteosPlantillas", 18, IdKind::Value32},
        {"PartidasPlantillas", 17, IdKind::Value32},
        {"IngenieriaPlantillas", 16, IdKind::Value32},
        {"SeleccionarPlantilla", 15, IdKind::ByReference},
        {"EditarProduccion", 14, IdKind::ByReference},
        {"CosteosProduccion", 13, IdKind::Value32},
        {"PartidasProduccion", 12, IdKind::Value32},
        {"AvanceProduccion", 11, IdKind::Value64},
        {"DocumentosProduccion", 10, IdKind::Value32},
        {"IngenieriaProduccion", 9, IdKind::Value32},
        {"CerrarProduccion", 8, IdKind::Value32},
        {"CancelarProduccion", 7, IdKind::Value32},
        {"ClonarProyecto", 6, IdKind::ByReference},
        {"NuevoProyectoDesdePedido", 5, IdKind::ByReference},
        {"NuevoProyectoDesdePlantilla", 4, IdKind::ByReference},
        {"CrearProgramacion", 3, IdKind::None},
    };
    return list;
}

const FunctionInfo* FindFunction(const QString& name)
{
    // A linear search over seventeen entries; the first one whose name matches, ignoring case,
    // wins.
    for (const FunctionInfo& f : Functions())
        if (name.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

Module::Module() : FLibrary(QStringLiteral("VRX03"))
{
    // Resolving each name here makes a missing export fail the construction rather than the first
    // call; the returned symbol is not kept.
    for (const FunctionInfo& f : Functions()) FLibrary.Symbol(f.Name);  // every one must be there
}

CallResult Module::Call(const FunctionInfo& f, uint64_t handle, qint64 userId, qint64 id) const
{
    CallResult r;
    r.Id = id;
    switch (f.Kind) {
    case IdKind::ByReference: {
        // The library writes through the pointer; with id 0 a function that creates a record can
        // hand back its new id, which is copied into the result.
        int64_t value = id;
        r.Result = FLibrary.Function<VRX03FuncionPorReferencia>(f.Name)(handle, userId, &value) != 0;
        r.Id = value;
        break;
    }
    case IdKind::Value32:
        // The check runs before anything is called: for example, 3000000000 is above 2147483647
        // and raises instead of being truncated.
        if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
            throw rtl::EConvertError(
                QStringLiteral("%1 toma un id de 32 bits; %2 no cabe").arg(QLatin1String(f.Name)).arg(id));
        r.Result = FLibrary.Function<VRX03FuncionId32>(f.Name)(handle, userId, int32_t(id)) != 0;
        break;
    case IdKind::Value64: r.Result = FLibrary.Function<VRX03FuncionId64>(f.Name)(handle, userId, id) != 0; break;
    case IdKind::None: r.Result = FLibrary.Function<VRX03FuncionSinId>(f.Name)(handle, userId) != 0; break;
    }
    return r;
}

QString ResultText(const FunctionInfo& f, const CallResult& r, bool withId)
{
    QString text = QStringLiteral("%1: resultado %2").arg(QLatin1String(f.Name)).arg(r.Result ? 1 : 0);
    // By-reference functions always report the id because the call may have changed it.
    if (withId || f.Kind == IdKind::ByReference) text += QStringLiteral(", id %1").arg(r.Id);
    return text;
}

}  // namespace host
