#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace showroom {

// The X11 window id behind an SDL window (0 with `error` when it is not an X11 window). Kept in
// its own file: SDL_syswm.h pulls in Xlib and its macros.
uint64_t X11WindowOf(SDL_Window* window, std::string& error);

}  // namespace showroom
