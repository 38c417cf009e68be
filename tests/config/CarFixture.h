/*
 * Supplies tests with materials, presets and renderers in a harness scene. Materials and presets
 * stay owned by the fixture's lists, while tests and cars work with the plain pointers.
 */
#pragma once
#include <memory>
#include <vector>

#include "config/CarObject.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace showroom::test {

// A scene with materials and presets owned by the fixture (as the asset store would own them).
class CarFixture {
 public:
  CarFixture() { Scene::SetActive(&h.scene()); }

  Material* NewMaterial(const std::string& name) {
    // Each call makes a new material, even for a name already used. The pointer stays valid when
    // the list grows, because the list holds shared pointers.
    materials.push_back(std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), name));
    return materials.back().get();
  }
  template <typename P> P* NewPreset(const std::string& name, const std::string& group, const std::string& partId = "") {
    auto p = std::make_shared<P>();
    p->name = name;
    p->groupId = group;
    // An omitted part id falls back to the name, which is what wheel items are matched against.
    p->partId = partId.empty() ? name : partId;
    presets.push_back(p);
    return p.get();
  }
  MeshRenderer* NewRenderer(const std::string& name, std::vector<Material*> slots, Transform* parent = nullptr) {
    auto* r = h.scene().CreateObject(name, parent)->AddComponent<MeshRenderer>();
    std::vector<Ref<Material>> refs(slots.begin(), slots.end());
    r->SetSharedMaterials(refs);
    return r;
  }
  static std::vector<std::string> SlotNames(MeshRenderer* r) {
    std::vector<std::string> out;
    // An empty slot shows as "-", keeping positions aligned.
    for (auto& m : r->sharedMaterials()) out.push_back(m ? m->name : "-");
    return out;
  }

  TestHarness h;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<BasicCarPreset>> presets;
};

}  // namespace showroom::test
