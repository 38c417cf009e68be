#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/io/Template.h"

namespace showroom {

class Camera;

// Puts the loaded car into the world and lets a held press drag it. As is, it serves simple
// mode: the car goes to the origin as soon as it has loaded and is never dragged. The AR
// controllers override the point tests, the placement routine and the rotation.
class BaseObjectPlacementController : public Component {
 public:
  static constexpr float SMOOTH_MOVENET_SPEED = 10.f;

  Ref<SceneObject> enviroment;
  Ref<Template> placeParticle;
  Ref<SceneObject> placementPanel;
  Ref<SceneObject> postPlacementPanel;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  virtual bool ObjectPlacementPossible(glm::vec3& targetPosition);
  virtual bool UpdateObjectPlacementPossible(glm::vec3& targetPosition);
  virtual Routine PlaceObject(glm::vec3 targetPosition);
  virtual void TouchRotation() {}

  // Registered form of PlaceObject (routines take one argument of the basic kinds): the point
  // waits in pendingPlacement_ while the routine is started by name.
  Routine PlaceObjectByName();

 protected:
  SceneObject* PlacebleObject() const;
  void DoActualPlacement(const glm::vec3& targetPosition);
  void MoveEnvironment(const glm::vec3& position);

  glm::vec3 enviromentShift{0.f, -0.184f, 0.f};
  Ref<Camera> cam;
  bool startingPositionSet = false;
  glm::vec3 startingPlacementPosition{0.f};
  glm::vec3 targetPlacementPosition{0.f};

 private:
  void SetOffsetPlacementPosition(const glm::vec3& offset);
  glm::vec3 pendingPlacement_{0.f};
};

}  // namespace showroom
