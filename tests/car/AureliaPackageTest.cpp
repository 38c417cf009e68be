#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "car/Door.h"
#include "car/LightmapController.h"
#include "car/PressTransformChange.h"
#include "car/RegisterCarAnimationTypes.h"
#include "car/RegisterCarAudioTypes.h"
#include "car/RegisterMovingPartTypes.h"
#include "car/RegisterTouchPickingTypes.h"
#include "config/RegisterConfigTypes.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/gltf/GltfImageDecoder.h"

namespace showroom {
namespace {

// The shipped product car: its generated model, its template and its baked light together.
class AureliaPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterConfigTypes();
    RegisterTouchPickingTypes();
    RegisterMovingPartTypes();
    RegisterCarAudioTypes();
    RegisterCarAnimationTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(store);
    RegisterAudioLoaders(store);
    RegisterAnimLoaders(store);
    Scene::SetActive(&h.scene());
    std::string error;
    model = store.Load<ModelAsset>("cars/aurelia/aurelia.glb", error);
    ASSERT_TRUE(model) << error;
    tmpl = store.Load<Template>("cars/aurelia/aurelia.template.json", error);
    ASSERT_TRUE(tmpl) << error;
    car = h.scene().Instantiate(*tmpl->Root());
    ASSERT_NE(car, nullptr);
  }

  static const SceneObject* FindByName(const SceneObject& o, const std::string& name) {
    if (o.name == name) return &o;
    for (const auto& c : o.children())
      if (const SceneObject* f = FindByName(*c, name)) return f;
    return nullptr;
  }
  SceneObject* InCar(const std::string& name) const { return const_cast<SceneObject*>(FindByName(*car, name)); }

  TestHarness h;
  AssetStore store;
  std::shared_ptr<ModelAsset> model;
  std::shared_ptr<Template> tmpl;
  SceneObject* car = nullptr;
};

// The renderers the configuration recolours, as the model ships them (before any preset).
TEST_F(AureliaPackageTest, ConfigurableRenderersCarryTheirNamedMaterialFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"Body", "Paint"},          {"Door_FL", "Paint"},     {"Door_FR", "Paint"},    {"RoofSkin", "RoofPaint"},
      {"Roof", "RoofPaint"},      {"Interior", "Trim"},     {"Seats", "Upholstery"}, {"Dashboard", "DashPanel"},
      {"Belts", "Belt"},          {"Stitches", "Stitch"},   {"Speedometer", "Dial"},
  };
  for (const auto& [node, material] : cases) {
    const SceneObject* o = FindByName(*model->Root(), node);
    ASSERT_NE(o, nullptr) << node;
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh) << node;
    ASSERT_FALSE(r->sharedMaterials().empty()) << node;
    EXPECT_EQ(r->sharedMaterials()[0]->name, material) << node;
  }
  // Glass is see-through; each wheel design is a set of four wheels, only the sport set shown.
  const Material* glass = model->FindMaterial("Glass");
  ASSERT_NE(glass, nullptr);
  EXPECT_TRUE(glass->shader().transparent());
  EXPECT_LT(glass->GetColor("_Color").a, 0.6f);
  for (const char* set : {"Wheels_Sport", "Wheels_Aero", "Wheels_Classic"}) {
    SceneObject* s = InCar(set);
    ASSERT_NE(s, nullptr) << set;
    EXPECT_EQ(s->GetComponentsInChildren<MeshRenderer>(true).size(), 4u) << set;
    EXPECT_EQ(s->activeSelf(), std::string(set) == "Wheels_Sport") << set;
  }
  for (const char* glow : {"Headlights_Glow", "Taillights_Glow"}) {
    SceneObject* g = InCar(glow);
    ASSERT_NE(g, nullptr) << glow;
    EXPECT_FALSE(g->activeSelf()) << glow;
    auto* r = g->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh) << glow << " has its lens from the model";
  }
}

