/*
 * Runs input scripts against the loaded main scene and checks how the parts of the car respond,
 * frame by frame. Each test starts a script with Play, steps to just before a scripted action,
 * then steps over it and reads component state, light blend and pose. All but the camera view test
 * first cast a ray through the touched pixel to confirm that the expected collider is in front.
 * Step counts are tied to the frame numbers in the scripts, so a step added or removed in a test
 * shifts every later check in it.
 */
#include <gtest/gtest.h>

#include "app/AppController.h"
#include "car/CarLights.h"
#include "car/CarMovingPartsInfoProvider.h"
#include "car/Door.h"
#include "car/EngineSound.h"
#include "car/PressTransformChange.h"
#include "car/RadioPlay.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene driven by the input scripts of the car's interactive parts, at the frame
// time of the headless runs that take their screenshots.
class InteractiveCarSessionTest : public MainSceneSession {
 protected:
  // Takes no step itself, so frame 0 of a script is the first step a test makes after Play. Tests
  // assert on Car() only after stepping.
  void SetUp() override {
    MainSceneSession::SetUp();
    LoadMainScene();
  }
  // The path is relative to the root of the car, with slashes between child names. A missing part
  // gives null, but Car() is dereferenced unchecked, so assert on it before calling this.
  SceneObject* Part(const std::string& path) {
    Transform* t = Car()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // The object of the Clickable collider that the ray through a pixel meets first.
  std::string ClickableUnder(glm::vec2 pixel) {
    // The mask leaves out other layers, so geometry outside Clickable cannot hide a part. The ray
    // starts from the main camera's current pose, so the view has to settle before a pixel means
    // anything.
    auto hit = Physics::Raycast(Camera::MainOf(h.scene())->ScreenPointToRay(pixel), Physics::INFINITE_DISTANCE,
                                Layers::GetMask({"Clickable"}));
    return hit && hit->collider ? hit->collider->gameObject()->name : "nothing";
  }
  // Reads the light blend from the first material: 1 is the closed light, 0 the open one. The
  // renderer needs at least one material.
  static float Lerp(MeshRenderer* r) { return r->sharedMaterials()[0]->GetFloat("_LMLerp"); }

};

TEST_F(InteractiveCarSessionTest, TappingTheDoorSwingsItOpenWhileItsLightBlends) {
  Play("door-tap.input");
  h.Step(90);  // frames 0..89: the view of the driver's side has settled
  ASSERT_NE(Car(), nullptr);
  SceneObject* door = Part("Door_FL");
  auto* state = door->GetComponent<Door>();
  auto* body = Part("Body")->GetComponent<MeshRenderer>();
  // Checked ahead of the tap, so that a camera or layout change which moves the door off the
  // scripted pixel fails here and not as a door that will not open.
  EXPECT_EQ(ClickableUnder({786, 295}), "Door_FL");
  ASSERT_FALSE(state->Opened());
  EXPECT_FLOAT_EQ(Lerp(body), 1.f) << "closed light";
  const float closedYaw = door->transform()->localEulerAngles().y;

  h.Step();  // frame 90: the tap
  EXPECT_TRUE(state->Opened());
  // 15 frames in half a second make a frame of 1/30 s. The blend should be near 0.5 and the yaw
  // near 30 of its 60 degrees; the wide bounds leave room for easing. By 35 frames, about 1.17 s,
  // both have to be finished.
  h.Step(15);  // half a second in
  EXPECT_GT(Lerp(body), 0.3f);
  EXPECT_LT(Lerp(body), 0.7f);
  const float midYaw = door->transform()->localEulerAngles().y;
  EXPECT_GT(midYaw, closedYaw + 15.f);
  EXPECT_LT(midYaw, closedYaw + 45.f);
  h.Step(20);
  EXPECT_FLOAT_EQ(Lerp(body), 0.f) << "open light";
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 60.f, 0.01f) << "swung open as far as its light was baked";
  // The camera actions see the open doors through the provider and leave them so.
  auto* provider = Car()->GetComponent<CarMovingPartsInfoProvider>();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->doorsLMController.Get(), state);
}

