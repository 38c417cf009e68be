/*
 * Keeps a Bullet collision world in step with the enabled colliders and finds the nearest hit of a
 * ray in it. Add only lists a collider; a later sync runs Update, which builds the shape from
 * Shape() and places it by the transform. A ray query syncs first, then lets Bullet's broadphase
 * pick candidates: boxes, spheres and capsules are tested by the formulas here, mesh triangles by
 * Bullet, and both compete through one closest fraction. Bullet holds plain pointers into each
 * ColliderBody, so an object must leave the Bullet world before its shape is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/ColliderPointerEvents.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/render/Mesh.h"

namespace showroom {

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

using Kind = Collider::ShapeDesc::Kind;

// Our front faces wind counter-clockwise in a left-handed frame, so the plain cross product of
// their edges points to their back; Bullet takes that cross product as the front. Swapping two
// corners gives Bullet our front faces. Bullet tests scaled meshes in their unscaled space, so a
// mirroring scale keeps the front where the mesh's normals say.
void FillTriangles(ColliderBody& b, const Mesh& m) {
  b.vertices.clear();
  b.indices.clear();
  b.vertices.reserve(m.positions.size() * 3);
  for (const glm::vec3& p : m.positions) b.vertices.insert(b.vertices.end(), {p.x, p.y, p.z});
  // Rounds down to whole triangles: 8 indices give 6.
  const size_t n = m.indices.size() / 3 * 3;
  b.indices.reserve(n);
  for (size_t i = 0; i < n; i += 3) {
    int i0 = int(m.indices[i]), i1 = int(m.indices[i + 1]), i2 = int(m.indices[i + 2]);
    b.indices.insert(b.indices.end(), {i0, i2, i1});
  }
}

// A usable shape for the collider's shape description, or null (no mesh, no triangles, invalid indices).
bool BuildShape(ColliderBody& b, const Collider::ShapeDesc& s) {
  // Freed from the outside in: the shape may point to unscaledMesh, which points to meshData.
  b.shape.reset();
  b.unscaledMesh.reset();
  b.meshData.reset();
  switch (s.kind) {
    case Kind::None:
      return false;
    case Kind::Box:
      b.shape = std::make_unique<btBoxShape>(Bt(s.halfExtents));
      return true;
    case Kind::Sphere:
      b.shape = std::make_unique<btSphereShape>(s.radius);
      return true;
    case Kind::Capsule: {
      // Bullet's capsule height counts only the part between the cap centres: height 2 with radius
      // 0.5 gives 1. With nothing left between them, a sphere is built instead.
      const float cylinder = s.height - 2.f * s.radius;
      if (cylinder <= 0.f) {
        b.shape = std::make_unique<btSphereShape>(s.radius);
      } else if (s.axis == 0) {
        b.shape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      } else if (s.axis == 2) {
        b.shape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      } else {
        b.shape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
      }
      return true;
    }
    case Kind::Mesh: {
      const Mesh& m = *s.mesh;
      if (!m.IsValid() || m.indices.size() < 3 || m.positions.empty()) return false;
      FillTriangles(b, m);
      btIndexedMesh part;
      part.m_numTriangles = int(b.indices.size() / 3);
      // Bullet keeps these pointers and does not copy the data, so `indices` and `vertices` must
      // not change while the shape is in use.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b.indices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = int(m.positions.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(b.vertices.data());
      part.m_vertexStride = 3 * sizeof(float);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      b.meshData = std::make_unique<btTriangleIndexVertexArray>();
      b.meshData->addIndexedMesh(part, PHY_INTEGER);
      auto bvh = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true, true);
      if (s.scale == glm::vec3(1.f)) {
        b.shape = std::move(bvh);
      } else {
        // The scaled shape refers to the unscaled one without owning it, so the body keeps both.
        b.unscaledMesh = std::move(bvh);
        b.shape = std::make_unique<btScaledBvhTriangleMeshShape>(b.unscaledMesh.get(), Bt(s.scale));
      }
      return true;
    }
  }
  return false;
}

void Place(ColliderBody& b, const Collider& c) {
  const Transform* t = c.transform();
  // Mesh vertices are relative to the object's origin, so a mesh needs no centre; the other shapes
  // are placed at their transformed centre.
  b.position = b.desc.kind == Kind::Mesh ? t->position() : t->TransformPoint(b.desc.center);
  b.rotation = t->rotation();
  const glm::quat& q = b.rotation;
  // Bullet's quaternion constructor takes w last.
  b.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(b.position)));
}

// Exact ray tests for the primitive shapes, in world space: Bullet's convex casts stop within a
// tolerance that shows at our scales (millimetres off, normals tilted). A ray that starts inside
// a shape does not hit it. t is the distance along the unit direction d.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
  // With d of unit length, the hit distances solve t² + 2bt + cc = 0, and the smaller root is the
  // entry point. Starting 5 units in front of the centre with radius 1: b = -5, cc = 24, disc = 1,
  // so t = 4.
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
  if (cc <= 0.f) return false;  // inside or on it
  const float disc = b * b - cc;
  // The start is outside, so a positive b means the sphere lies behind the ray.
  if (b > 0.f || disc < 0.f) return false;
  t = -b - std::sqrt(disc);
  return t >= 0.f;
}

bool RayPrimitive(const ColliderBody& b, const glm::vec3& origin, const glm::vec3& dir, float& t, glm::vec3& normal) {
  const Collider::ShapeDesc& s = b.desc;
  // Only rotation and translation are undone, since the sizes in desc are already world-scaled.
  // Lengths are kept, so t means the same distance in both spaces.
  const glm::quat inv = glm::inverse(b.rotation);
  const glm::vec3 o = inv * (origin - b.position), d = inv * dir;  // shape space
  glm::vec3 n(0.f);
  switch (s.kind) {
    case Kind::Box: {
      // Clips the ray against the three pairs of faces: tmin is the latest entry, tmax the
      // earliest exit, and `axis` the pair entered last. For half extents of 1, origin (-3, 0.5,
      // 0) and direction (1, 0, 0), x gives 2 and 4 while y and z pass as parallel, so t = 2 and
      // the normal is (-1, 0, 0).
      float tmin = -INFINITY, tmax = INFINITY;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // A ray parallel to this pair of faces is between them for its whole length or never, and
        // dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < 1e-12f) {
          if (o[i] < -h || o[i] > h) return false;
          continue;
        }
        float t0 = (-h - o[i]) / d[i], t1 = (h - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tmin) {
          tmin = t0;
          axis = i;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
      }
      // This also rejects a box that lies behind the ray.
      if (axis < 0 || tmin <= 0.f) return false;  // starts inside
      t = tmin;
      n[axis] = d[axis] > 0.f ? -1.f : 1.f;
      break;
    }
    case Kind::Sphere:
      if (!RaySphere(o, d, glm::vec3(0.f), s.radius, t)) return false;
      n = (o + d * t) / s.radius;
      break;
    case Kind::Capsule: {
      // Distance from the centre to each cap's centre: height 2 with radius 0.5 gives 0.5. A
      // capsule too short for a cylinder gets 0 and acts as a sphere.
      const float half = std::max(s.height * 0.5f - s.radius, 0.f), r = s.radius;
      const int a = s.axis;
      glm::vec3 top(0.f);
      top[a] = half;
      // Inside: nearer to the axis segment than the radius.
      glm::vec3 onAxis(0.f);
      onAxis[a] = std::clamp(o[a], -half, half);
      if (glm::dot(o - onAxis, o - onAxis) <= r * r) return false;
      bool found = false;
      float best = INFINITY;
      // The side: a cylinder around the axis, within the segment.
      glm::vec3 oc = o, dc = d;
      // Dropping the axis component leaves a circle test across the capsule. dc is no longer of
      // unit length, hence the division by qa below, but tc is still a distance along the full
      // ray.
      oc[a] = 0.f;
      dc[a] = 0.f;
      const float qa = glm::dot(dc, dc);
      // A ray along the axis can only meet the caps.
      if (qa > 1e-12f) {
        const float qb = glm::dot(oc, dc), qc = glm::dot(oc, oc) - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.f) {
          const float tc = (-qb - std::sqrt(disc)) / qa;
          const float along = o[a] + d[a] * tc;
          if (tc >= 0.f && along >= -half && along <= half) {
            best = tc;
            found = true;
            n = oc + dc * tc;
          }
        }
      }
      // The caps.
      for (const glm::vec3& cap : {top, -top}) {
        float tc;
        if (RaySphere(o, d, cap, r, tc) && tc < best) {
          const glm::vec3 p = o + d * tc;
          // Only the outer half of each cap sphere is surface; the inner half lies within the
          // cylinder. With half at 0 both caps are the same sphere and all of it counts.
          if ((cap[a] >= 0.f && p[a] >= half) || (cap[a] < 0.f && p[a] <= -half) || half == 0.f) {
            best = tc;
            found = true;
            n = p - cap;
          }
        }
      }
      if (!found) return false;
      t = best;
      break;
    }
    default:
      return false;
  }
  // For capsules n has the length of the radius, so it is normalized here.
  normal = glm::normalize(b.rotation * n);
  return true;
}

}  // namespace

// The order of members matters: the world is built from pointers to the three before it and is
// destroyed first.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
};

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders of objects that outlive main's statics still unregister safely.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// The shape is not built here but at the next sync, so settings made right after enabling still
// count. Adding a listed collider again changes neither list.
void PhysicsWorld::Add(Collider& c) {
  ColliderPointerEvents::InstallOn(FrameLoop::Current());
  if (!c.body_) {
    c.body_ = std::make_unique<ColliderBody>();
    // Lets a query get from Bullet's object back to the collider.
    c.body_->object.setUserPointer(&c);
  }
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) {
    colliders_.push_back(&c);
    added_.push_back(&c);
  }
}

// May run more than once for a collider, for instance on disable and again on destruction: erasing
// an absent pointer does nothing, and inBullet prevents a second removal. The body itself stays
// for the next enable.
void PhysicsWorld::Remove(Collider& c) {
  std::erase(colliders_, &c);
  std::erase(added_, &c);
  if (!c.body_) return;
  if (c.body_->inBullet) impl_->world.removeCollisionObject(&c.body_->object);
  c.body_->inBullet = false;
  // Built again on the next enable: the settings may change meanwhile.
  c.body_->shape.reset();
  c.body_->unscaledMesh.reset();
  c.body_->meshData.reset();
  c.body_->desc = {};
}

bool PhysicsWorld::Update(Collider& c) {
  ColliderBody& b = *c.body_;
  const Collider::ShapeDesc desc = c.Shape();
  const uint64_t version = c.transform()->WorldVersion();
  // The description holds world-scaled sizes, so a change of scale leads to a rebuild, while a
  // plain move only takes the cheaper path below.
  if (!b.shape || !(desc == b.desc)) {
    // Must come before BuildShape, which frees the shape Bullet still points to.
    if (b.inBullet) impl_->world.removeCollisionObject(&b.object);
    b.inBullet = false;
    b.desc = desc;
    // The shape is null after a failure, so each later sync tries again.
    if (!BuildShape(b, desc)) return false;
    b.object.setCollisionShape(b.shape.get());
    Place(b, c);
    b.worldVersion = version;
    // Bullet computes the object's bounds on adding, so shape and pose must be set by now.
    impl_->world.addCollisionObject(&b.object);
    b.inBullet = true;
    return true;
  }
  if (version != b.worldVersion) {
    Place(b, c);
    b.worldVersion = version;
    // Without this the broadphase would still look for the object at its old place.
    impl_->world.updateSingleAabb(&b.object);
  }
  return b.inBullet;
}

void PhysicsWorld::SyncIfNeeded() {
  // The full pass runs once a frame. A transform moved after it is seen by queries in the next
  // frame, or after an explicit Sync.
  if (syncedFrame_ != Time::frameCount) {
    Sync();
    return;
  }
  for (Collider* c : added_) Update(*c);
  added_.clear();
}

void PhysicsWorld::Sync() {
  syncedFrame_ = Time::frameCount;
  // Everything in added_ is in colliders_ too, so the loop covers it.
  added_.clear();
  for (Collider* c : colliders_) Update(*c);
}

namespace {

// Nearest hit among the colliders the query may see. Primitives are tested exactly here (and
// kept from Bullet's narrow phase); meshes go through Bullet, and their normals come from the hit
// triangle in world space, which stays right under any scale.
struct NearestHit : btCollisionWorld::ClosestRayResultCallback {
  NearestHit(const glm::vec3& origin, const glm::vec3& dir, float length, unsigned mask, bool triggers,
             const Scene* scene)
      : ClosestRayResultCallback(Bt(origin), Bt(origin + dir * length)),
        origin(origin), dir(dir), length(length), mask(mask), triggers(triggers), scene(scene) {}

  // Bullet asks this for each candidate before its narrow phase. Meshes that pass the filters get
  // true; primitives are tested on the spot and get false, so Bullet does not test them again.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* c = static_cast<const Collider*>(object->getUserPointer());
    if (!c || !c->IsActiveAndEnabled() || !c->Body()) return false;
    if (c->isTrigger && !triggers) return false;
    const int layer = c->gameObject()->layer();
    // The range check comes first because shifting by 32 or more is undefined. Layer 2 gives bit
    // 4, which the default mask leaves out.
    if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) return false;
    if (scene && c->scene() != scene) return false;
    if (c->Body()->desc.kind == Kind::Mesh) return true;
    const_cast<NearestHit*>(this)->TestPrimitive(*c->Body());
    return false;
  }

  void TestPrimitive(const ColliderBody& b) {
    float t;
    glm::vec3 n;
    if (!RayPrimitive(b, origin, dir, t, n)) return;
    // Bullet measures hits as a fraction of the cast, so t is converted to compare with mesh hits:
    // 5 along a cast of 20 is 0.25.
    const float f = t / length;
    if (f > 1.f || f >= m_closestHitFraction) return;
    m_closestHitFraction = f;
    m_collisionObject = &b.object;
    m_hitNormalWorld = Bt(n);
    // Clears the index left by a farther mesh hit.
    triangle = -1;
  }

  // Keeps the triangle index, from which Raycast works out the normal.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }

  glm::vec3 origin, dir;
  float length;
  unsigned mask;
  bool triggers;
  const Scene* scene;
  int triangle = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, unsigned layerMask, bool hitTriggers, bool hitBackfaces) {
  const float len = glm::length(ray.direction);
  // Written as negated comparisons so that NaN is turned away as well.
  if (!(len > 0.f) || !std::isfinite(len) || !(maxDistance > 0.f)) return std::nullopt;
  SyncIfNeeded();
  if (colliders_.empty()) return std::nullopt;
  const glm::vec3 dir = ray.direction / len;

  // An endless ray ends just past the world's bounds: a finite end keeps the hit fraction precise.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  float reach = 0.f;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose low or high on each axis, which gives all eight corners.
    glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    reach = std::max(reach, glm::length(corner - ray.origin));
  }
  // No point of the bounds is farther away than the farthest corner. For bounds from -10 to 10 and
  // a ray from the middle, reach is about 17.3 and an endless ray is cast 18.3 far.
  const float distance = std::min(maxDistance, reach + 1.f);
  NearestHit cb(ray.origin, dir, distance, layerMask, hitTriggers, Scene::Active());
  cb.m_flags = hitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
  impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return std::nullopt;

  auto* c = static_cast<Collider*>(const_cast<void*>(cb.m_collisionObject->getUserPointer()));
  RaycastHit hit;
  hit.collider = c;
  // The fraction refers to the cast length, so the result is in world units even if ray.direction
  // was not of unit length.
  hit.distance = float(cb.m_closestHitFraction) * distance;
  hit.point = ray.origin + dir * hit.distance;
  glm::vec3 n = Glm(cb.m_hitNormalWorld);
  const ColliderBody& b = *c->body_;
  if (b.desc.kind == Kind::Mesh && cb.triangle >= 0 && size_t(cb.triangle) * 3 + 2 < b.indices.size()) {
    // The corners are moved by the full matrix before the cross product, so non-uniform scale and
    // shear are accounted for.
    const glm::mat4& m = c->transform()->localToWorldMatrix();
    auto corner = [&](int k) {
      const int v = b.indices[size_t(cb.triangle) * 3 + size_t(k)];
      return glm::vec3(m * glm::vec4(b.vertices[size_t(v) * 3], b.vertices[size_t(v) * 3 + 1], b.vertices[size_t(v) * 3 + 2], 1.f));
    };
    const glm::vec3 a = corner(0);
    n = glm::cross(corner(1) - a, corner(2) - a);
  }
  // A triangle without area has a zero cross product, which normalizing would turn into NaN.
  if (glm::dot(n, n) > 0.f) n = glm::normalize(n);
  if (glm::dot(n, dir) > 0.f) n = -n;  // the side the ray came from
  hit.normal = n;
  return hit;
}

}  // namespace showroom
