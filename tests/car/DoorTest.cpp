/*
 * Checks a Door's timed blend between closed and open and how a LightmapController turns it into
 * the _LMLerp weight of its renderers' materials. DoorsEvent flips the state, each frame then
 * moves currentBlend towards its end, and the controller writes the weight, which is 1 for closed
 * and 0 for open. The fixture links door and controller both ways and leaves their object
 * inactive, so a test can still change fields before activating it. Later tests cover bad
 * settings, overlapping groups, texture assignment and renderers whose materials are replaced.
 */
#include <gtest/gtest.h>

#include "car/Door.h"
#include "car/LightmapController.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Material.h"

#include <cmath>

namespace showroom {
namespace {

// Frames of 0.1 s so the timings read in round numbers.
class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::SetActive(&h.scene());
    obj = h.scene().CreateObject("Door");
    // Inactive until a test activates it, so the references and fields set below are in place when
    // the components are created.
    obj->SetActive(false);
    door = obj->AddComponent<Door>();
    lm = obj->AddComponent<LightmapController>();
    material = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "paint");
    renderer = h.scene().CreateObject("R")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so the tests can check that each slot is blended.
    renderer->SetSharedMaterials({material.get(), material.get()});
    LightmappedObjects group;
    group.lightmappedObjects = {renderer};
    lm->lightmaps = {group};
    door->lmController = lm;
    lm->door = door;
  }
  // The weight is 1 - blend^lerpPower. At blend 0.5 it is 0.5 with power 1 and 0.75 with power 2.
  float Lerp(size_t slot = 0) { return renderer->sharedMaterials()[slot]->GetFloat("_LMLerp"); }
  TestHarness h{0.1f};
  SceneObject* obj = nullptr;
  Door* door = nullptr;
  LightmapController* lm = nullptr;
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Material> material;
};

TEST_F(DoorTest, FullOpeningTakesOpenTime) {
  obj->SetActive(true);
  // A timer equal to openTime means that no blend is under way.
  EXPECT_FLOAT_EQ(door->openTimer, 1.f);
  door->DoorsEvent();
  EXPECT_TRUE(door->Opened()) << "the state flips at the toggle, not at the end";
  h.Step(5);
  EXPECT_NEAR(door->currentBlend, 0.5f, 1e-5f);
  EXPECT_NEAR(Lerp(0), 0.5f, 1e-5f);
  EXPECT_NEAR(Lerp(1), 0.5f, 1e-5f);
  h.Step(5);
  EXPECT_FLOAT_EQ(door->currentBlend, 1.f);
  EXPECT_FLOAT_EQ(Lerp(), 0.f);
  EXPECT_FALSE(door->blending);
}

TEST_F(DoorTest, ToggleMidBlendContinuesFromTheCurrentWeightForEveryDuration) {
  struct Case {
    float openTime;
    // The blend on the way back is 1 - timer / openTime. A toggle at 0.3 with openTime 2 sets the
    // timer to 1.4; one frame makes it 1.5, which gives 0.25.
    float timerAtToggle;  // the travelled share of the blend, in the door's own seconds
    float nextBlend;      // blend right after the first frame of the way back
    int framesToClosed;   // further frames until closed
  };
  // Toggled at 0.3 on the way open: the way back starts at 0.3 whatever the duration, and takes
  // 0.3 x openTime.
  for (Case c : {Case{1.f, 0.7f, 0.2f, 3}, Case{2.f, 1.4f, 0.25f, 6}}) {
    SCOPED_TRACE(c.openTime);
    door->openTime = c.openTime;
    obj->SetActive(true);
    door->DoorsEvent();
    // Adding 0.5 rounds to the nearest frame, since 0.3 / 0.1 in floats may fall just below 3 and
    // be cut to 2. The counts are 3 and 6.
    h.Step(int(0.3f * c.openTime / 0.1f + 0.5f));
    ASSERT_NEAR(door->currentBlend, 0.3f, 1e-5f);
    door->DoorsEvent();
    EXPECT_NEAR(door->openTimer, c.timerAtToggle, 1e-4f);
    EXPECT_FALSE(door->Opened());
    h.Step(1);
    EXPECT_NEAR(door->currentBlend, c.nextBlend, 1e-4f);
    // The count includes the first frame back, already stepped, and the last one, stepped below: 1
    // + (3 - 2) + 1 = 3 for the one-second door. The door must still be blending just before that
    // last frame.
    h.Step(c.framesToClosed - 2);
    EXPECT_TRUE(door->blending);
    EXPECT_GT(door->currentBlend, 0.f);
    h.Step(1);
    EXPECT_FLOAT_EQ(door->currentBlend, 0.f);
    EXPECT_FALSE(door->blending);
    obj->SetActive(false);
  }
}

