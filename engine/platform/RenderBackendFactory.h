#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "engine/render/filament/DeviceOptions.h"

namespace showroom {

// The drawing backend a host runs on, by name: "filament" (offscreen or into
// options.nativeWindow) or "null" (draws nothing). Null with `error` when it cannot be made;
// for Filament the X display is checked first, so a missing display is an error, not an exit.
std::unique_ptr<RenderBackend> CreateRenderBackend(const std::string& name, const DeviceOptions& options,
                                                   std::string& error);

}  // namespace showroom
