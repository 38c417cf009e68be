#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace showroom {

// One group of renderers lit by the same pair of baked-light textures.
struct LightmappedObjects {
  Ref<Texture> lightmapOpen;    // into "_LMOpen"
  Ref<Texture> lightmapClosed;  // into "_LMClose"
  Ref<Texture> rmOpen;          // into "_RMOpen" when set
  Ref<Texture> rmClosed;        // into "_RMClosed" when set
  int lerpPower = 1;            // exponent of the blend curve
  std::vector<Ref<MeshRenderer>> lightmappedObjects;
};

}  // namespace showroom
