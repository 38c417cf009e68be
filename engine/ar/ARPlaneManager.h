#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ARPlane.h"
#include "ARCameraManager.h"
#include "ARPlanesChangedEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class SceneObject;
class Mesh;
class Material;

// The plane detection service, a component of the AR rig. Every frame it compares the planes the
// provider reports with those it tracks and, when anything changed, fires `planesChanged` once
// with the planes added, updated and removed (in that frame, during its per-frame step).
// Optionally it shows each plane as a translucent mesh of its polygon with a stronger edge (a
// child object of the rig named "ARPlane <id>", placed at the plane's pose) and the feature
// points as small dots (one child object, "ARFeaturePoints"). The visuals go when the plane
// goes, and all of them when the manager is disabled; they come back with the next change.
// They are drawn over the device's picture only: while the AR camera (the camera with the
// scene's ARCameraManager) is switched off, for a virtual view, they are hidden.
class ARPlaneManager : public Component {
 public:
  bool showPlanes = true;
  Color planeColor{0.65f, 0.85f, 1.0f, 0.3f};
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
  bool VisualsWanted();
  void SyncVisual(const ARPlane& plane, bool removed);
  void SyncFeaturePoints();
  std::vector<ARPlane> planes_;
  void ClearVisuals();
  void EnsureMaterials();
  struct Visual {
    TrackableId id = 0;
    Ref<SceneObject> object;
    std::shared_ptr<Mesh> mesh;
  };
  std::vector<Visual> visuals_;
  Ref<SceneObject> pointsObject_;
  std::shared_ptr<Mesh> pointsMesh_;
  size_t pointsShown_ = SIZE_MAX;
  bool visualsDirty_ = false;
  bool planesShown_ = true;
  Ref<ARCameraManager> cameraManager_;
  // Fill and edge of the planes, the feature points.
  std::shared_ptr<Material> fill_, edge_, points_;
};

}  // namespace showroom
