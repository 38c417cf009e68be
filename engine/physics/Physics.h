#pragma once

#include <limits>
#include <optional>

#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace showroom {

// Ray casts against the enabled colliders of active objects in the active scene.
class Physics {
 public:
  static constexpr unsigned ALL_LAYERS = ~0u;
  // Every layer but "Ignore Raycast" (2).
  static constexpr unsigned DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  // What QueryTriggerInteraction::UseGlobal means.
  static inline bool queriesHitTriggers = true;
  // Whether mesh colliders are hit from behind their faces.
  static inline bool queriesHitBackfaces = false;

  // The nearest hit within maxDistance on a collider whose layer is in layerMask; none when the
  // ray meets nothing (or its direction is zero). Colliders are synced first if this is the
  // first query of the frame.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                           unsigned layerMask = DEFAULT_RAYCAST_LAYERS,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Moves every collider to its transform now (the once-a-frame step, on demand).
  static void SyncTransforms();
  // Colliders in the world, for tests and the debug view.
  static size_t ColliderCount();
  // Restores the defaults of the settings above.
  static void ResetSettings();
};

}  // namespace showroom
