/*
 * Clamps the wanted and the current yaw alike, upper limit first, so the lower limit wins if the
 * two ever cross.
 */
#include "CameraScriptWithXLimit.h"

namespace showroom {

void CameraScriptWithXLimit::LimitYaw() {
  if (wantedRotationAngleX > xMaxLimit) wantedRotationAngleX = xMaxLimit;
  if (wantedRotationAngleX < xMinLimit) wantedRotationAngleX = xMinLimit;
  if (curRotationAngleX > xMaxLimit) curRotationAngleX = xMaxLimit;
  if (curRotationAngleX < xMinLimit) curRotationAngleX = xMinLimit;
}

}  // namespace showroom