TEST_F(DoorTest, EnablingMidOpeningClosesFromTheCurrentWeight) {
  door->openTime = 2.f;
  obj->SetActive(true);
  door->DoorsEvent();
  // Six frames are 0.6 s of a two-second opening, so the blend is 0.3. Activating the object again
  // turns the door back from there, without a jump to fully open.
  h.Step(6);
  ASSERT_NEAR(door->currentBlend, 0.3f, 1e-5f);
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_FALSE(door->Opened());
  h.Step(1);
  EXPECT_NEAR(door->currentBlend, 0.25f, 1e-4f);
  EXPECT_NEAR(Lerp(), 0.75f, 1e-4f);
}

TEST_F(DoorTest, LerpPowerShapesTheWeight) {
  lm->lightmaps[0].lerpPower = 2;
  lm->BlendLightmaps(0.5f);
  EXPECT_FLOAT_EQ(Lerp(), 0.75f);
  lm->BlendLightmaps(1.f);
  EXPECT_FLOAT_EQ(Lerp(), 0.f);
}

TEST_F(DoorTest, ExponentBelowOneIsAnErrorAndBlendsAsOne) {
  // Used as they are, these powers would break the weight: 0^0 is 1, so a closed door would get
  // the open weight 0, and 0.25^-2 is 16, which gives -15.
  for (int power : {0, -2}) {
    SCOPED_TRACE(power);
    h.log().Clear();
    auto* o = h.scene().CreateObject("Bad");
    o->SetActive(false);
    auto* bad = o->AddComponent<LightmapController>();
    // The copied group lists the fixture's renderer, so Lerp() reads what this second controller
    // writes.
    bad->lightmaps = lm->lightmaps;
    bad->lightmaps[0].lerpPower = power;
    o->SetActive(true);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "lightmaps/0/lerpPower"));
    bad->BlendLightmaps(0.25f);
    EXPECT_FLOAT_EQ(Lerp(), 0.75f);
    bad->BlendLightmaps(0.f);
    EXPECT_FLOAT_EQ(Lerp(), 1.f) << "closed shows the closed light";
  }
}

TEST_F(DoorTest, DurationThatIsNotPositiveIsWarnedAndSwitchesAtOnce) {
  // NaN is listed separately because it compares false with everything, so a plain "<= 0" check
  // would let it through.
  for (float t : {0.f, -1.f, std::nanf("")}) {
    SCOPED_TRACE(t);
    h.log().Clear();
    auto* o = h.scene().CreateObject("Instant");
    o->SetActive(false);
    auto* d = o->AddComponent<Door>();
    d->openTime = t;
    o->SetActive(true);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "openTime"));
    d->DoorsEvent();
    h.Step(1);
    EXPECT_FLOAT_EQ(d->currentBlend, 1.f);
    EXPECT_FALSE(d->blending);
  }
  // Cleared so that the warnings from the loop do not count against the default door.
  h.log().Clear();
  obj->SetActive(true);
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty()) << "the default duration is fine";
}

TEST_F(DoorTest, RendererInTwoGroupsIsBlendedOncePerGroup) {
  // The second group lists the same renderer with another curve: its weight is the one left.
  LightmappedObjects square = lm->lightmaps[0];
  square.lerpPower = 2;
  lm->lightmaps.push_back(square);
  lm->BlendLightmaps(0.5f);
  EXPECT_FLOAT_EQ(Lerp(), 0.75f);
  // With the order swapped the linear group is written last, so the weight is 0.5 instead of 0.75.
  std::swap(lm->lightmaps[0], lm->lightmaps[1]);
  lm->BlendLightmaps(0.5f);
  EXPECT_FLOAT_EQ(Lerp(), 0.5f);
}

