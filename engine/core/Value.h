#pragma once
#include <string>
#include <variant>

#include "Ref.h"

namespace showroom {

// A fixed argument of a persistent listener or a routine started by name.
using Value = std::variant<std::monostate, bool, int, float, std::string, RefBase>;

enum class ArgKind { None, Bool, Int, Float, String, ObjectRef };

inline ArgKind KindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }
const char* ArgKindName(ArgKind k);

}  // namespace showroom
