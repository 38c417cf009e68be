#include "app/ModelShowroom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/ConfigurationCodeAtStart.h"
#include "camera/CameraCtrl.h"
#include "config/BasicCarPreset.h"
#include "config/CarObject.h"
#include "config/ConfigurationCode.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelImporter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/ButtonGroupItem.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/Level_1ScrollBuilder.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

// A small car as a glTF file: a body box (2 x 1 x 4) with paint, trim and glass primitives and a
// wheel box, under a node standing away from the origin and scaled by `scale`. With variants,
// Red maps paint and trim, Blue maps paint only; glass and the wheel are never mapped.
fs::path WriteCar(const fs::path& dir, float scale, bool variants) {
  fs::create_directories(dir);
  const float pos[] = {-1, 0, -2, 1, 0, -2, 1, 1, -2, -1, 1, -2, -1, 0, 2, 1, 0, 2, 1, 1, 2, -1, 1, 2};
  const uint16_t idx[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  std::ofstream bin(dir / "car.bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
  bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
  bin.close();
  auto material = [](const char* name, const char* rgb) {
    return std::string(R"({"name": ")") + name + R"(", "pbrMetallicRoughness": {"baseColorFactor": [)" + rgb +
           R"(, 1], "metallicFactor": 0}})";
  };
  const std::string paintMap = variants ? R"(, "extensions": {"KHR_materials_variants": {"mappings": [
      {"material": 4, "variants": [0]}, {"material": 5, "variants": [1]}]}})" : "";
  const std::string trimMap = variants ? R"(, "extensions": {"KHR_materials_variants": {"mappings": [
      {"material": 6, "variants": [0]}]}})" : "";
  const std::string s = std::to_string(scale);
  std::ofstream(dir / "car.gltf") << R"({
    "asset": {"version": "2.0"},)" + std::string(variants ? R"(
    "extensionsUsed": ["KHR_materials_variants"],
    "extensions": {"KHR_materials_variants": {"variants": [{"name": "Red"}, {"name": "Blue"}]}},)" : "") + R"(
    "buffers": [{"uri": "car.bin", "byteLength": 168}],
    "bufferViews": [{"buffer": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 72}],
    "accessors": [{"bufferView": 0, "count": 8, "type": "VEC3", "componentType": 5126, "min": [-1, 0, -2], "max": [1, 1, 2]},
                  {"bufferView": 1, "count": 36, "type": "SCALAR", "componentType": 5123}],
    "materials": [)" + material("Paint", "0.5, 0.5, 0.5") + ", " + material("Trim", "0.2, 0.2, 0.2") + ", " +
                                    material("Glass", "0.6, 0.7, 0.8") + ", " + material("Rubber", "0.05, 0.05, 0.05") + ", " +
                                    material("RedPaint", "1, 0, 0") + ", " + material("BluePaint", "0, 0, 1") + ", " +
                                    material("BlackTrim", "0, 0, 0") + R"(],
    "meshes": [{"name": "Body", "primitives": [
                 {"attributes": {"POSITION": 0}, "indices": 1, "material": 0)" + paintMap + R"(},
                 {"attributes": {"POSITION": 0}, "indices": 1, "material": 1)" + trimMap + R"(},
                 {"attributes": {"POSITION": 0}, "indices": 1, "material": 2}]},
               {"name": "Wheel", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 3}]}],
    "nodes": [{"name": "Car", "children": [1, 2], "translation": [5, 2, -3], "scale": [)" + s + ", " + s + ", " + s + R"(]},
              {"name": "Body", "mesh": 0},
              {"name": "Wheel", "mesh": 1, "translation": [0, -0.5, 1.5], "scale": [0.3, 0.3, 0.3]}],
    "scenes": [{"nodes": [0]}]
  })";
  return dir / "car.gltf";
}

