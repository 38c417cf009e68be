#pragma once

#include "camera/CameraScript.h"

namespace showroom {

// CameraScript whose free mode also keeps the yaw within a range. Views are not limited; back
// in free mode the yaw is brought into the range at once.
class CameraScriptWithXLimit : public CameraScript {
 public:
  float xMinLimit = 0.f;
  float xMaxLimit = 180.f;

 protected:
  void LimitYaw() override;
};

}  // namespace showroom
