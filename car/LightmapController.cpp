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

void LightmapController::Awake() {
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
    float w = 1.f - std::pow(blend, float(group.lerpPower));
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