// The model scene as `showroom --model FILE` opens it, on the null backend: the shipped data, a
// 1280x720 screen, the scripts' frame time.
class ModelShowroomTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    Animator::InstallOn(&h.loop());
    dir = fs::temp_directory_path() / ("showroom-model-showroom-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    // The scene goes before the model whose meshes and materials it shows.
    h.scene().Unload();
    showroom.reset();
    model.reset();
    fs::remove_all(dir);
    MainSceneSession::TearDown();
  }
  void Open(const fs::path& file, const std::string& variant = "") {
    std::string error;
    model = ModelImporter::Import(file, error);
    ASSERT_TRUE(model && model->Root()) << error;
    showroom = std::make_unique<ModelShowroom>(*model, file.filename().string(), variant);
    Scene::SetActive(&h.scene());
    ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), ModelShowroom::SCENE, h.scene(), error)) << error;
    ASSERT_TRUE(showroom->Stage(h.scene(), error)) << error;
  }
  // The car as placed, once it stands in the scene.
  SceneObject* PlacedCar() {
    h.StepUntil([&] { return Car() && Car()->activeInHierarchy(); }, 30);
    return Car() && Car()->activeInHierarchy() ? Car() : nullptr;
  }
  MeshRenderer* Renderer(const std::string& node) {
    for (MeshRenderer* r : Car()->GetComponentsInChildren<MeshRenderer>(true))
      if (r->gameObject()->name == node) return r;
    return nullptr;
  }
  // Body slots (paint, trim, glass) and the wheel's, by material name.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const char* node : {"Body", "Wheel"})
      if (MeshRenderer* r = Renderer(node))
        for (auto& m : r->sharedMaterials()) out.push_back(m ? m->name : "-");
    return out;
  }
  std::string ActiveColour() {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR);
    return p ? p->partId : "(none)";
  }
  Bounds WorldBounds() {
    Bounds b;
    for (MeshRenderer* r : Car()->GetComponentsInChildren<MeshRenderer>()) b.Encapsulate(r->bounds());
    return b;
  }

  fs::path dir;
  std::shared_ptr<ModelAsset> model;
  std::unique_ptr<ModelShowroom> showroom;
};

