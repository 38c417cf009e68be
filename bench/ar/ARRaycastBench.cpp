// AR ray casts against 50 detected planes with 64-vertex polygons, and the simulated device's
// camera picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/ar/ARRaycast.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Screen.h"

namespace showroom {
namespace {

constexpr int PLANES = 50;
constexpr int VERTICES = 64;

// Floors and table tops at several heights spread over a 10 x 10 m area, some turned, each a
// roundish 64-gon; every fifth one a wall.
std::vector<ARPlane> MakePlanes() {
  std::vector<ARPlane> planes;
  for (int k = 0; k < PLANES; ++k) {
    ARPlane p;
    p.trackableId = TrackableId(k + 1);
    p.pose.position = glm::vec3(float(k % 7) * 1.4f - 4.f, float(k % 3) * 0.4f, float(k / 7) * 1.4f - 4.f);
    p.pose.rotation = math::Euler(0.f, float(k * 37 % 360), 0.f);
    if (k % 5 == 4) {
      p.pose.rotation = p.pose.rotation * glm::angleAxis(glm::radians(-90.f), glm::vec3(1.f, 0.f, 0.f));
      p.alignment = PlaneAlignment::Vertical;
    }
    float r = 0.5f + 0.05f * float(k % 4);
    for (int i = 0; i < VERTICES; ++i) {
      float a = 2.f * math::PI * float(i) / float(VERTICES);
      float ri = r * (1.f + 0.1f * std::sin(3.f * a));
      p.boundary.emplace_back(ri * std::cos(a), ri * std::sin(a));
    }
    p.extents = glm::vec2(r * 1.1f);
    planes.push_back(std::move(p));
  }
  return planes;
}

// Rays from a device 1.4 m up through a grid of screen points, so polygon tests run on hits and
// misses alike.
std::vector<Ray> MakeRays() {
  ARPose pose;
  pose.position = {0.f, 1.4f, -5.f};
  pose.rotation = math::Euler(35.f, 0.f, 0.f);
  std::vector<Ray> rays;
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i)
      rays.push_back(ARScreenPointToRay(pose, 60.f, {1280.f, 720.f}, {40.f + 80.f * i, 22.5f + 45.f * j}));
  return rays;
}

void BM_ARRaycast50Planes64Vertices(benchmark::State& state) {
  const std::vector<ARPlane> planes = MakePlanes();
  const std::vector<Ray> rays = MakeRays();
  const std::vector<glm::vec3> noPoints;
  std::vector<ARRaycastHit> hits;
  size_t i = 0, total = 0;
  for (auto _ : state) {
    hits.clear();
    ARRaycastTrackables(rays[i++ % rays.size()], TrackableType::All, planes, noPoints, hits);
    total += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits/cast"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_ARRaycast50Planes64Vertices);

// Only the polygon kind: every plane the ray crosses needs its 64-vertex test.
void BM_ARRaycast50Planes64VerticesPolygonOnly(benchmark::State& state) {
  const std::vector<ARPlane> planes = MakePlanes();
  const std::vector<Ray> rays = MakeRays();
  const std::vector<glm::vec3> noPoints;
  std::vector<ARRaycastHit> hits;
  size_t i = 0;
  for (auto _ : state) {
    hits.clear();
    ARRaycastTrackables(rays[i++ % rays.size()], TrackableType::PlaneWithinPolygon, planes, noPoints, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_ARRaycast50Planes64VerticesPolygonOnly);

// One frame of the simulated device: its world moves on and the camera picture is made.
void BM_SimulatedCameraPicture(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  SimulatedARProvider device;
  device.BeginSession();
  for (auto _ : state) {
    device.Update(1.f / 30.f);
    benchmark::DoNotOptimize(device.CameraImage()->rgba.data());
  }
  state.counters["pixels"] = double(device.CameraImage()->width * device.CameraImage()->height);
}
BENCHMARK(BM_SimulatedCameraPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace showroom