TEST_F(InteractiveCarSessionTest, TappingTheRoofSlidesItBackAndSwapsItsColliderEvents) {
  Play("roof-tap.input");
  h.Step(90);
  ASSERT_NE(Car(), nullptr);
  auto* provider = Car()->GetComponent<CarMovingPartsInfoProvider>();
  ASSERT_TRUE(provider && provider->roofCEventClosed && provider->roofCEventOpened);
  // The roof has two event colliders that take turns: one is active while it is shut, the other
  // while it is open. A tap therefore meets just the one that fits the current state.
  SceneObject* closedButton = provider->roofCEventClosed->gameObject();
  SceneObject* openedButton = provider->roofCEventOpened->gameObject();
  auto* roof = Part("SlidingRoof")->GetComponent<Door>();
  auto* seats = Part("Seats")->GetComponent<MeshRenderer>();
  SceneObject* panel = Part("Roof");
  EXPECT_EQ(ClickableUnder({629, 383}), closedButton->name);
  ASSERT_TRUE(closedButton->activeSelf());
  ASSERT_FALSE(openedButton->activeSelf());
  const glm::vec3 closedAt = panel->transform()->localPosition();

  h.Step(2);  // the tap, down and up
  EXPECT_TRUE(roof->Opened());
  EXPECT_FALSE(closedButton->activeSelf());
  EXPECT_TRUE(openedButton->activeSelf());
  h.Step(35);
  EXPECT_TRUE(roof->Opened()) << "the newly active event did not fire on the same touch";
  EXPECT_FLOAT_EQ(Lerp(seats), 0.f) << "the seats show the roof's open light";
  EXPECT_NEAR(panel->transform()->localPosition().z, closedAt.z - 0.5f, 1e-3f) << "slid back half a metre";
  EXPECT_GT(panel->transform()->localPosition().y, closedAt.y);
  // The body keeps the doors' light: the roof's controller has its own renderers.
  EXPECT_FLOAT_EQ(Lerp(Part("Body")->GetComponent<MeshRenderer>()), 1.f);
}

TEST_F(InteractiveCarSessionTest, TappingTheRadioScreenStepsToTheNextStationsPicture) {
  Play("radio.input");
  h.Step(80);
  ASSERT_NE(Car(), nullptr);
  auto* radio = Part("Dashboard/Radio")->GetComponent<RadioPlay>();
  auto* screen = Part("Dashboard/Radio/RadioScreen")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(radio && screen);
  // There are four entries but the radio starts at index 1, so the test walks through 1, 2 and 3
  // and never shows entry 0.
  ASSERT_EQ(radio->radioStantions.size(), 4u);
  EXPECT_EQ(ClickableUnder({944, 242}), "RadioScreen");
  // Looks the texture up anew on each call, and compares pointers: the screen has to show the very
  // texture of the station's entry, not an equal one.
  auto picture = [&] { return screen->sharedMaterials()[0]->GetTexture("_MainTex").Get(); };
  EXPECT_EQ(radio->currentStation, 1) << "the radio starts on its first station";
  EXPECT_EQ(picture(), radio->radioStantions[1].stationPic.Get());

  h.Step(2);
  EXPECT_EQ(radio->currentStation, 2);
  EXPECT_EQ(picture(), radio->radioStantions[2].stationPic.Get());
  EXPECT_NE(radio->radioStantions[2].stationPic.Get(), radio->radioStantions[1].stationPic.Get());
  // Another scripted tap falls within these 40 frames and moves the station by one, from 2 to 3.
  h.Step(40);
  EXPECT_EQ(radio->currentStation, 3);
  EXPECT_EQ(picture(), radio->radioStantions[3].stationPic.Get());
}

