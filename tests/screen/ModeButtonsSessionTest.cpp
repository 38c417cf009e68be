/*
 * Runs the main scene in simple and AR mode and checks which mode buttons show and what the
 * virtual view changes. The AR provider is chosen before the scene loads, since that choice
 * decides the mode the app comes up in. Input then arrives as a recorded script, as taps computed
 * from a button's position, or as a direct call on the toggle component. The checks read the
 * resulting scene state: active objects, the main camera, the camera background flag and the label
 * text.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBackground.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screen/UIARVRToggle.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The mode buttons of the shipped main scene and its virtual view in AR mode.
class ModeButtonsSession : public MainSceneSession {
 protected:
  // Takes a frame index rather than a count: from zero frames stepped, 150 steps 151 times so that
  // frame 150 has run, and 165 then adds 15 more. The target must lie ahead of the frames already
  // stepped.
  void RunThrough(int frame) { h.Step(frame + 1 - h.framesStepped()); }
  // The first object of that name, inactive ones included.
  SceneObject* Object(const std::string& name) {
    // Passing true includes inactive objects, without which a hidden button would be reported as
    // missing instead of not shown.
    for (Transform* t : h.scene().FindObjectsOfType<Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  // Looks at the whole parent chain, so a button under a hidden parent counts as not shown. A
  // missing object gives false and also a test failure, so a misspelt name cannot pass an
  // EXPECT_FALSE.
  bool Shown(const char* button) {
    SceneObject* o = Object(button);
    return o && o->activeInHierarchy();
  }
  void Tap(glm::vec2 p) {
    // Press and release are fed in separate frames, and three more steps let the mode change
    // settle before anything is checked.
    h.Feed(InputEvent::PointerDown(0, p));
    h.Step();
    h.Feed(InputEvent::PointerUp(0));
    h.Step(3);
  }
  // Centre of a button on the 1280x720 screen (y up).
  glm::vec2 Centre(const char* button) {
    auto* rt = Object(button)->GetComponent<RectTransform>();
    Rect r = rt->rect();
    // The rect is in the button's own space, so its centre is transformed before it serves as a
    // pointer position.
    glm::vec3 c = rt->TransformPoint(glm::vec3(r.center(), 0.f));
    return {c.x, c.y};
  }
  void TearDown() override {
    // The background state is static and would otherwise carry over into the next test.
    CameraBackground::Clear();
    MainSceneSession::TearDown();
  }
};

TEST_F(ModeButtonsSession, WithoutARSupportOnlyTheViewButtonsShow) {
  ASSERT_TRUE(SetArProvider("unsupported"));
  LoadMainScene();
  h.Step(20);
  AppController* app = AppController::instance.Get();
  ASSERT_TRUE(app && app->SimpleMode() && !app->ARAvailable());
  EXPECT_TRUE(Shown("PreviousView"));
  EXPECT_TRUE(Shown("NextView"));
  EXPECT_FALSE(Shown("ARMode"));
  EXPECT_FALSE(Shown("SimpleMode"));
  EXPECT_FALSE(Shown("VirtualMode"));
}

// ar-virtual.input places the car and taps the virtual-mode button; a second press is back at
// the device's camera and picture.
TEST_F(ModeButtonsSession, InARModeTheVirtualModeButtonSwitchesToTheVirtualViewAndBack) {
  ASSERT_TRUE(SetArProvider("simulated"));
  LoadMainScene();
  // The script is timed in frames, so it starts before any further stepping.
  Play("ar-virtual.input");
  RunThrough(150);
  AppController* app = AppController::instance.Get();
  ASSERT_TRUE(app && !app->SimpleMode() && app->ARAvailable());
  EXPECT_FALSE(Shown("PreviousView"));
  EXPECT_FALSE(Shown("NextView"));
  EXPECT_FALSE(Shown("ARMode"));
  EXPECT_TRUE(Shown("SimpleMode"));
  ASSERT_TRUE(Shown("VirtualMode"));

  SceneObject* arCamera = Object("AR Camera");
  SceneObject* virtualCamera = Object("VirtualCamera");
  SceneObject* studio = Object("VirtualStudio");
  ASSERT_TRUE(arCamera && virtualCamera && studio);
  auto* label = Object("VirtualMode")->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Virtual mode") << "the authored text until the first press";
  EXPECT_EQ(Camera::main()->gameObject(), arCamera);
  EXPECT_TRUE(CameraBackground::enabled);
  EXPECT_FALSE(studio->activeSelf());

  RunThrough(165);  // the tap on the button
  EXPECT_EQ(label->text, "Virtual mode: On");
  EXPECT_EQ(Camera::main()->gameObject(), virtualCamera);
  EXPECT_TRUE(studio->activeSelf());
  EXPECT_FALSE(CameraBackground::enabled) << "the virtual view has its own surroundings";

  auto* toggle = h.scene().FindObjectOfType<UIARVRToggle>(true);
  ASSERT_NE(toggle, nullptr);
  // The second press calls the component directly, as the script only supplies the first.
  toggle->ToggleMode();
  h.Step(2);
  EXPECT_EQ(label->text, "Virtual mode: Off");
  EXPECT_EQ(Camera::main()->gameObject(), arCamera);
  EXPECT_FALSE(studio->activeSelf());
  EXPECT_TRUE(CameraBackground::enabled);
}

// Each mode switch shows the buttons of the new mode: they all decide again.
TEST_F(ModeButtonsSession, AModeSwitchShowsTheButtonsOfTheNewMode) {
  ASSERT_TRUE(SetArProvider("simulated"));
  LoadMainScene();
  h.Step(20);
  AppController* app = AppController::instance.Get();
  ASSERT_TRUE(app && !app->SimpleMode());
  ASSERT_TRUE(Shown("SimpleMode"));
  // The position is worked out while the button is visible; the ASSERT above makes sure of that.
  Tap(Centre("SimpleMode"));
  ASSERT_TRUE(app->SimpleMode());
  EXPECT_TRUE(Shown("PreviousView"));
  EXPECT_TRUE(Shown("NextView"));
  EXPECT_TRUE(Shown("ARMode")) << "the device supports AR";
  EXPECT_FALSE(Shown("SimpleMode"));
  EXPECT_FALSE(Shown("VirtualMode"));

  Tap(Centre("ARMode"));
  ASSERT_FALSE(app->SimpleMode());
  EXPECT_FALSE(Shown("PreviousView"));
  EXPECT_FALSE(Shown("NextView"));
  EXPECT_FALSE(Shown("ARMode"));
  EXPECT_TRUE(Shown("SimpleMode"));
  EXPECT_TRUE(Shown("VirtualMode"));
}

}  // namespace
}  // namespace showroom
