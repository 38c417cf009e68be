#pragma once
#include "engine/ar/ARPlaneManager.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// Fires `onPlaneDetected` once, when the plane detection service on the same object first
// reports an added plane. Notifications that only update or remove planes do not count, and
// an event list with no listeners does not use up the one report.
class AREventsReporter : public Component {
 public:
  VoidEvent onPlaneDetected;

  AREventsReporter() = default;
  // Settings only: a copy has not reported and finds its own service.
  AREventsReporter(const AREventsReporter& o) : Component(o), onPlaneDetected(o.onPlaneDetected) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnPlaneDetected(const ARPlanesChangedArgs& args);
  bool Reported() const { return planeDetectionRepotred; }

 private:
  ARPlanesChangedEvent::Listener Listener();

  Ref<ARPlaneManager> arPlaneManager;
  bool planeDetectionRepotred = false;
};

}  // namespace showroom
