/*
 * Tells directional lights from point lights, stored in one byte.
 */
#pragma once

#include <cstdint>

namespace showroom {

enum class LightType : uint8_t { Directional, Point };

}  // namespace showroom
