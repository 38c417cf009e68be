#pragma once
#include "engine/core/Component.h"

namespace showroom {

// Fades, and switches ray casts and interaction off for, everything below its object.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Ignore the groups further up the hierarchy.
  bool ignoreParentGroups = false;
};

}  // namespace showroom
