#pragma once
#include <glm/glm.hpp>

#include "engine/input/TouchPhase.h"
#include "placement/BaseObjectPlacementController.h"

namespace showroom {

// Placement on a detected surface: a fresh single tap off the UI gives the point, the pooled
// effect shows there and the car follows PLACEMENT_DELAY seconds later; a held press drags it
// along the surface and two fingers turn it about the vertical. The AR ray cast itself
// (GetARPoint) belongs to the platform subclasses; here it finds nothing.
class ARObjectPlacementController : public BaseObjectPlacementController {
 public:
  // Degrees of car per degree of finger swing.
  static constexpr float ROT_SPEED = 3.f;
  // Seconds between the effect and the car's appearance.
  static constexpr float PLACEMENT_DELAY = 1.f;

  Ref<SceneObject> configurationPanel;

  // In AR mode the controller neither shows nor hides the environment, and a disable leaves a
  // placement under way running.
  void OnEnable() override {}
  void OnDisable() override {}
  void OnApplicationPause(bool) override {}

  bool ObjectPlacementPossible(glm::vec3& targetPosition) override;
  bool UpdateObjectPlacementPossible(glm::vec3& targetPosition) override;
  Routine PlaceObject(glm::vec3 targetPosition) override;
  void TouchRotation() override;

  // The world point under touch 0 on a detected surface.
  virtual bool GetARPoint(glm::vec3& targetPosition);

  // Unsigned angle in degrees between two screen vectors; 0 when either is (nearly) zero.
  static float Angle(const glm::vec2& u, const glm::vec2& v);
  // v turned by +90 degrees in the screen plane: (-v.y, v.x).
  static glm::vec2 Perp(const glm::vec2& v);

 private:
  // One finger, off the UI, in `phase`, over a surface.
  bool SingleTouchPoint(TouchPhase phase, glm::vec3& targetPosition);

  glm::vec2 t0OldPos{0.f};
  glm::vec2 t1OldPos{0.f};
};

}  // namespace showroom