// Each baked renderer is blended by exactly one moving part, reads its maps through a second UV
// set inside the atlas, and the part's open light differs from its closed light.
TEST_F(AureliaPackageTest, EveryBakedRendererHasOneControllerAndAnAtlasUvSet) {
  std::map<const MeshRenderer*, int> controllersOf;
  auto controllers = car->GetComponentsInChildren<LightmapController>(true);
  ASSERT_EQ(controllers.size(), 3u) << "both doors and the roof";
  for (LightmapController* c : controllers) {
    ASSERT_TRUE(c->door) << c->gameObject()->name;
    ASSERT_EQ(c->lightmaps.size(), 1u);
    const LightmappedObjects& g = c->lightmaps[0];
    for (const Texture* t : {g.lightmapOpen.Get(), g.lightmapClosed.Get(), g.rmOpen.Get(), g.rmClosed.Get()}) {
      ASSERT_NE(t, nullptr) << c->gameObject()->name;
      EXPECT_EQ(t->width, t->height);
      EXPECT_TRUE(t->width == 512 || t->width == 1024) << t->width;
    }
    EXPECT_NE(g.lightmapOpen->pixels, g.lightmapClosed->pixels) << c->gameObject()->name << ": opening changes the light";
    for (const auto& r : g.lightmappedObjects) {
      ASSERT_TRUE(r) << c->gameObject()->name;
      ++controllersOf[r.Get()];
    }
  }
  std::set<std::string> names;
  for (const auto& [r, count] : controllersOf) {
    const std::string name = r->gameObject()->name;
    names.insert(name);
    EXPECT_EQ(count, 1) << name;
    ASSERT_TRUE(r->mesh) << name;
    const Mesh& m = *r->mesh;
    ASSERT_EQ(m.uv1.size(), m.positions.size()) << name;
    const bool inAtlas = std::all_of(m.uv1.begin(), m.uv1.end(), [](const glm::vec2& uv) {
      constexpr float e = 1e-5f;  // the packer's rounding at the atlas edge
      return uv.x >= -e && uv.x <= 1.f + e && uv.y >= -e && uv.y <= 1.f + e;
    });
    EXPECT_TRUE(inAtlas) << name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"Body", "Door_FL", "Door_FR", "RoofSkin", "Roof", "Interior", "Seats",
                                          "Dashboard", "Belts", "Stitches", "Speedometer"}));
}

// The doors' swing (the rotation their tap runs) takes their rear edge out from the body, the
// roof panel slides back and up, and the wiper's sweep lifts its arm up the glass.
TEST_F(AureliaPackageTest, MovingPartsMoveTheWayTheyShould) {
  for (const char* name : {"Door_FL", "Door_FR"}) {
    SceneObject* door = InCar(name);
    ASSERT_NE(door, nullptr) << name;
    auto* swing = door->GetComponent<PressTransformChange>();
    auto* r = door->GetComponent<MeshRenderer>();
    ASSERT_TRUE(swing && r && r->mesh) << name;
    // The far edge: the vertex farthest behind the hinge.
    const auto& pos = r->mesh->positions;
    const glm::vec3 far = *std::min_element(pos.begin(), pos.end(), [](auto& a, auto& b) { return a.z < b.z; });
    const glm::vec3 closed = door->transform()->TransformPoint(far);
    const float side = door->transform()->position().x > 0 ? 1.f : -1.f;
    EXPECT_GT(std::abs(door->transform()->position().x), 0.8f) << name << ": hinged on the skin";
    door->transform()->SetLocalEulerAngles(swing->endRotation);
    const glm::vec3 open = door->transform()->TransformPoint(far);
    EXPECT_GT(side * (open.x - closed.x), 0.9f) << name << " swings out, not into the cabin";
    EXPECT_GT(open.z, closed.z + 0.3f) << name;
  }
  SceneObject* roof = InCar("Roof");
  ASSERT_NE(roof, nullptr);
  auto* slide = roof->GetComponent<PressTransformChange>();
  ASSERT_NE(slide, nullptr);
  const glm::vec3 closed = roof->transform()->localPosition();
  EXPECT_LT(slide->endPosition.z, closed.z - 0.3f);
  EXPECT_GT(slide->endPosition.y, closed.y);
  EXPECT_NEAR(slide->endPosition.x, closed.x, 1e-4f);

  // The sweep's far end: the arm's local turn about y at the top of the clip.
  SceneObject* arm = InCar("WiperArm");
  ASSERT_NE(arm, nullptr);
  auto* armRenderer = arm->GetComponent<MeshRenderer>();
  ASSERT_TRUE(armRenderer && armRenderer->mesh);
  const auto& armPos = armRenderer->mesh->positions;
  const glm::vec3 tip = *std::max_element(armPos.begin(), armPos.end(),
                                          [](auto& a, auto& b) { return glm::length(a) < glm::length(b); });
  const glm::vec3 parked = arm->transform()->TransformPoint(tip);
  arm->transform()->SetLocalEulerAngles({0, 95, 0});
  const glm::vec3 swept = arm->transform()->TransformPoint(tip);
  EXPECT_GT(swept.y, parked.y + 0.2f) << "up the windscreen, not into the bonnet";
  EXPECT_LT(swept.z, parked.z - 0.2f);
}

