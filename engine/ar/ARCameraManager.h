#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace showroom {

// Goes on the AR rig's camera (the main camera in AR mode). Every frame while the session tracks
// it puts the device camera's pose on its object (local to the rig, which sits at the world
// origin), the device's vertical field of view on the object's Camera, and the device's picture
// behind the scene (CameraBackground). Disabling it takes the picture away.
class ARCameraManager : public Component {
 public:
  bool showCameraImage = true;

  void Update() override;
  void OnDisable() override;

 private:
  uint64_t lastImageFrame_ = ~0ull;
};

}  // namespace showroom