TEST_F(InteractiveCarSessionTest, TheLightSwitchTurnsTheLampGlowsOn) {
  Play("lights.input");
  h.Step(150);
  ASSERT_NE(Car(), nullptr);
  auto* lights = Car()->GetComponent<CarLights>();
  ASSERT_NE(lights, nullptr);
  ASSERT_EQ(lights->blockingColliders.size(), 2u);
  // These entries are the lamp glow objects, switched as whole objects and off at the start.
  for (const auto& glow : lights->blockingColliders) {
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->activeSelf()) << glow->name;
  }
  SceneObject* knob = Part("Dashboard/LightSwitch");
  EXPECT_EQ(ClickableUnder({379, 223}), "LightSwitch");
  const float knobRoll = knob->transform()->localEulerAngles().z;

  h.Step(2);
  // Tests activeInHierarchy, so a glow that is on under an inactive parent fails as well.
  for (const auto& glow : lights->blockingColliders) EXPECT_TRUE(glow->activeInHierarchy()) << glow->name;
  h.Step(10);
  // Adding 360 before fmod keeps the difference positive when the angle wraps: a roll from 300 to
  // 30 gives -270 + 360 = 90.
  EXPECT_NEAR(std::fmod(knob->transform()->localEulerAngles().z - knobRoll + 360.f, 360.f), 90.f, 0.01f)
      << "the knob turned a quarter";
  h.Step(100);  // back outside
  for (const auto& glow : lights->blockingColliders) EXPECT_TRUE(glow->activeInHierarchy()) << glow->name;
}

TEST_F(InteractiveCarSessionTest, CameraViewsOpenAndCloseTheDoorsAndTheRoof) {
  Play("views.input");
  h.Step(14);
  ASSERT_NE(Car(), nullptr);
  auto* provider = Car()->GetComponent<CarMovingPartsInfoProvider>();
  ASSERT_TRUE(provider && provider->doorsLMController && provider->roofCEventClosed);
  // The doors and the roof are separate Door components, so the test can tell a view that works
  // one from a view that works both.
  Door* doors = provider->doorsLMController.Get();
  auto* roof = Part("SlidingRoof")->GetComponent<Door>();
  EXPECT_FALSE(doors->Opened());
  h.Step();  // frame 14: the driver-side view
  EXPECT_TRUE(doors->Opened());
  EXPECT_FALSE(roof->Opened());
  h.Step(52);  // frames 15..66: on to the high view from behind, past views without actions
  EXPECT_TRUE(doors->Opened()) << "views without actions leave the doors";
  EXPECT_TRUE(roof->Opened());
  EXPECT_TRUE(provider->roofCEventOpened->gameObject()->activeSelf());
  h.Step(60);  // frames 67..126: the close-ups, the inside view, then the default view
  EXPECT_FALSE(doors->Opened());
  EXPECT_FALSE(roof->Opened());
  EXPECT_TRUE(provider->roofCEventClosed->gameObject()->activeSelf());
  EXPECT_FALSE(provider->roofCEventOpened->gameObject()->activeSelf());
  // Opened() changes in the frame of the command, as frame 14 shows, while the swing takes longer.
  // The angle is read only after these extra frames.
  h.Step(40);
  EXPECT_NEAR(Part("Door_FL")->transform()->localEulerAngles().y, 0.f, 0.01f) << "swung shut";
}

