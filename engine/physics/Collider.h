#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace showroom {

class Mesh;
struct ColliderBody;
class PhysicsWorld;

// A shape that ray casts can hit, placed by its object's transform (sizes and centres are in
// local space). It is in the collision world while it is enabled on an active object; the
// object's layer decides which layer masks see it. Moves of the transform reach the world when
// colliders are synced, once before the first query of a frame.
class Collider : public Component {
 public:
  Collider();
  // Copies settings only; the copy joins the world when it is enabled.
  Collider(const Collider& other);
  ~Collider() override;

  // Seen by queries only when they include triggers.
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // True once the collider has been synced into the world with a usable shape (until it is
  // disabled or its object deactivated).
  bool IsInWorld() const;
  // The collision world's side of this collider (Bullet types, private to engine/physics).
  ColliderBody* Body() const { return body_.get(); }

  // What the world needs to build a Bullet shape; each kind fills its own part.
  struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh } kind = Kind::None;
    glm::vec3 center{0.f};       // local space; not used by meshes
    glm::vec3 halfExtents{0.f};  // box, world-scaled
    float radius = 0.f;          // sphere and capsule, world-scaled
    float height = 0.f;          // capsule, whole length with its caps, world-scaled
    int axis = 1;                // capsule
    glm::vec3 scale{1.f};        // mesh
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ShapeDesc&) const = default;
  };

 protected:
  // The shape for the current settings and the transform's world scale.
  virtual ShapeDesc Shape() const = 0;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<ColliderBody> body_;
};

}  // namespace showroom
