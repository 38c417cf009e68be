#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace showroom {

// A collider's side in the Bullet world: its collision object and the shape built from its
// settings. Mesh shapes keep their own copy of the triangles.
struct ColliderBody {
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btBvhTriangleMeshShape> unscaledMesh;  // under shape when the mesh is scaled
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<float> vertices;
  std::vector<int> indices;  // in Bullet's winding (see PhysicsWorld.cpp)
  Collider::ShapeDesc desc;
  // The pose the shape was last placed at (the shape's centre for boxes, spheres and capsules).
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  uint64_t worldVersion = 0;
  bool inBullet = false;
};

}  // namespace showroom
