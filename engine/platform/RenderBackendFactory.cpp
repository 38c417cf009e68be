/*
 * Picks a backend by name: null is built at once and needs no display, while filament has to pass
 * a display check first. An unknown name or a failed start gives a null pointer and an error text.
 */
#include "engine/platform/RenderBackendFactory.h"

#include "engine/platform/DisplayCheck.h"
#include "engine/render/NullBackend.h"
#if SHOWROOM_HAVE_FILAMENT_BACKEND
#include "engine/render/filament/FilamentBackend.h"
#endif

namespace showroom {

std::unique_ptr<RenderBackend> CreateRenderBackend(const std::string& name, const DeviceOptions& options,
                                                   std::string& error) {
  if (name == "null") return std::make_unique<NullBackend>(int(options.width), int(options.height));
  if (name != "filament") {
    error = "unknown backend '" + name + "' (expected filament or null)";
    return nullptr;
  }
  // Without a client held open, an X server that resets when its last one leaves could do so
  // between the check and Filament's own connection.
  XDisplayHold hold;  // until Filament has its own connection
  if (!CheckXDisplay(error, &hold)) return nullptr;
#if SHOWROOM_HAVE_FILAMENT_BACKEND
  std::string deviceError;
  auto backend = FilamentBackend::Create(options, deviceError);
  if (!backend) {
    error = "cannot start the Filament backend: " + deviceError;
    return nullptr;
  }
  return backend;
#else
  error = "this build has no Filament backend; use --backend null";
  return nullptr;
#endif
}

}  // namespace showroom
