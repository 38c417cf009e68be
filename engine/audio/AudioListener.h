#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace showroom {

// Where the scene is heard from: the first enabled listener. Without one the main camera hears.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;
  // Enabled listeners in active objects, in the order they were enabled.
  static const std::vector<AudioListener*>& Active();
};

}  // namespace showroom
