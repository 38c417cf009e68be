#pragma once

#include <string>

#include "engine/platform/XDisplayHold.h"

namespace showroom {

// Filament's OpenGL backend ends the process when it finds no X display, so hosts ask first.
// True when $DISPLAY is set and opens; otherwise `error` says which of the two is missing and
// what to do instead. A display that is resetting (its last client just left) is tried again
// for a moment. With `hold`, the connection stays open in it until released.
bool CheckXDisplay(std::string& error, XDisplayHold* hold = nullptr);

}  // namespace showroom
