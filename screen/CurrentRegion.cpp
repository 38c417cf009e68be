/*
 * Reads the region through the controller's global instance, tolerating a null one.
 */
#include "screen/CurrentRegion.h"

#include "app/AppController.h"

namespace showroom {

std::string CurrentRegion() {
  AppController* app = AppController::instance.Get();
  return app ? app->GetRegion() : std::string();
}

}  // namespace showroom