TEST_F(ModelShowroomTest, TheMenuOffersTheVariantsAndATapSwitchesOnlyTheirSlots) {
  Open(WriteCar(dir, 1.0f, true));
  Play("model-variants.input");
  ASSERT_NE(PlacedCar(), nullptr);
  EXPECT_EQ(Car()->name, "car.gltf");
  // The model's own materials until a variant is chosen: the original option is active.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  EXPECT_EQ(ActiveColour(), "Original");
  // With an active option from the start, the quick colour panel's button shows from the start.
  SceneObject* colourButton = Find("Canvas/MainScreen/Configure/ColourOptionsButton");
  ASSERT_NE(colourButton, nullptr);
  EXPECT_TRUE(colourButton->activeInHierarchy());
  h.Step(30 - h.framesStepped());  // frames up to 29

  SceneObject* panel = Find("Canvas/MenuPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  h.Step(30);  // frame 59: the menu button has opened the panel, its colour row built
  EXPECT_TRUE(panel->activeInHierarchy());
  auto* builder = Find("Canvas/MenuPanel/Menu")->GetComponent<Level_1ScrollBuilder>();
  ASSERT_TRUE(builder && builder->IsBuilt());
  // The original first, then one option per variant, each showing its swatch, in the file's
  // order; the original, active, leads the row.
  SceneObject* row = Find("Canvas/MenuPanel/Menu/MainScroll/Viewport/Content/Row_CAR_EXTERIOR_COLOR/Viewport/Content");
  ASSERT_NE(row, nullptr);
  std::vector<BasicCarPreset*> offered = AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  ASSERT_EQ(offered.size(), 3u);
  ASSERT_EQ(row->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SceneObject* option = row->transform()->GetChild(i)->gameObject();
    Image* image = option->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite.Get(), offered[size_t(i)]->partSprite.Get()) << i;
  }
  EXPECT_EQ(offered[0]->partId, "Original");
  EXPECT_EQ(offered[0]->name, "Original");
  EXPECT_EQ(offered[1]->partId, "Red");
  EXPECT_EQ(offered[2]->partId, "Blue");

  h.Step(40);  // frame 99: level 1 on the colour column, nothing applied
  EXPECT_EQ(builder->CurrentLevel(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  // The column highlights the original (the option tapped, and the one the car shows).
  SceneObject* column = Find("Canvas/MenuPanel/Menu/MainScroll/Viewport/Content/Row_CAR_EXTERIOR_COLOR/Viewport/Content");
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    Transform* option = column->transform()->GetChild(i);
    ASSERT_NE(option->gameObject()->GetComponent<ButtonGroupItemUniversal>(), nullptr);
    ASSERT_GT(option->childCount(), 0);
    EXPECT_EQ(option->GetChild(0)->gameObject()->activeSelf(), i == 0) << i;
  }

  h.Step(30);  // frame 129: Blue maps the paint only
  EXPECT_EQ(ActiveColour(), "Blue");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BluePaint", "Trim", "Glass", "Rubber"}));

  h.Step(30);  // frame 159: Red maps paint and trim
  EXPECT_EQ(ActiveColour(), "Red");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"RedPaint", "BlackTrim", "Glass", "Rubber"}));

  h.Step(15);  // frame 174: Blue again: the trim is back to the model's own
  EXPECT_EQ(ActiveColour(), "Blue");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BluePaint", "Trim", "Glass", "Rubber"}));

  // The menu's foot shows the code of the car as it now stands.
  const std::string blueCode = ConfigurationCode::Encode("car.gltf", {{PresetGroups::CAR_EXTERIOR_COLOR, "Blue"}});
  EXPECT_EQ(Find("Canvas/MenuPanel/ShareLine/Text")->GetComponent<Text>()->text, "Code " + blueCode);

  h.Step(15);  // frame 189: the original: every slot shows the model's own material again
  EXPECT_EQ(ActiveColour(), "Original");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  const std::string originalCode = ConfigurationCode::Encode("car.gltf", {{PresetGroups::CAR_EXTERIOR_COLOR, "Original"}});
  EXPECT_EQ(Find("Canvas/MenuPanel/ShareLine/Text")->GetComponent<Text>()->text, "Code " + originalCode);
  EXPECT_NE(originalCode, blueCode);

  h.Step(100);  // frame 289: back to level 0, then closed
  EXPECT_EQ(builder->CurrentLevel(), 0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(Find("Canvas/MainScreen")->activeSelf());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  EXPECT_TRUE(colourButton->activeInHierarchy());
}

TEST_F(ModelShowroomTest, TheQuickColourPanelOffersTheSwatchesAndATapApplies) {
  Open(WriteCar(dir, 1.0f, true), "Red");
  ASSERT_NE(PlacedCar(), nullptr);
  EXPECT_EQ(ActiveColour(), "Red");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"RedPaint", "BlackTrim", "Glass", "Rubber"}));

  SceneObject* colourButton = Find("Canvas/MainScreen/Configure/ColourOptionsButton");
  ASSERT_TRUE(colourButton && colourButton->activeInHierarchy());
  colourButton->GetComponent<Button>()->onClick.Invoke();
  h.Step(3);
  SceneObject* content = Find("Canvas/MainScreen/ColourOptions/Content");
  ASSERT_TRUE(content && content->activeInHierarchy());
  // The original's swatch first, then the variants'.
  std::vector<BasicCarPreset*> offered = AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  ASSERT_EQ(offered.size(), 3u);
  ASSERT_EQ(content->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(content->transform()->GetChild(i)->gameObject()->GetComponent<Image>()->sprite.Get(), offered[size_t(i)]->partSprite.Get())
        << i;
  SceneObject* blue = content->transform()->GetChild(2)->gameObject();
  blue->GetComponent<Button>()->onClick.Invoke();
  h.Step(2);
  EXPECT_EQ(ActiveColour(), "Blue");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BluePaint", "Trim", "Glass", "Rubber"}));
  // Red (started with) mapped the trim too; the original puts back every slot.
  SceneObject* original = content->transform()->GetChild(0)->gameObject();
  original->GetComponent<Button>()->onClick.Invoke();
  h.Step(2);
  EXPECT_EQ(ActiveColour(), "Original");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
}

