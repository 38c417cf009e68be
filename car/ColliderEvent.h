#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/physics/Collider.h"

namespace showroom {

// Fires `triggerEvent` when a new touch lands on the colliders of its own object: once per
// touch sequence, in its first frame, and only for a single finger off the UI.
class ColliderEvent : public Component {
 public:
  VoidEvent triggerEvent;

  void Awake() override;
  void LateUpdate() override;
  // Fires the event as a touch would (from the UI or another event list).
  void TriggerEvents();

  const std::vector<Ref<Collider>>& Colliders() const { return colliders; }
  bool Touched() const { return touched; }

 private:
  std::vector<Ref<Collider>> colliders;  // collected once, on creation
  bool touched = false;                  // a touch existed in the previous frame
};

}  // namespace showroom
