#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace showroom {

class Mesh;

// The placement effect: a flat ring on the floor that widens and fades out over `duration`,
// then deactivates its own object so the object pool can hand the same copy out again. It
// gives the first MeshRenderer on or below its object a ring mesh when that has none.
class PlacementPulse : public Component {
 public:
  float duration = 0.8f;      // seconds
  float startScale = 0.15f;   // ring radius at the start, metres
  float endScale = 0.7f;      // and at the end
  Color color{1.f, 1.f, 1.f, 0.9f};

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  float Elapsed() const { return elapsed_; }
  // The ring shared by every pulse: radius 1, a band from 0.8 to 1 on y = 0, facing up.
  static Mesh* RingMesh();

 private:
  void Show(float t);
  float elapsed_ = 0.f;
};

}  // namespace showroom
