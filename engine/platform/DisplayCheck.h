#pragma once

#include <string>

namespace showroom {

// Filament's OpenGL backend ends the process when it finds no X display, so hosts ask first.
// True when $DISPLAY is set and opens; otherwise `error` says which of the two is missing and
// what to do instead.
bool CheckXDisplay(std::string& error);

}  // namespace showroom
