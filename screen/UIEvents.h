#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// Fires scene-wired lists at its lifecycle moments: creation, enable and disable.
class UIEvents : public Component {
 public:
  VoidEvent onAwake;
  VoidEvent onEnable;
  VoidEvent onDisable;

  void Awake() override { onAwake.Invoke(); }
  void OnEnable() override { onEnable.Invoke(); }
  void OnDisable() override { onDisable.Invoke(); }
};

}  // namespace showroom
