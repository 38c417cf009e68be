#pragma once
#include <vector>

#include "ARPlane.h"
#include "ARPlanesChangedEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class SceneObject;

// The plane detection service, a component of the AR rig. Every frame it compares the planes the
// provider reports with those it tracks and, when anything changed, fires `planesChanged` once
// with the planes added, updated and removed (in that frame, during its per-frame step).
// Optionally it shows each plane as a translucent mesh of its polygon (a child object of the
// rig named "ARPlane <id>") and the feature points as small dots.
class ARPlaneManager : public Component {
 public:
  bool showPlanes = true;
  Color planeColor{1.0f, 1.0f, 1.0f, 0.35f};
  bool showFeaturePoints = false;
  Color featurePointColor{1.0f, 0.9f, 0.2f, 1.0f};

  ARPlanesChangedEvent planesChanged;

  // The planes tracked now, in the order they were added.
  const std::vector<ARPlane>& trackables() const { return planes_; }
  int trackableCount() const { return static_cast<int>(planes_.size()); }
  // Null when no plane has this id.
  const ARPlane* GetPlane(TrackableId id) const;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SyncVisual(const ARPlane& plane, bool removed);
  void SyncFeaturePoints();
  std::vector<ARPlane> planes_;
  struct Visual {
    TrackableId id = 0;
    Ref<SceneObject> object;
  };
  std::vector<Visual> visuals_;
  Ref<SceneObject> pointsObject_;
};

}  // namespace showroom