TEST_F(InteractiveCarSessionTest, EngineButtonWiperStalkAndThrottlePedal) {
  Play("engine-wiper.input");
  h.Step(150);  // the view from the driver's seat has settled
  ASSERT_NE(Car(), nullptr);
  auto* engine = Car()->GetComponent<EngineSound>();
  ASSERT_TRUE(engine && engine->engineSource && engine->gasSource);
  SceneObject* button = Part("Dashboard/EngineButton");
  SceneObject* stalk = Part("Dashboard/WiperStalk");
  SceneObject* pedal = Part("ThrottlePedal");
  SceneObject* arm = Part("Wiper/WiperArm");
  ASSERT_TRUE(button && stalk && pedal && arm);
  EXPECT_EQ(ClickableUnder({875, 174}), "EngineButton");
  EXPECT_EQ(ClickableUnder({705, 260}), "WiperStalk");
  EXPECT_EQ(ClickableUnder({607, 194}), "ThrottlePedal");
  EXPECT_FALSE(engine->engineStarted);
  // Nothing sounds when the car appears: the engine and the throttle wait for their controls.
  EXPECT_FALSE(engine->engineSource->isPlaying());
  EXPECT_FALSE(engine->gasSource->isPlaying());
  const glm::vec3 buttonRest = button->transform()->localPosition();
  const float armRest = arm->transform()->localEulerAngles().y;
  // Maps an angle to -180..180, so a small backward turn does not read as almost 360: 350 + 540 =
  // 890, fmod gives 170, less 180 is -10. The input must not be below -540; the difference of two
  // angles in 0..360 always fits.
  auto degrees = [](float a) { return std::fmod(a + 540.f, 360.f) - 180.f; };

  h.Step();  // frame 150: the engine button
  EXPECT_TRUE(engine->engineStarted);
  EXPECT_TRUE(engine->engineSource->isPlaying());
  h.Step(5);
  EXPECT_GT(button->transform()->localPosition().z, buttonRest.z + 0.008f) << "pressed in";
  const float early = engine->engineSource->volume();
  // Ends on frame 169, the last one before the stalk is tapped. The volume is compared with the
  // sample from frame 155, so only the rise is checked, not its curve.
  h.Step(14);
  EXPECT_GT(engine->engineSource->volume(), early) << "the engine fades in";
  EXPECT_NEAR(button->transform()->localPosition().z, buttonRest.z, 1e-4f) << "back out by itself";

  h.Step();  // frame 170: the wiper stalk
  auto* wiper = Part("Wiper")->GetComponent<Animator>();
  ASSERT_NE(wiper, nullptr);
  EXPECT_TRUE(wiper->GetBool("IsActive"));
  // The arm sweeps to and fro, so a single sample could catch it low. The maximum over frames 171
  // to 195 shows how far it gets.
  float highest = 0.f;
  for (int i = 0; i < 25; ++i) {
    h.Step();
    highest = std::max(highest, degrees(arm->transform()->localEulerAngles().y - armRest));
  }
  EXPECT_GT(highest, 60.f) << "the arm swept up the glass";
  EXPECT_NEAR(degrees(stalk->transform()->localEulerAngles().z), 20.f, 0.01f);

  h.Step(5);  // frame 200: the pedal goes down
  EXPECT_TRUE(engine->gasSource->isPlaying());
  // The throttle is at full volume in the frame of the press, unlike the engine, which fades in.
  EXPECT_FLOAT_EQ(engine->gasSource->volume(), 1.f);
  h.Step(10);
  EXPECT_NEAR(degrees(pedal->transform()->localEulerAngles().x), 15.f, 0.01f) << "held down";
  h.Step(29);  // frames 211..239; lifted on 215
  EXPECT_NEAR(degrees(pedal->transform()->localEulerAngles().x), 0.f, 0.01f) << "back up after the finger lifted";
  EXPECT_EQ(ClickableUnder({705, 260}), "WiperStalk") << "the tilted stalk is under the second tap too";
  h.Step();  // frame 240 stops the wiper, which parks at the end of its sweep
  EXPECT_FALSE(wiper->GetBool("IsActive"));
  // Clearing IsActive does not stop the arm on the spot: it finishes its sweep first, so the
  // Parked state and the rest angle are read 45 frames later, about 1.5 s.
  h.Step(45);
  EXPECT_NEAR(degrees(arm->transform()->localEulerAngles().y - armRest), 0.f, 0.5f) << "parked";
  EXPECT_TRUE(wiper->IsInState(0, "Parked"));
}

}  // namespace
}  // namespace showroom