// Started without a variant, the quick colour panel marks the original, the car's option.
TEST_F(ModelShowroomTest, TheQuickColourPanelMarksTheOriginalAtTheStart) {
  Open(WriteCar(dir, 1.0f, true));
  ASSERT_NE(PlacedCar(), nullptr);
  SceneObject* colourButton = Find("Canvas/MainScreen/Configure/ColourOptionsButton");
  ASSERT_TRUE(colourButton && colourButton->activeInHierarchy());
  colourButton->GetComponent<Button>()->onClick.Invoke();
  h.Step(3);
  SceneObject* content = Find("Canvas/MainScreen/ColourOptions/Content");
  ASSERT_TRUE(content && content->activeInHierarchy());
  ASSERT_EQ(content->transform()->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* item = content->transform()->GetChild(i)->gameObject()->GetComponent<ButtonGroupItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->active, i == 0) << i;
  }
  // Marking applied nothing.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
}

// --config on the model scene (as showroom sets it): applied once the car exists; what does not
// fit shows on screen.
TEST_F(ModelShowroomTest, AConfigurationCodeIsAppliedOnceTheCarExists) {
  Open(WriteCar(dir, 1.0f, true), "Red");
  auto* applier = h.scene().FindObjectOfType<ConfigurationCodeAtStart>(true);
  ASSERT_NE(applier, nullptr);
  applier->code = ConfigurationCode::Encode("car.gltf", {{PresetGroups::CAR_EXTERIOR_COLOR, "Blue"}});
  ASSERT_NE(PlacedCar(), nullptr);
  h.Step(2);
  ASSERT_TRUE(applier->Done());
  EXPECT_EQ(ActiveColour(), "Blue");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"BluePaint", "Trim", "Glass", "Rubber"}));
  EXPECT_FALSE(Find("Canvas/ConfigurationMessage")->activeSelf());
}

// The code of the car on its original, taken from the live car, brings a car started on a
// variant back to the model's own materials, and reads back as the same code.
TEST_F(ModelShowroomTest, TheCodeOfTheOriginalRoundTrips) {
  Open(WriteCar(dir, 1.0f, true));
  ASSERT_NE(PlacedCar(), nullptr);
  ASSERT_EQ(ActiveColour(), "Original");
  const std::string code = ConfigurationCode::Of("car.gltf", *AppController::instance);
  EXPECT_EQ(code, ConfigurationCode::Encode("car.gltf", {{PresetGroups::CAR_EXTERIOR_COLOR, "Original"}}));
  std::string error;
  auto content = ConfigurationCode::Parse(code, error);
  ASSERT_TRUE(content) << error;
  ASSERT_EQ(content->presets.size(), 1u);
  EXPECT_EQ(content->presets[0].hash, ConfigurationCode::PresetHash("Original"));

  AppController::instance->ActivatePreset(AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR)[1]);
  ASSERT_EQ(ActiveColour(), "Red");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"RedPaint", "BlackTrim", "Glass", "Rubber"}));
  ConfigurationCode::Result r = ConfigurationCode::Apply(code, "car.gltf", *AppController::instance);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.activated.size(), 1u);
  EXPECT_EQ(r.activated[0]->name, "Original");
  EXPECT_EQ(ActiveColour(), "Original");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  EXPECT_EQ(ConfigurationCode::Of("car.gltf", *AppController::instance), code);
}

TEST_F(ModelShowroomTest, AConfigurationCodeOfAnotherCarKeepsTheStartAndSaysSoOnScreen) {
  Open(WriteCar(dir, 1.0f, true), "Red");
  auto* applier = h.scene().FindObjectOfType<ConfigurationCodeAtStart>(true);
  ASSERT_NE(applier, nullptr);
  applier->code = ConfigurationCode::Encode("other.glb", {{PresetGroups::CAR_EXTERIOR_COLOR, "Blue"}});
  ASSERT_NE(PlacedCar(), nullptr);
  h.Step(2);
  ASSERT_TRUE(applier->Done());
  EXPECT_EQ(ActiveColour(), "Red");
  SceneObject* message = Find("Canvas/ConfigurationMessage");
  ASSERT_TRUE(message && message->activeSelf());
  EXPECT_NE(Find("Canvas/ConfigurationMessage/Text")->GetComponent<Text>()->text.find("is for another car, not car.gltf"),
            std::string::npos);
}

