#pragma once
#include <vector>

#include "car/LightmappedObjects.h"
#include "engine/core/Component.h"

namespace showroom {

class Door;
class Material;

// Owns the baked-light textures of one moving part set (doors, roof) and the renderers lit by
// them: puts the textures into the renderers' own materials and sets the blend weight "_LMLerp"
// (1 shows the closed lighting, 0 the open one).
class LightmapController : public Component {
 public:
  static constexpr const char* LM_OPEN = "_LMOpen";
  static constexpr const char* LM_CLOSE = "_LMClose";
  static constexpr const char* RM_OPEN = "_RMOpen";
  static constexpr const char* RM_CLOSED = "_RMClosed";
  static constexpr const char* LM_LERP = "_LMLerp";

  Ref<Door> door;
  std::vector<LightmappedObjects> lightmaps;

  void Awake() override;
  // Weight 1 - blend^lerpPower on every material with "_LMLerp", group by group.
  void BlendLightmaps(float blend);
  // After a renderer's materials were replaced: textures of the first group listing it, and
  // the weight of the door's logical state. Renderers of other controllers are left alone.
  void AddLightmap(MeshRenderer* renderer);

 private:
  static void AssignTextures(const LightmappedObjects& group, Material& material);
};

}  // namespace showroom
