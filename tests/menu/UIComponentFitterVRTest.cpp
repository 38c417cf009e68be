/*
 * Runs UIComponentFitterVR in a small scene to pin down how it fills a list with pooled entries,
 * places its panel, picks tooltip sprites and switches groups. The fixture wires up an inactive
 * panel with a content root and a tooltip image; tests that need the list activate the panel, step
 * the harness and then read the scene. Presets come from an in-memory provider that a test can
 * grow or shrink between activations. Two static pointers link the fixture to components it
 * doesn't construct itself: one hands the provider in, the other carries the ids of destroyed
 * entries out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/ButtonGroupItem.h"
#include "menu/UIComponentFitterVR.h"

namespace showroom::test {
namespace {

// Every preset of one group, all of them active-able; `available` limits the region's offer.
class OneGroupProvider : public ICarInfoProvider {
 public:
  std::vector<std::shared_ptr<BasicCarPreset>> presets;
  // The group id is ignored, so the same list answers for whichever group is asked; an empty list
  // gives null.
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& g) const override {
    return presets.empty() ? nullptr : presets[0].get();
  }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& g) const override {
    std::vector<BasicCarPreset*> out;
    for (auto& p : presets) out.push_back(p.get());
    return out;
  }
  std::string GetRegion() const override { return "EU"; }
  // The first preset alone counts as active, in step with the current item above. The empty check
  // comes first so that presets[0] is not read from an empty vector.
  bool IsPresetActive(const BasicCarPreset* b) const override { return !presets.empty() && b == presets[0].get(); }
  void ActivatePreset(BasicCarPreset*) override {}
};

// Notes the order in which entries are destroyed.
class DestroyRecorder : public Component {
 public:
  // Static because the recorders sit on copies made from the template, which the test doesn't
  // create itself. While it is null nothing is recorded.
  static inline std::vector<uint64_t>* log = nullptr;
  void OnDestroy() override {
    // The id is stored rather than a pointer, since the object is gone by the time the test
    // compares.
    if (log) log->push_back(gameObject()->InstanceId());
  }
};

class TestFitterVR : public UIComponentFitterVR {
 public:
  static inline ICarInfoProvider* provider = nullptr;

 protected:
  // Replaces the base class's hook without calling it, so the fitter gets whatever the static
  // holds at that moment. The static therefore has to be set before the component is added.
  void OnCreated() override { carInfoProvider = provider; }
};

class UIComponentFitterVRTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    auto& reg = TypeRegistry::Get();
    // The registry outlives a single test, so a type is registered only when an earlier SetUp in
    // the same process hasn't done so.
    if (!reg.Find<DestroyRecorder>()) reg.Register<DestroyRecorder>("TestDestroyRecorder").Base<Component>();
    if (!reg.Find<TestFitterVR>()) reg.Register<TestFitterVR>("TestFitterVR").Base<UIComponentFitterVR>();
    DestroyRecorder::log = &destroyed;
    TestFitterVR::provider = &car;
    Scene::SetActive(&h.scene());
    h.scene().CreateObject("Pool")->AddComponent<ObjectPooler>();
    auto root = std::make_unique<SceneObject>("Swatch");
    root->AddComponent<RectTransform>();
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    root->AddComponent<ButtonGroupItem>();
    // As part of the template, the recorder ends up on the copies too, which is how their
    // destruction reaches the log.
    root->AddComponent<DestroyRecorder>();
    entryTemplate = std::make_shared<Template>(std::move(root));

    panel = h.scene().CreateObject("Panel");
    panel->AddComponent<RectTransform>();
    // Activation is what leads to a build, so the panel stays inactive until the fields below are
    // set.
    panel->SetActive(false);
    // Content becomes child 0 and Tip child 1. The click test needs the next child to land at
    // index 2, so another child added here would shift it.
    SceneObject* contentObj = h.scene().CreateObject("Content", panel->transform());
    content = contentObj->AddComponent<RectTransform>();
    panel->AddComponent<ScrollRect>()->content = content;
    SceneObject* tip = h.scene().CreateObject("Tip", panel->transform());
    tip->AddComponent<RectTransform>();
    tipImage = tip->AddComponent<Image>();
    fitter = panel->AddComponent<TestFitterVR>();
    fitter->componentsRoot = contentObj->transform();
    // The fitter gets a bare pointer; the fixture's shared pointer keeps the template alive for
    // the whole test.
    fitter->componentPrefab = entryTemplate.get();
    fitter->toolTipImage = tipImage;
    tipSprite = std::make_shared<Sprite>();
    tipSprite->texture = Texture::White();
    tipSprite->rect = {0.f, 0.f, 64.f, 32.f};
    fitter->sprites = {{"CAR_WHEELS", nullptr}, {"CAR_EXTERIOR_COLOR", tipSprite.get()}};
    fitter->SetGroupId("CAR_EXTERIOR_COLOR");
  }
  void TearDown() override {
    // Members are destroyed after TearDown in reverse order of declaration, so `destroyed` and
    // `car` go before the harness and its scene. Without these resets an entry dying with the
    // scene would write into a dead vector.
    DestroyRecorder::log = nullptr;
    TestFitterVR::provider = nullptr;
    Scene::SetActive(nullptr);
  }
  void AddPresets(int n) {
    // Part ids restart at p0 on each call, so a second call repeats ids already in the list. The
    // tests compare child counts and instance ids, not part ids.
    for (int i = 0; i < n; ++i) {
      auto p = std::make_shared<BasicCarPreset>();
      p->partId = "p" + std::to_string(i);
      p->groupId = "CAR_EXTERIOR_COLOR";
      car.presets.push_back(p);
    }
  }

  TestHarness h;
  OneGroupProvider car;
  std::vector<uint64_t> destroyed;
  std::shared_ptr<Template> entryTemplate;
  std::shared_ptr<Sprite> tipSprite;
  SceneObject* panel = nullptr;
  RectTransform* content = nullptr;
  Image* tipImage = nullptr;
  TestFitterVR* fitter = nullptr;
};

TEST_F(UIComponentFitterVRTest, AfterARebuildUnusedEntriesAreForgottenByThePoolThenDestroyedLastFirst) {
  AddPresets(4);
  panel->SetActive(true);
  h.Step();
  ASSERT_EQ(content->childCount(), 4);
  std::vector<uint64_t> before;
  for (int i = 0; i < 4; ++i) before.push_back(content->GetChild(i)->gameObject()->InstanceId());

  car.presets.resize(2);
  // Switching the panel off and on makes the fitter read the shortened preset list.
  panel->SetActive(false);
  panel->SetActive(true);
  h.Step();
  // The first two copies were reused and moved to the end, so the unused ones were the last
  // two before them, destroyed from the last child to the first.
  EXPECT_EQ(destroyed, (std::vector<uint64_t>{before[3], before[2]}));
  ASSERT_EQ(content->childCount(), 2);
  EXPECT_EQ(content->GetChild(0)->gameObject()->InstanceId(), before[0]);
  // One template gives one list in the pool. It has to shrink from four copies to two along with
  // the content, or it would still hold destroyed entries.
  ASSERT_EQ(ObjectPooler::instance->pooledObjectsList.size(), 1u);
  const auto& list = ObjectPooler::instance->pooledObjectsList[0];
  ASSERT_EQ(list.size(), 2u);
  for (const auto& copy : list) EXPECT_TRUE(copy && copy->activeInHierarchy());

  // Grown again, the pool makes new copies rather than handing out destroyed ones.
  AddPresets(1);
  panel->SetActive(false);
  panel->SetActive(true);
  h.Step();
  // Two entries kept from before plus one new copy.
  EXPECT_EQ(content->childCount(), 3);
}

TEST_F(UIComponentFitterVRTest, AfterARebuildThePanelMovesAndShowsTheGroupTooltip) {
  AddPresets(1);
  SceneObject* anchor = h.scene().CreateObject("Anchor");
  anchor->transform()->SetPosition({1.f, 2.f, 3.f});
  // The target is given while the panel is still inactive; the result is read after activation and
  // a step.
  fitter->SetPosition(anchor->transform());
  panel->SetActive(true);
  h.Step();
  EXPECT_EQ(panel->transform()->position(), glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(tipImage->sprite.Get(), tipSprite.get());
  // The tooltip takes the size of the sprite's rect, 64 by 32.
  EXPECT_EQ(tipImage->rectTransform()->sizeDelta(), glm::vec2(64.f, 32.f));
}

TEST_F(UIComponentFitterVRTest, SpritesByExactGroupIdElseAnEmptyPicture) {
  EXPECT_EQ(fitter->GetSpriteByName("CAR_EXTERIOR_COLOR").Get(), tipSprite.get());
  // The first name differs from a listed id only in case, and the second is not listed. The lookup
  // still returns a real sprite, of zero size, so its callers don't get null for an unknown group.
  for (const char* name : {"car_exterior_color", "PANEL_COLOR", ""}) {
    SCOPED_TRACE(name);
    Ref<Sprite> s = fitter->GetSpriteByName(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->NativeSize(), glm::vec2(0.f));
    EXPECT_EQ(s->pivot, glm::vec2(0.f));
    EXPECT_EQ(s->texture.Get(), Texture::White());
  }
}

TEST_F(UIComponentFitterVRTest, SetPositionWithoutATargetGoesAheadOfAndBelowTheCamera) {
  SceneObject* camObj = h.scene().CreateObject("Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>();
  camObj->transform()->SetPosition({0.f, 1.f, 0.f});
  // A quarter turn about y takes forward from +z to +x. From (0, 1, 0) the panel should then go to
  // (0 + 0.5, 1 - 0.15, 0) = (0.5, 0.85, 0).
  camObj->transform()->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
  panel->SetActive(true);
  fitter->SetPosition();
  // Facing +x: half a unit along x, 0.15 down.
  const glm::vec3 p = fitter->DesiredPosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.85f, 1e-5f);
  EXPECT_NEAR(p.z, 0.f, 1e-5f);
}

TEST_F(UIComponentFitterVRTest, SetGroupIdFirstClicksTheButtonOnTheThirdChild) {
  SceneObject* close = h.scene().CreateObject("Close", panel->transform());
  close->AddComponent<RectTransform>();
  std::vector<std::string> seen;
  // Notes the group id at the moment of the click. One entry holding the old id shows that the
  // click comes once and before the id changes. The panel is inactive throughout, so the click
  // doesn't depend on it being shown.
  close->AddComponent<Button>()->onClick.AddListener(Action<>([&] { seen.push_back(fitter->GroupId()); }));
  ASSERT_EQ(panel->transform()->GetChild(2), close->transform());
  fitter->SetGroupId("CAR_WHEELS");
  EXPECT_EQ(seen, std::vector<std::string>{"CAR_EXTERIOR_COLOR"});
  EXPECT_EQ(fitter->GroupId(), "CAR_WHEELS");
}

TEST(UIComponentFitterVRRegistration, FieldsInOrder) {
  RegisterSystemTypes();
  const TypeDesc* d = TypeRegistry::Get().Find(std::string("UIComponentFitterVR"));
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  for (const FieldDesc* f : d->AllFields()) names.push_back(f->name);
  // The whole list is compared, so a field that is added, renamed or moved in the registration
  // fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"componentsRoot", "componentPrefab", "dependencyNotes", "toolTipImage", "sprites"}));
  for (const char* m : {"SetGroupId", "SetPosition"}) EXPECT_NE(d->FindMethod(m), nullptr) << m;
}

}  // namespace
}  // namespace showroom::test
