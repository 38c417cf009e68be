#pragma once
#include "engine/core/Component.h"

namespace showroom {

// Clips the drawing and the ray casts of everything below its object to its rectangle, while
// it is enabled.
class RectMask2D : public Component {};

}  // namespace showroom