TEST_F(ModelShowroomTest, AModelWithoutVariantsOpensWithoutTheMenu) {
  Open(WriteCar(dir, 1.0f, false));
  ASSERT_NE(PlacedCar(), nullptr);
  EXPECT_EQ(Car()->GetComponent<CarObject>(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Paint", "Trim", "Glass", "Rubber"}));
  SceneObject* configure = Find("Canvas/MainScreen/Configure");
  ASSERT_NE(configure, nullptr);
  EXPECT_FALSE(configure->activeSelf());
  EXPECT_TRUE(h.log().Contains("The model has no material variants"));
  // A tap where the menu button would be opens nothing.
  h.Feed(InputEvent::PointerDown(0, {1220, 660}));
  h.Step(1);
  h.Feed(InputEvent::PointerUp(0, {1220, 660}));
  h.Step(20);
  EXPECT_FALSE(Find("Canvas/MenuPanel")->activeSelf());
}

// Any size of model stands centred on the floor and is framed whole by the orbit camera, the
// camera's clip planes and the studio following its size.
struct SizeCase {
  float scale;
  float shownRadius;  // of the bounds as shown
  float studioScale;
};

class ModelShowroomSizeTest : public ModelShowroomTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ModelShowroomSizeTest, TheModelStandsOnTheFloorFramedWhole) {
  const SizeCase c = GetParam();
  Open(WriteCar(dir, c.scale, true));
  ASSERT_NE(PlacedCar(), nullptr);
  h.Step(10);
  const Bounds b = WorldBounds();
  const float size = glm::length(b.size());
  EXPECT_NEAR(b.min.y, 0.0f, 1e-4f * size);
  EXPECT_NEAR(b.center().x, 0.0f, 1e-4f * size);
  EXPECT_NEAR(b.center().z, 0.0f, 1e-4f * size);
  EXPECT_NEAR(glm::length(b.extents()), c.shownRadius, 1e-3f * c.shownRadius);

  auto* orbit = h.scene().FindObjectOfType<CameraCtrl>();
  ASSERT_NE(orbit, nullptr);
  ASSERT_TRUE(orbit->target);
  EXPECT_EQ(orbit->target->gameObject()->name, "Pivot");
  EXPECT_NEAR(orbit->target->position().y, b.center().y, 1e-4f * size);
  Camera* cam = orbit->GetComponent<Camera>();
  // Every corner of the bounds is in view and between the clip planes, and the model fills a
  // good part of the view's height.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    glm::vec3 p = cam->WorldToScreenPoint(corner);
    EXPECT_GE(p.x, 0.0f) << i;
    EXPECT_LE(p.x, 1280.0f) << i;
    EXPECT_GE(p.y, 0.0f) << i;
    EXPECT_LE(p.y, 720.0f) << i;
    EXPECT_GT(p.z, cam->nearClipPlane) << i;
    EXPECT_LT(p.z, cam->farClipPlane) << i;
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  EXPECT_GT(high - low, 720.0f * 0.3f);
  EXPECT_NEAR(AppController::instance->environment->transform()->localScale().x, c.studioScale, 1e-3f * c.studioScale);
}

// The body is 4 long at scale 1 and the wheel reaches below it: the bounding radius is about 2.40
// times the scale. A tiny model is shown enlarged; the studio grows only for models larger than
// the car it was made around.
constexpr float RADIUS = 2.4011f;
INSTANTIATE_TEST_SUITE_P(Sizes, ModelShowroomSizeTest,
                         ::testing::Values(SizeCase{0.01f, ModelShowroom::MIN_SHOWN_RADIUS, 1.0f}, SizeCase{1.0f, RADIUS, 1.0f},
                                           SizeCase{100.0f, 100.0f * RADIUS, 100.0f * RADIUS / ModelShowroom::STUDIO_MODEL_RADIUS}));

}  // namespace
}  // namespace showroom
