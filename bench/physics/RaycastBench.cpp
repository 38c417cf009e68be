// Ray casts and collider syncs at the size of a detailed car: 200 mesh colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace showroom {
namespace {

constexpr int PARTS = 200;

// A 0.3 x 0.45 m panel bulging outwards (local -z), 10 x 10 quads: 200 triangles.
std::shared_ptr<Mesh> Panel() {
  auto m = std::make_shared<Mesh>();
  const int n = 10;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float u = float(i) / n - 0.5f, v = float(j) / n - 0.5f;
      m->positions.push_back({u * 0.3f, v * 0.45f, -0.04f * (1.f - 4.f * u * u) * (1.f - 4.f * v * v)});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const uint32_t a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
      m->indices.insert(m->indices.end(), {a, b, c, b, d, c});  // counter-clockwise seen from -z
    }
  m->RecalculateBounds();
  return m;
}

// 200 panels on a hull around a 4.4 m car, facing out: 20 around the long axis, 10 along it.
struct Car {
  FrameLoop loop;
  std::shared_ptr<Mesh> panel = Panel();
  SceneObject* root = nullptr;
  std::vector<SceneObject*> parts;

  explicit Car(bool meshes) {
    root = loop.scene().CreateObject("Car");
    for (int k = 0; k < PARTS; ++k) {
      const float a = float(k % 20) / 20.f * 6.2831853f, z = float(k / 20) / 9.f * 4.0f - 2.0f;
      SceneObject* o = loop.scene().CreateObject("Part" + std::to_string(k), root->transform());
      const glm::vec3 out(std::cos(a), std::sin(a), 0.f);
      o->transform()->SetLocalPosition(glm::vec3(0.f, 0.7f, z) + out * glm::vec3(0.9f, 0.7f, 0.f));
      o->transform()->SetLocalRotation(math::LookRotation(-out, {0.f, 0.f, 1.f}));  // long side along the car
      if (meshes) {
        o->AddComponent<MeshCollider>()->sharedMesh = panel.get();
      } else {
        o->AddComponent<BoxCollider>()->size = {0.3f, 0.45f, 0.05f};
      }
      parts.push_back(o);
    }
    Physics::SyncTransforms();
  }
};

// Rays from an orbit 6 m out through a spread of points around the car: most hit, some pass
// (the hull is open at both ends; rays looking in there meet only back faces of the panels).
std::vector<Ray> Rays() {
  std::vector<Ray> rays;
  for (int i = 0; i < 256; ++i) {
    const float yaw = float(i) * 0.7f, pitch = 0.3f * std::sin(float(i));
    const glm::vec3 eye(6.f * std::sin(yaw) * std::cos(pitch), 0.7f + 6.f * std::sin(pitch), 6.f * std::cos(yaw) * std::cos(pitch));
    const glm::vec3 aim(0.8f * std::sin(float(i) * 1.3f), 0.7f + 0.8f * std::cos(float(i) * 2.1f), 2.5f * std::sin(float(i) * 0.37f));
    rays.push_back(Ray{eye, glm::normalize(aim - eye)});
  }
  return rays;
}

void RaycastCar(benchmark::State& state, bool meshes) {
  LogCapture quiet;
  Car car(meshes);
  const std::vector<Ray> rays = Rays();
  size_t i = 0, hits = 0, casts = 0;
  for (auto _ : state) {
    auto hit = Physics::Raycast(rays[i++ & 255]);
    hits += hit.has_value();
    ++casts;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = double(hits) / double(casts);
}

void BM_RaycastCarOf200MeshColliders(benchmark::State& state) { RaycastCar(state, true); }
void BM_RaycastCarOf200BoxColliders(benchmark::State& state) { RaycastCar(state, false); }

// The car is dragged: one move of its root puts all 200 colliders somewhere new.
void BM_SyncAfterTheCarMoved(benchmark::State& state) {
  LogCapture quiet;
  Car car(state.range(0) != 0);
  float x = 0.f;
  for (auto _ : state) {
    x += 0.001f;
    car.root->transform()->SetPosition({x, 0.f, 0.f});
    Physics::SyncTransforms();
  }
}

// 200 colliders each moved on their own, then synced.
void BM_SyncOf200MovingColliders(benchmark::State& state) {
  LogCapture quiet;
  Car car(state.range(0) != 0);
  for (auto _ : state) {
    for (SceneObject* o : car.parts) o->transform()->Translate({0.001f, 0.f, 0.f}, Space::World);
    Physics::SyncTransforms();
  }
}

// The same moves without the sync: what the sync itself adds is the difference.
void BM_MovesOf200CollidersWithoutSync(benchmark::State& state) {
  LogCapture quiet;
  Car car(state.range(0) != 0);
  for (auto _ : state) {
    for (SceneObject* o : car.parts) o->transform()->Translate({0.001f, 0.f, 0.f}, Space::World);
    benchmark::ClobberMemory();
  }
}

// A frame in which nothing moved: the sync only compares.
void BM_SyncWithNothingMoved(benchmark::State& state) {
  LogCapture quiet;
  Car car(state.range(0) != 0);
  for (auto _ : state) Physics::SyncTransforms();
}

BENCHMARK(BM_RaycastCarOf200MeshColliders);
BENCHMARK(BM_RaycastCarOf200BoxColliders);
// Argument: 1 mesh colliders, 0 boxes.
BENCHMARK(BM_SyncAfterTheCarMoved)->Arg(1)->Arg(0);
BENCHMARK(BM_SyncOf200MovingColliders)->Arg(1)->Arg(0);
BENCHMARK(BM_MovesOf200CollidersWithoutSync)->Arg(1);
BENCHMARK(BM_SyncWithNothingMoved)->Arg(1);

}  // namespace
}  // namespace showroom
