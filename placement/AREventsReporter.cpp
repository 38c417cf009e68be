/*
 * Listens to the plane service found in Awake while enabled and passes the first added plane on as
 * one event; enabling again does not re-arm it.
 */
#include "placement/AREventsReporter.h"

#include "engine/core/SceneObject.h"

namespace showroom {

void AREventsReporter::Awake() { arPlaneManager = gameObject()->GetComponent<ARPlaneManager>(); }

// Adding and removing both build the listener here, so they name the same object and method.
ARPlanesChangedEvent::Listener AREventsReporter::Listener() {
  return ARPlanesChangedEvent::Listener::Of(this, &AREventsReporter::OnPlaneDetected);
}

void AREventsReporter::OnEnable() {
  if (arPlaneManager) arPlaneManager->planesChanged.AddListener(Listener());
}

void AREventsReporter::OnDisable() {
  if (arPlaneManager) arPlaneManager->planesChanged.RemoveListener(Listener());
}

void AREventsReporter::OnPlaneDetected(const ARPlanesChangedArgs& args) {
  if (planeDetectionRepotred) return;
  // "Set" means something listens, wired in data or added at run time.
  const bool set = onPlaneDetected.GetPersistentEventCount() > 0 || onPlaneDetected.RuntimeListenerCount() > 0;
  if (!set || args.added.empty()) return;
  // Set before Invoke, so a listener that causes another plane notification gets no second report.
  planeDetectionRepotred = true;
  onPlaneDetected.Invoke();
}

}  // namespace showroom
