#pragma once
// Short names of the field types, for the tables of fields that the data module's datasets are declared with
// (dVRX03.Datasets.cpp, dVRX03.Copias.cpp).
#include "platform/db/Field.h"

namespace tiposcampo {

using FT = db::FieldType;
inline constexpr FT LI = FT::LargeInt;
inline constexpr FT IN = FT::Integer;
inline constexpr FT SI = FT::SmallInt;
inline constexpr FT DT = FT::DateTime;
inline constexpr FT CU = FT::Currency;
inline constexpr FT BC = FT::BCD;
inline constexpr FT ST = FT::String;
inline constexpr FT WM = FT::WideMemo;
inline constexpr FT ME = FT::Memo;
inline constexpr FT GU = FT::Guid;
inline constexpr FT BO = FT::Boolean;

}  // namespace tiposcampo
