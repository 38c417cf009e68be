/*
 * Drives UIARVRToggle through its two modes and checks that cameras, studio and label change
 * together. The fixture builds a small active scene with two cameras, hands the parts to the
 * toggle and runs one frame. The tests then call ToggleMode directly or by name, and ExpectVirtual
 * compares the whole state with the mode expected.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "screen/UIARVRToggle.h"

namespace showroom {
namespace {

// An AR branch: the AR camera (main), a disabled virtual camera elsewhere, a hidden studio and
// the button's label.
class UIARVRToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    Screen::SetSize(1280, 720);
    Scene::SetActive(&h.scene());
    Scene& s = h.scene();
    SceneObject* arObj = s.CreateObject("AR Camera");
    arObj->tag = "MainCamera";
    ar = arObj->AddComponent<Camera>();
    SceneObject* vrObj = s.CreateObject("Virtual Camera");
    vrObj->tag = "MainCamera";
    vrObj->transform()->SetPosition({4.f, 1.5f, -6.f});
    vr = vrObj->AddComponent<Camera>();
    // Both cameras carry the MainCamera tag, so the enabled flag decides which one Camera::main()
    // returns.
    vr->SetEnabled(false);
    studio = s.CreateObject("Studio");
    studio->SetActive(false);
    label = s.CreateObject("Label")->AddComponent<Text>();
    label->text = "Virtual mode";
    toggle = s.CreateObject("Toggle")->AddComponent<UIARVRToggle>();
    toggle->enviroment = studio;
    toggle->arCamera = ar;
    toggle->vrCamera = vr;
    toggle->buttonText = label;
    h.Step();
  }
  // Runs before the fixture's members are destroyed, so the active scene pointer is cleared while
  // h still owns that scene.
  void TearDown() override { Scene::SetActive(nullptr); }

  void ExpectVirtual(bool on) {
    EXPECT_EQ(toggle->VrMode(), on);
    EXPECT_EQ(ar->IsEnabled(), !on);
    EXPECT_EQ(vr->IsEnabled(), on);
    EXPECT_EQ(studio->activeSelf(), on);
    EXPECT_EQ(label->text, on ? "Virtual mode: On" : "Virtual mode: Off");
    // What is drawn and what rays start from follow the enabled camera.
    Camera* expected = on ? vr : ar;
    EXPECT_EQ(Camera::main(), expected);
    EXPECT_EQ(Camera::MainOf(h.scene()), expected);
    Ray r = Camera::main()->ScreenPointToRay(glm::vec2(640.f, 360.f));
    glm::vec3 from = expected->transform()->position();
    // Pixel (640, 360) is the middle of the 1280 x 720 screen, where the ray leaves along the view
    // axis. Its origin on the near plane is therefore exactly nearClipPlane away from the camera;
    // an off-centre pixel would be farther.
    EXPECT_NEAR(glm::length(r.origin - from), expected->nearClipPlane, 1e-4f);
  }

  TestHarness h;
  Camera *ar = nullptr, *vr = nullptr;
  SceneObject* studio = nullptr;
  Text* label = nullptr;
  UIARVRToggle* toggle = nullptr;
};

TEST_F(UIARVRToggleTest, StartsOffWithTheAuthoredLabelAndTheSceneCameras) {
  EXPECT_FALSE(toggle->VrMode());
  // Neither mode's text equals the authored one, so this shows that the first frame did not write
  // the label.
  EXPECT_EQ(label->text, "Virtual mode");
  EXPECT_EQ(Camera::main(), ar);
  EXPECT_FALSE(studio->activeSelf());
}

TEST_F(UIARVRToggleTest, EachToggleSwitchesCameraEnvironmentAndLabel) {
  toggle->ToggleMode();
  h.Step();
  ExpectVirtual(true);
  toggle->ToggleMode();
  h.Step();
  ExpectVirtual(false);  // two presses are back at the AR camera
  toggle->ToggleMode();
  h.Step();
  ExpectVirtual(true);
}

// The button reaches it by name through its event list.
TEST_F(UIARVRToggleTest, ToggleModeIsAnEventTarget) {
  ASSERT_TRUE(TypeRegistry::Get().InvokeOperation(toggle, "ToggleMode", Value{}));
  // No frame is stepped in between: the switch has to be complete when the call returns.
  ExpectVirtual(true);
}

TEST_F(UIARVRToggleTest, OwnLabelTextsAreUsed) {
  toggle->vrOnText = "Studio";
  toggle->vrOffText = "Camera";
  toggle->ToggleMode();
  EXPECT_EQ(label->text, "Studio");
  toggle->ToggleMode();
  EXPECT_EQ(label->text, "Camera");
}

}  // namespace
}  // namespace showroom
