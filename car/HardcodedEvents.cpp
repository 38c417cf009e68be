/*
 * Activates or deactivates one scene object; an unset reference is ignored.
 */
#include "car/HardcodedEvents.h"

namespace showroom {

void HardcodedEvents::RoofFixOn() {
  if (roofFixObject) roofFixObject->SetActive(true);
}

void HardcodedEvents::RoofFixOff() {
  if (roofFixObject) roofFixObject->SetActive(false);
}

}  // namespace showroom