// The size the package promises (about 4.5 x 1.85 x 1.35 m on its wheels) and a body that keeps
// its ground clearance: no panel reaches down to the floor.
TEST_F(AureliaPackageTest, HasTheSizeOfACoupeAndItsClearance) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  float bodyWidth = 0.f;
  for (const char* name : {"Body", "RoofSkin", "Door_FL", "Door_FR"}) {
    SceneObject* o = InCar(name);
    ASSERT_NE(o, nullptr) << name;
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh) << name;
    glm::vec3 partLo(1e9f);
    for (const glm::vec3& p : r->mesh->positions) {
      const glm::vec3 w = o->transform()->TransformPoint(p);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
      partLo = glm::min(partLo, w);
    }
    EXPECT_GT(partLo.y, 0.10f) << name;
    if (std::string(name) == "Body") bodyWidth = hi.x - lo.x;  // the doors carry the mirrors
  }
  const glm::vec3 size = hi - lo;
  EXPECT_NEAR(size.z, 4.5f, 0.1f);
  EXPECT_NEAR(bodyWidth, 1.85f, 0.05f);
  EXPECT_NEAR(hi.y, 1.35f, 0.05f);
}

// Small enough to load fast: the triangles of the model's meshes, and of what is drawn.
TEST_F(AureliaPackageTest, StaysWithinItsTriangleBudget) {
  size_t all = 0;
  for (const auto& m : model->meshes) all += m->indices.size() / 3;
  size_t drawn = 0;
  for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>())
    if (r->mesh) drawn += r->mesh->indices.size() / 3;
  EXPECT_GT(drawn, 15000u) << "a real car, not a box";
  EXPECT_LT(drawn, 50000u);
  EXPECT_LT(all, 50000u);
}

// The bake's grain: in the flat parts of every light and reflection map (a texel and its four
// neighbours within 24 levels, not the empty atlas), a texel's mean distance from its
// neighbours' mean, in 8-bit levels. Grain above about 0.8 showed as speckles in the paint's
// highlights and as a sandy cabin.
TEST_F(AureliaPackageTest, BakedMapsAreSmoothInTheirFlatParts) {
  for (const char* stem : {"door_fl", "door_fr", "roof"})
    for (const char* kind : {"lm", "rm"})
      for (const char* state : {"closed", "open"}) {
        const std::string file = std::string(kind) + "_" + stem + "_" + state + ".png";
        SCOPED_TRACE(file);
        std::ifstream in(std::string(SHOWROOM_DATA_DIR) + "/cars/aurelia/" + file, std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, hgt = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(DecodeImageRgba8(bytes, 4096u * 4096u, w, hgt, rgba, error)) << error;
        ASSERT_EQ(w, 1024);
        ASSERT_EQ(hgt, 1024);
        auto at = [&](int x, int y) { return float(rgba[(std::size_t(y) * w + x) * 4]); };
        double sum = 0.0;
        long flat = 0, baked = 0;
        for (int y = 1; y + 1 < hgt; ++y)
          for (int x = 1; x + 1 < w; ++x) {
            const float c = at(x, y);
            const float nb[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
            float lo = c, hi = c;
            for (float v : nb) lo = std::min(lo, v), hi = std::max(hi, v);
            if (c < 250.f) ++baked;
            if (hi - lo >= 24.f || c >= 250.f) continue;
            sum += std::abs(c - (nb[0] + nb[1] + nb[2] + nb[3]) / 4.f);
            ++flat;
          }
        ASSERT_GT(flat, baked / 2) << "most of the baked texels lie in flat parts";
        EXPECT_LT(sum / double(flat), 0.8);
      }
}

}  // namespace
}  // namespace showroom
