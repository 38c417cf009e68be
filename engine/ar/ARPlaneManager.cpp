#include "ARPlaneManager.h"

#include <algorithm>

#include "ARSession.h"
#include "engine/core/SceneObject.h"

namespace showroom {

const ARPlane* ARPlaneManager::GetPlane(TrackableId id) const {
  for (const ARPlane& p : planes_)
    if (p.trackableId == id) return &p;
  return nullptr;
}

void ARPlaneManager::Update() {
  ARSession::AdvanceFrame();
  static const std::vector<ARPlane> none;
  // Planes are known only while tracking; outside a session the last ones stay as they were.
  if (!ARSession::IsTracking()) return;
  const std::vector<ARPlane>& current = ARSession::Provider().Planes();
  ARPlanesChangedArgs args;
  for (const ARPlane& p : current) {
    const ARPlane* known = GetPlane(p.trackableId);
    if (!known) args.added.push_back(p);
    else if (!(*known == p)) args.updated.push_back(p);
  }
  for (const ARPlane& p : planes_) {
    bool still = std::any_of(current.begin(), current.end(),
                             [&](const ARPlane& c) { return c.trackableId == p.trackableId; });
    if (!still) args.removed.push_back(p);
  }
  if (args.added.empty() && args.updated.empty() && args.removed.empty()) {
    SyncFeaturePoints();
    return;
  }
  planes_ = current;
  for (const ARPlane& p : args.added) SyncVisual(p, false);
  for (const ARPlane& p : args.updated) SyncVisual(p, false);
  for (const ARPlane& p : args.removed) SyncVisual(p, true);
  SyncFeaturePoints();
  planesChanged.Invoke(args);
}

void ARPlaneManager::OnDisable() {}

void ARPlaneManager::OnDestroy() {}

void ARPlaneManager::SyncVisual(const ARPlane&, bool) {}

void ARPlaneManager::SyncFeaturePoints() {}

}  // namespace showroom
