#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Where the scene is heard from. Without an enabled listener the main camera hears it.
class AudioListener : public Component {};

}  // namespace showroom
