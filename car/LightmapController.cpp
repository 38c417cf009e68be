#include "LightmapController.h"

#include <cmath>

#include "car/Door.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace showroom {

void LightmapController::AssignTextures(const LightmappedObjects& group, Material& m) {
  if (m.HasProperty(LM_OPEN)) m.SetTexture(LM_OPEN, group.lightmapOpen);
  if (m.HasProperty(LM_CLOSE)) m.SetTexture(LM_CLOSE, group.lightmapClosed);
  if (group.rmOpen && m.HasProperty(RM_OPEN)) m.SetTexture(RM_OPEN, group.rmOpen);
  if (group.rmClosed && m.HasProperty(RM_CLOSED)) m.SetTexture(RM_CLOSED, group.rmClosed);
}

namespace {
// The blend curve's exponent; below 1 the weight no longer runs from closed to open (0 holds the
// open look for ever, a negative one gives infinite weights), so 1 stands in for it.
int Exponent(const LightmappedObjects& group) { return group.lerpPower >= 1 ? group.lerpPower : 1; }
}  // namespace

void LightmapController::Awake() {
  for (size_t i = 0; i < lightmaps.size(); ++i)
    if (lightmaps[i].lerpPower < 1)
      Log::Error("LightmapController on " + gameObject()->name + ": lightmaps/" + std::to_string(i) +
                 "/lerpPower: expected a whole number from 1, got " + std::to_string(lightmaps[i].lerpPower) + "; 1 is used");
  for (auto& group : lightmaps)
    for (auto& r : group.lightmappedObjects) {
      if (!r) {
        Log::Warning("Lightmapped object is null!");
        continue;
      }
      auto slots = r->materials();
      for (auto& m : slots)
        if (m) AssignTextures(group, *m);
      r->SetMaterials(slots);
    }
}

void LightmapController::BlendLightmaps(float blend) {
  for (auto& group : lightmaps) {
    float w = 1.f - std::pow(blend, float(Exponent(group)));
    for (auto& r : group.lightmappedObjects) {
      if (!r) continue;
      auto slots = r->materials();
      for (auto& m : slots)
        if (m && m->HasProperty(LM_LERP)) m->SetFloat(LM_LERP, w);
      r->SetMaterials(slots);
    }
  }
}

void LightmapController::AddLightmap(MeshRenderer* renderer) {
  if (IsAbsent(renderer)) return;
  for (auto& group : lightmaps)
    for (auto& r : group.lightmappedObjects) {
      if (r.Get() != renderer) continue;
      // Without a door the part set counts as closed, the state every car starts in.
      bool opened = door && door->Opened();
      auto slots = renderer->materials();
      for (auto& m : slots) {
        if (!m) continue;
        AssignTextures(group, *m);
        m->SetFloat(LM_LERP, opened ? 0.f : 1.f);
      }
      renderer->SetMaterials(slots);
      return;
    }
}

}  // namespace showroom
