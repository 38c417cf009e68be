/*
 * Animates a ring from elapsed time. OnEnable resets the clock and shows the starting state,
 * Update advances it, and Show turns progress from 0 to 1 into a width and an alpha. The mesh is
 * shared by the pulses, so size and fade are set on the transform and the material.
 */
#include "placement/PlacementPulse.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace showroom {

Mesh* PlacementPulse::RingMesh() {
  // A function static, built on the first call and kept, since renderers go on pointing at it.
  static Mesh* ring = [] {
    auto* m = new Mesh();
    m->name = "PlacementRing";
    constexpr int SEGMENTS = 48;
    constexpr float INNER = 0.8f, OUTER = 1.f;
    // The inclusive end gives 49 vertex pairs: the last repeats the first position but with u = 1,
    // so the texture does not run backwards across the seam.
    for (int i = 0; i <= SEGMENTS; ++i) {
      const float a = 2.f * math::PI * float(i) / float(SEGMENTS);
      const glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
      for (float r : {INNER, OUTER}) {
        m->positions.push_back(dir * r);
        m->normals.push_back({0.f, 1.f, 0.f});
        m->uv0.push_back({float(i) / float(SEGMENTS), r == INNER ? 0.f : 1.f});
      }
    }
    // Both windings: the ring reads the same from above and, through a glass floor, below.
    for (uint32_t i = 0; i < SEGMENTS; ++i) {
      // Vertices lie in inner, outer pairs: segment 1 uses 2, 3, 4 and 5.
      const uint32_t in0 = 2 * i, out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
      for (uint32_t k : {in0, in1, out0, out0, in1, out1, in0, out0, in1, out0, out1, in1}) m->indices.push_back(k);
    }
    m->RecalculateBounds();
    return m;
  }();
  return ring;
}

void PlacementPulse::Awake() {
  if (auto* r = gameObject()->GetComponentInChildren<MeshRenderer>(true); r && !r->mesh) r->mesh = RingMesh();
}

void PlacementPulse::OnEnable() {
  // A pooled copy starts over each time it is handed out.
  elapsed_ = 0.f;
  Show(0.f);
}

void PlacementPulse::Update() {
  elapsed_ += Time::deltaTime;
  // A zero or negative duration ends the pulse here, before the division below.
  if (duration <= 0.f || elapsed_ >= duration) {
    gameObject()->SetActive(false);
    return;
  }
  Show(elapsed_ / duration);
}

void PlacementPulse::Show(float t) {
  const float s = math::Lerp(startScale, endScale, t);
  transform()->SetLocalScale(glm::vec3(s, 1.f, s));
  if (auto* r = gameObject()->GetComponentInChildren<MeshRenderer>(true)) {
    if (Ref<Material> m = r->material()) {
      Color c = color;
      // Fades a copy, so the configured colour survives for the next run; halfway, an alpha of 0.9
      // becomes 0.45.
      c.a *= 1.f - t;
      m->SetColor(c);
    }
  }
}

}  // namespace showroom
