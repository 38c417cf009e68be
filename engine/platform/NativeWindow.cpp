/*
 * Asks SDL for the window's native details and hands out the id only if the window runs on X11.
 */
#include "engine/platform/NativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace showroom {

uint64_t X11WindowOf(SDL_Window* window, std::string& error) {
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) {
    error = std::string("cannot read the native window: ") + SDL_GetError();
    return 0;
  }
  if (info.subsystem != SDL_SYSWM_X11) {
    error = "the window is not an X11 window (Filament's OpenGL backend needs X11)";
    return 0;
  }
  return uint64_t(info.info.x11.window);
}

}  // namespace showroom
