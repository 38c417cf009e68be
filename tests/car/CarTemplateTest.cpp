/*
 * Checks the shipped test car as a whole: that its template, model, presets and light maps load
 * and agree with one another. SetUp registers the component types and asset loaders, loads the
 * template and places a copy of it in the active scene. The tests then activate presets, move the
 * door and send rays and a tap at the car, reading the results from its renderers and objects. The
 * last one walks through the configuration data itself, so that an inconsistent entry is reported
 * by its path or group.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "car/Door.h"
#include "car/LightmapController.h"
#include "car/RegisterCarAnimationTypes.h"
#include "car/RegisterCarAudioTypes.h"
#include "car/RegisterMovingPartTypes.h"
#include "car/RegisterTouchPickingTypes.h"
#include "config/CarCustomPanelPreset.h"
#include "config/CarObject.h"
#include "config/IPartMaterialsProviter.h"
#include "config/PresetGroups.h"
#include "config/RegisterConfigTypes.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/input/InputEvent.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"

namespace showroom {
namespace {

// The shipped test car package: template, model, presets and light maps together.
class CarTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types and loaders have to be registered before the template is loaded, because its
    // components are created by type name and its assets are read through the loaders.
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
    tmpl = store.Load<Template>("cars/testcar/testcar.template.json", error);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use car
    // and config without checking them again.
    ASSERT_TRUE(tmpl) << error;
    car = h.scene().Instantiate(*tmpl->Root());
    ASSERT_NE(car, nullptr);
    config = car->GetComponent<CarObject>();
    ASSERT_NE(config, nullptr);
  }
  MeshRenderer* Renderer(const char* path) {
    Transform* t = car->transform()->Find(path);
    // A missing node and a node without a renderer both give null.
    return t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  }
  // The preset material a renderer's slot 0 was copied from, told by colour.
  bool Shows(const char* path, const Material* source) {
    MeshRenderer* r = Renderer(path);
    // A missing renderer, an empty slot list or a null source all answer false, so a broken path
    // or preset fails the expectation instead of crashing. The match is by colour alone, so it
    // tells apart only presets whose colours differ.
    return r && !r->sharedMaterials().empty() && source &&
           r->sharedMaterials()[0]->GetColor("_Color") == source->GetColor("_Color");
  }
  const Material* FirstMaterial(BasicCarPreset* p) {
    // Not every preset supplies materials, so the interface is looked for at run time. A preset
    // without it, or with no list or an empty one, gives null, which Shows treats as not shown.
    auto* provider = dynamic_cast<IPartMaterialsProviter*>(p);
    auto m = provider ? provider->PartsMaterials() : std::nullopt;
    return m && !m->empty() ? (*m)[0].Get() : nullptr;
  }
  TestHarness h;
  AssetStore store;
  std::shared_ptr<Template> tmpl;
  SceneObject* car = nullptr;
  CarObject* config = nullptr;
};

TEST_F(CarTemplateTest, DefaultsAreRedSportWheelsAndTheRedPanel) {
  auto colours = config->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  ASSERT_EQ(colours.size(), 4u);
  // The test counts on the order of the package: the first exterior colour listed is the default
  // one, and later tests pick presets by index too.
  EXPECT_TRUE(config->IsPresetActive(colours[0]));
  EXPECT_TRUE(Shows("Body", FirstMaterial(colours[0])));
  EXPECT_TRUE(Shows("Door_FL", FirstMaterial(colours[0])));
  // The colour preset replaces slot 0 only. Slot 1 must keep the model's chrome, so recolouring
  // may not shorten the list or overwrite all of it.
  EXPECT_EQ(Renderer("Body")->sharedMaterials().size(), 2u) << "paint and chrome from the model";
  EXPECT_EQ(Renderer("Body")->sharedMaterials()[1]->name, "Chrome");
  BasicCarPreset* panel = config->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shows("Dashboard", FirstMaterial(panel)));
  EXPECT_TRUE(car->transform()->Find("Wheels_Sport")->gameObject()->activeSelf());
  EXPECT_FALSE(car->transform()->Find("Wheels_Classic")->gameObject()->activeSelf());
  EXPECT_NE(car->transform()->Find("Wheels_Classic/Wheel_Classic_RR"), nullptr);
  EXPECT_NE(car->transform()->Find("Windows"), nullptr) << "nodes the template leaves out come from the model";
}

TEST_F(CarTemplateTest, DoorBlendsTheBakedLightOfItsRenderers) {
  auto* door = car->transform()->Find("Door_FL")->gameObject()->GetComponent<Door>();
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(door->lmController);
  Material* doorPaint = Renderer("Door_FL")->sharedMaterials()[0].Get();
  ASSERT_TRUE(doorPaint->GetTexture("_LMOpen"));
  EXPECT_EQ(doorPaint->GetTexture("_LMOpen")->name, "lm_open");
  EXPECT_EQ(doorPaint->GetTexture("_LMClose")->name, "lm_closed");
  // A weight of 1 shows the closed light map and 0 the open one, so opening the door runs the
  // value downwards.
  EXPECT_FLOAT_EQ(doorPaint->GetFloat("_LMLerp"), 1.f);
  door->DoorsEvent();
  h.Step(15);  // half of one second at 30 frames per second
  // After 15 of 30 frames the weight should be 0.5. The tolerance of 0.04 allows for one frame
  // more or less, which is about 0.033.
  EXPECT_NEAR(Renderer("Interior")->sharedMaterials()[0]->GetFloat("_LMLerp"), 0.5f, 0.04f);
  // This makes 35 frames in all, more than the second the blend takes, so the weight must have
  // stopped at 0 and not run on below it.
  h.Step(20);
  EXPECT_FLOAT_EQ(Renderer("Dashboard")->sharedMaterials()[0]->GetFloat("_LMLerp"), 0.f);

  // Recolour with the door open: the new paint gets the textures and the open weight.
  auto colours = config->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  config->ActivatePreset(colours[2]);
  // The material is fetched again because activating a preset puts a new copy in the slot;
  // doorPaint still refers to the old one.
  Material* fresh = Renderer("Door_FL")->sharedMaterials()[0].Get();
  EXPECT_TRUE(Shows("Door_FL", FirstMaterial(colours[2])));
  EXPECT_FLOAT_EQ(fresh->GetFloat("_LMLerp"), 0.f);
  EXPECT_EQ(fresh->GetTexture("_LMOpen")->name, "lm_open");
}

TEST_F(CarTemplateTest, APressAnywhereOnTheCarMeetsItsCarMovementBoxAndATapOpensTheDoor) {
  h.Step();  // colliders are synced before the first query of a frame
  auto* box = car->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The rays start in front, behind and at the side and all aim at a point 0.7 above the car's
  // origin, so the box has to cover the car from each of these directions.
  for (glm::vec3 from : {glm::vec3(0, 0.7f, -10), glm::vec3(0, 1.3f, 10), glm::vec3(8, 0.3f, 1.5f)}) {
    auto hit = Physics::Raycast(Ray{from, glm::normalize(glm::vec3(0, 0.7f, 0) - from)}, Physics::INFINITE_DISTANCE,
                                Layers::GetMask({"CarMovement"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), box);
  }
  // The door (on the car's left, -x here) is Clickable, hit on its own mesh.
  SceneObject* doorObject = car->transform()->Find("Door_FL")->gameObject();
  auto* doorCollider = doorObject->GetComponent<MeshCollider>();
  ASSERT_NE(doorCollider, nullptr);
  const Ray atDoor{{-10, 0.8f, 0.3f}, {1, 0, 0}};
  auto hit = Physics::Raycast(atDoor, Physics::INFINITE_DISTANCE, Layers::GetMask({"Clickable"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), doorCollider);
  // The ray travels along +x from x = -10, so the first surface it meets is the outer side of the
  // door, near x = -0.9.
  EXPECT_NEAR(hit->point.x, -0.9f, 0.05f);

  // The size is set before the point is projected, since the pixel depends on it and the tap has
  // to use the same one.
  Screen::SetSize(1280, 720);
  SceneObject* camObject = h.scene().CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  auto* cam = camObject->AddComponent<Camera>();
  // A turn of 90 degrees about y makes the camera look along +x, on the same line as the ray
  // above. The hit point therefore projects to about the middle of the screen, near (640, 360).
  camObject->transform()->SetPositionAndRotation({-6, 0.8f, 0.3f}, math::Euler(0, 90, 0));
  const glm::vec3 pixel = cam->WorldToScreenPoint(hit->point);
  // A positive depth means that the point lies in front of the camera; a point behind it would
  // give a pixel that means nothing.
  ASSERT_GT(pixel.z, 0.f);
  auto* door = doorObject->GetComponent<Door>();
  ASSERT_FALSE(door->Opened());
  // The touch is queued first and handled in the step that follows, which is also where the door's
  // event runs.
  h.Feed(InputEvent::PointerDown(0, glm::vec2(pixel)));
  h.Step();
  EXPECT_TRUE(door->Opened()) << "the door's collider event runs DoorsEvent";
}

TEST_F(CarTemplateTest, WheelPresetSwitchesTheSets) {
  auto wheels = config->GetCarPartsPreset(PresetGroups::WHEELS);
  ASSERT_EQ(wheels.size(), 2u);
  config->ActivatePreset(wheels[1]);
  // Both sets are checked, because activating one wheel preset has to hide the other set as well
  // as show its own.
  EXPECT_FALSE(car->transform()->Find("Wheels_Sport")->gameObject()->activeSelf());
  EXPECT_TRUE(car->transform()->Find("Wheels_Classic")->gameObject()->activeSelf());
}

TEST_F(CarTemplateTest, PackageDataFitsTheConfigurationRules) {
  const std::vector<std::string> groups = {
      PresetGroups::CAR_EXTERIOR_COLOR, PresetGroups::WHEELS,         PresetGroups::CAR_INTERIOR,
      PresetGroups::PANEL_COLOR,        PresetGroups::SAFETY_BELT_COLOR, PresetGroups::SPEED_COLOR,
      PresetGroups::STITCHES_COLOR,     PresetGroups::CAR_ROOF_COLOR};
  std::vector<std::string> partIds;
  // The count has to be complete before the groups are checked further down, where each custom
  // panel preset must hold one list for each exterior colour.
  size_t exteriorColours = 0;
  for (auto& p : config->configurationPresets) {
    ASSERT_TRUE(p) << "every listed preset loads";
    SCOPED_TRACE(p->path);
    EXPECT_NE(std::find(groups.begin(), groups.end(), p->groupId), groups.end()) << "a group the menu shows";
    partIds.push_back(p->partId);
    if (p->groupId == PresetGroups::CAR_EXTERIOR_COLOR) ++exteriorColours;
    // A blank or empty piece would hide the option silently: pieces are compared untrimmed.
    if (p->availableRegions != "*")
      for (auto& piece : SplitPresetList(p->availableRegions)) {
        EXPECT_FALSE(piece.empty()) << p->availableRegions;
        // A piece such as ' EU' would not equal the region 'EU', and the option would simply be
        // missing there.
        EXPECT_EQ(piece.find(' '), std::string::npos) << p->availableRegions;
      }
  }
  // This needs a second pass, because a preset may depend on one that is listed after it, and only
  // now are all part ids known.
  for (auto& p : config->configurationPresets) {
    if (p->partDependencies.empty()) continue;
    for (auto& dep : SplitPresetList(p->partDependencies)) {
      EXPECT_NE(std::find(partIds.begin(), partIds.end(), dep), partIds.end()) << p->path << " depends on " << dep;
    }
  }

  // Every group the car offers has an option in each region the package names, and before a
  // region is chosen.
  for (const char* region : {"", "World", "EU", "US"})
    for (auto& category : config->configurationGroups) {
      bool offered = false;
      // One available preset is enough for the group. A group with none in some region would leave
      // the user with an empty choice.
      for (auto* p : config->GetCarPartsPreset(category.groupId)) offered |= p->IsPartAvailableInRegion(region);
      EXPECT_TRUE(offered) << category.groupId << " in '" << region << "'";
    }

  for (auto& category : config->configurationGroups) {
    SCOPED_TRACE(category.groupId);
    for (auto* p : config->GetCarPartsPreset(category.groupId)) {
      // The checks for materials and for switched objects are separate, so a group that uses both
      // has to satisfy both.
      if (!category.materialGroupParts.empty()) {
        // This kind of preset is tested first because its materials depend on the exterior colour.
        // With four colours it needs four lists, each with one material for each part group of the
        // category.
        if (auto* panel = dynamic_cast<CarCustomPanelPreset*>(p)) {
          ASSERT_EQ(panel->partsMaterialsArray.size(), exteriorColours) << "one list per exterior colour";
          for (auto& list : panel->partsMaterialsArray) EXPECT_EQ(list.mList.size(), category.materialGroupParts.size());
        } else {
          auto* provider = dynamic_cast<IPartMaterialsProviter*>(p);
          ASSERT_NE(provider, nullptr) << p->path << " must provide materials";
          // Materials and part groups are paired one to one, so a list that is too short or too
          // long would leave a part without a material or a material without a part.
          EXPECT_EQ(provider->PartsMaterials()->size(), category.materialGroupParts.size()) << p->path;
        }
      }
      if (!category.switchableItems.empty()) {
        bool matched = false;
        // A preset and its item are linked only by equal part ids, so a misspelt id would load
        // without complaint and switch nothing on.
        for (auto& item : category.switchableItems) matched |= item.partId == p->partId;
        EXPECT_TRUE(matched) << p->path << " switches no item on";
      }
    }
    for (auto& item : category.switchableItems)
      for (auto& obj : item.itemGameObjects) EXPECT_TRUE(obj) << item.partId;
    // Recoloured renderers take the baked light again, so each is lit by a controller.
    for (auto& group : category.materialGroupParts)
      for (auto& r : group.parts) {
        // The reference is checked before its name is used in the message below.
        ASSERT_TRUE(r);
        // The renderer may belong to any group of any controller, so all of them are searched, and
        // one place that lists it is enough.
        bool lit = false;
        for (auto& lm : config->lmControllers)
          for (auto& g : lm->lightmaps)
            for (auto& o : g.lightmappedObjects) lit |= o.Get() == r.Get();
        EXPECT_TRUE(lit) << r->gameObject()->name;
      }
  }

  // Defaults are offered by the car, and an exterior colour comes before the panel that follows it.
  bool colourSeen = false;
  for (auto& d : config->defaultConfigurationPresets) {
    ASSERT_TRUE(d);
    // A default has to be one of the presets the car lists. A preset that is only referred to here
    // would be active at the start but absent from the choices.
    EXPECT_NE(std::find(config->configurationPresets.begin(), config->configurationPresets.end(), d),
              config->configurationPresets.end()) << d->path;
    // The flag follows the order of the list, so a panel default placed before the first exterior
    // colour fails the check below.
    if (d->groupId == PresetGroups::CAR_EXTERIOR_COLOR) colourSeen = true;
    if (d->groupId == PresetGroups::PANEL_COLOR) {
      EXPECT_TRUE(colourSeen);
    }
  }
  // The log also covers loading and instantiation in SetUp, so a problem that was merely reported
  // there, and that no check above looks at, still fails the test.
  EXPECT_TRUE(h.log().Lines(LogLevel::Error).empty());
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace showroom