TEST_F(DoorTest, EnablingWhileOpenStartsClosing) {
  obj->SetActive(true);
  door->DoorsEvent();
  h.Step(10);
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_FALSE(door->Opened());
  EXPECT_TRUE(door->blending);
  h.Step(10);
  EXPECT_FLOAT_EQ(door->currentBlend, 0.f);
  EXPECT_FLOAT_EQ(Lerp(), 1.f);
}

TEST_F(DoorTest, DoorWithoutControllerKeepsItsStateOnly) {
  door->lmController = nullptr;
  obj->SetActive(true);
  door->DoorsEvent();
  h.Step(10);
  EXPECT_FLOAT_EQ(door->currentBlend, 1.f);
  EXPECT_FLOAT_EQ(Lerp(), 1.f) << "untouched default";
}

TEST_F(DoorTest, CreationAssignsTexturesAndWarnsAboutMissingRenderers) {
  auto open = std::make_shared<Texture>();
  auto closed = std::make_shared<Texture>();
  auto rm = std::make_shared<Texture>();
  lm->lightmaps[0].lightmapOpen = open.get();
  lm->lightmaps[0].lightmapClosed = closed.get();
  lm->lightmaps[0].rmClosed = rm.get();
  // The empty reference goes in front of the real renderer, so the texture checks below also show
  // that the loop carries on after the warning.
  lm->lightmaps[0].lightmappedObjects.insert(lm->lightmaps[0].lightmappedObjects.begin(), Ref<MeshRenderer>());
  obj->SetActive(true);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Lightmapped object is null!"));
  // After creation the renderer holds its own copy of the material; the textures are set there and
  // not on the shared asset.
  Material* m = renderer->sharedMaterials()[0].Get();
  EXPECT_EQ(m->GetTexture("_LMOpen").Get(), open.get());
  EXPECT_EQ(m->GetTexture("_LMClose").Get(), closed.get());
  EXPECT_EQ(m->GetTexture("_RMClosed").Get(), rm.get());
  EXPECT_FALSE(m->GetTexture("_RMOpen")) << "unset second maps are left alone";
  EXPECT_EQ(material->GetTexture("_LMOpen").Get(), nullptr) << "the shared asset is untouched";
}

TEST_F(DoorTest, AddLightmapUsesTheFirstGroupListingTheRenderer) {
  auto first = std::make_shared<Texture>();
  auto second = std::make_shared<Texture>();
  LightmappedObjects other = lm->lightmaps[0];
  lm->lightmaps[0].lightmapOpen = first.get();
  other.lightmapOpen = second.get();
  lm->lightmaps.push_back(other);
  obj->SetActive(true);
  // Putting the shared asset back drops the copy made at creation, as when a renderer is given a
  // new material. AddLightmap must then set textures and weight afresh.
  renderer->SetSharedMaterials({material.get()});
  lm->AddLightmap(renderer);
  EXPECT_EQ(renderer->sharedMaterials()[0]->GetTexture("_LMOpen").Get(), first.get());
  EXPECT_FLOAT_EQ(Lerp(), 1.f);

  // A controller without a door gives fresh materials the closed weight, as a car starts.
  door->DoorsEvent();
  lm->door = nullptr;
  renderer->SetSharedMaterials({material.get()});
  lm->AddLightmap(renderer);
  EXPECT_FLOAT_EQ(Lerp(), 1.f);
  lm->door = door;
  renderer->SetSharedMaterials({material.get()});
  lm->AddLightmap(renderer);
  // No frame has run since DoorsEvent, so this is the end weight of an open door and not a blend
  // in progress.
  EXPECT_FLOAT_EQ(Lerp(), 0.f) << "with the door open";

  auto* stranger = h.scene().CreateObject("S")->AddComponent<MeshRenderer>();
  stranger->SetSharedMaterials({material.get()});
  lm->AddLightmap(stranger);
  EXPECT_FALSE(stranger->OwnsMaterial(stranger->sharedMaterials()[0].Get())) << "not this controller's renderer";
}

}  // namespace
}  // namespace showroom
