/*
 * Lets code that handles shader inputs tell their value types apart in one byte.
 */
#pragma once

#include <cstdint>

namespace showroom {

enum class ShaderPropertyType : uint8_t { Texture, Float, Color, Vector };

}  // namespace showroom
