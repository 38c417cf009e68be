#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "camera/CameraCtrl.h"
#include "camera/CameraViewSwitcher.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/ButtonGroupItem.h"
#include "menu/UIComponentFitterVR.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The option panel floating beside the car in the shipped main scene: a world-space card of the
// paint colours, brought up by the hint shown when the car is placed.
class FloatingPanelSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    if (WithAR()) ASSERT_TRUE(SetArProvider("simulated"));
    LoadMainScene();
    h.Step(30);
    panel = Find("SimpleCameraStuff/FloatingOptions");
    ASSERT_NE(panel, nullptr);
    if (!WithAR()) ASSERT_NE(Car(), nullptr);
  }
  virtual bool WithAR() const { return false; }
  std::string Active() {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR);
    return p ? p->partId : "(none)";
  }
  std::vector<SceneObject*> Entries() {
    std::vector<SceneObject*> out;
    Transform* content = panel->transform()->Find("Viewport/Content");
    for (int i = 0; content && i < content->childCount(); ++i)
      if (content->GetChild(i)->gameObject()->activeSelf()) out.push_back(content->GetChild(i)->gameObject());
    return out;
  }
  // The preset ids the entries show, a '*' after the marked one.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (SceneObject* e : Entries())
      for (BasicCarPreset* p : AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR))
        if (p->partSprite && e->GetComponent<Image>()->sprite == p->partSprite)
          out.push_back(p->partId + (e->GetComponent<ButtonGroupItem>()->active ? "*" : ""));
    return out;
  }
  // Where the middle of an element of the card is on the screen.
  glm::vec2 OnScreen(SceneObject* o) {
    auto* rt = dynamic_cast<RectTransform*>(o->transform());
    glm::vec3 world = rt->TransformPoint(glm::vec3(rt->rect().center(), 0.f));
    return glm::vec2(Camera::main()->WorldToScreenPoint(world));
  }
  void Tap(glm::vec2 p) {
    h.Feed(InputEvent::PointerDown(0, p));
    h.Step();
    h.Feed(InputEvent::PointerUp(0, p));
    h.Step(3);
  }

  SceneObject* panel = nullptr;
};

TEST_F(FloatingPanelSessionTest, ShownAtItsSpotAboveTheCarWithTheColoursAndTheirTooltip) {
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(panel->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::WorldSpace);
  const glm::vec3 spot = Find("SimpleCameraStuff/FloatingPanelSpot")->transform()->position();
  EXPECT_NEAR(glm::distance(panel->transform()->position(), spot), 0.f, 1e-4f);
  // Above the roof (and the door's label, which reaches 2 m up), its lower edge included.
  auto corners = dynamic_cast<RectTransform*>(panel->transform())->GetWorldCorners();
  EXPECT_GT(std::min(corners[0].y, corners[3].y), 2.05f);
  // The car's own provider offers what the rest of the world gets (no racing green, which is
  // Europe's, but the matte dune), the car's abyss blue marked.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint", "lunar_silver_paint", "abyss_blue_paint*",
                                         "graphite_matte_paint", "dune_matte_paint"}));
  auto* fitter = panel->GetComponent<UIComponentFitterVR>();
  ASSERT_NE(fitter, nullptr);
  ASSERT_TRUE(fitter->toolTipImage);
  EXPECT_EQ(fitter->toolTipImage->sprite, fitter->GetSpriteByName(PresetGroups::CAR_EXTERIOR_COLOR));
  EXPECT_EQ(dynamic_cast<RectTransform*>(fitter->toolTipImage->transform())->sizeDelta(), glm::vec2(360.f, 96.f));
  // On the screen above the car, inside the view and clear of the screen's corners.
  const glm::vec2 p = OnScreen(panel);
  const glm::vec2 car = glm::vec2(Camera::main()->WorldToScreenPoint(Car()->transform()->position()));
  EXPECT_GT(p.y, car.y + 80.f);
  EXPECT_LT(p.y, 600.f);
  EXPECT_GT(p.x, 400.f);
  EXPECT_LT(p.x, 880.f);
}

TEST_F(FloatingPanelSessionTest, ATapOnAFloatingSwatchAppliesItsColourAndMovesTheMark) {
  std::vector<SceneObject*> entries = Entries();
  ASSERT_EQ(entries.size(), 7u);
  const float yaw = Find("SimpleCameraStuff/Main Camera")->GetComponent<CameraCtrl>()->wantedRotationAngleX;
  Tap(OnScreen(entries[2]));
  EXPECT_EQ(Active(), "obsidian_black_paint");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint*",
                                               "lunar_silver_paint", "abyss_blue_paint", "graphite_matte_paint",
                                               "dune_matte_paint"}));
  // A press on the card is the UI's: the view did not turn.
  EXPECT_FLOAT_EQ(Find("SimpleCameraStuff/Main Camera")->GetComponent<CameraCtrl>()->wantedRotationAngleX, yaw);
}

TEST_F(FloatingPanelSessionTest, ItsCloseButtonHidesItAndSettingTheGroupAgainRebuildsIt) {
  Tap(OnScreen(panel->transform()->Find("Close")->gameObject()));
  EXPECT_FALSE(panel->activeSelf());

  // What the placement hint does: the group again (closing first), then shown, rebuilt from the pool.
  auto* fitter = panel->GetComponent<UIComponentFitterVR>();
  fitter->SetGroupId(PresetGroups::CAR_EXTERIOR_COLOR);
  panel->SetActive(true);
  h.Step(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint", "lunar_silver_paint", "abyss_blue_paint*",
                                         "graphite_matte_paint", "dune_matte_paint"}));
  EXPECT_EQ(panel->transform()->Find("Viewport/Content")->childCount(), 7);
}

TEST_F(FloatingPanelSessionTest, APaintChosenElsewhereMovesTheCardsMark) {
  // As the menu and the quick row do: through the application controller.
  BasicCarPreset* rosso = nullptr;
  for (BasicCarPreset* p : AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR))
    if (p->partId == "rosso_corsa_paint") rosso = p;
  ASSERT_NE(rosso, nullptr);
  AppController::instance->ActivatePreset(rosso);
  h.Step(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"alpine_white_paint", "rosso_corsa_paint*", "obsidian_black_paint",
                                               "lunar_silver_paint", "abyss_blue_paint", "graphite_matte_paint",
                                               "dune_matte_paint"}));
  EXPECT_EQ(panel->transform()->Find("Viewport/Content")->childCount(), 7) << "rebuilt from its own entries";

  // Closed, it stays closed when the paint changes again.
  Tap(OnScreen(panel->transform()->Find("Close")->gameObject()));
  ASSERT_FALSE(panel->activeSelf());
  AppController::instance->ActivatePreset(AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR)[0]);
  h.Step(2);
  EXPECT_FALSE(panel->activeSelf());
}

// Seen from a seat the card would hang across the windscreen and the radio, drawn over the cabin:
// both inside views close it, the outside views leave it as it is.
TEST_F(FloatingPanelSessionTest, TheInsideViewsCloseItAndTheOutsideViewsLeaveItOpen) {
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_NE(views, nullptr);
  ASSERT_TRUE(panel->activeSelf());
  views->SetNextCamera(1);  // N: the first outside view
  h.Step(2);
  EXPECT_TRUE(panel->activeSelf());

  struct Case {
    int position;
    const char* target;
  };
  for (const Case& c : {Case{10, "DriverSeatView"}, Case{9, "CabinView"}}) {
    SCOPED_TRACE(c.target);
    panel->SetActive(true);
    h.Step(2);
    ASSERT_TRUE(panel->activeSelf());
    views->GoToSpecificCamera(c.position);
    h.Step(30);
    auto* ctrl = Camera::main()->gameObject()->GetComponent<CameraCtrl>();
    ASSERT_TRUE(ctrl->target);
    EXPECT_EQ(ctrl->target->gameObject()->name, c.target);
    EXPECT_FALSE(panel->activeSelf());
    // A paint chosen from the seat keeps it closed.
    AppController::instance->ActivatePreset(AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR)[1]);
    h.Step(2);
    EXPECT_FALSE(panel->activeSelf());
  }
  // Back outside (the default view) it stays closed until the user or the placement hint opens it.
  views->GoToSpecificCamera(CameraViewSwitcher::DEFAULT_VIEW);
  h.Step(2);
  EXPECT_FALSE(panel->activeSelf());
}

// On a device with AR, started in AR mode.
class FloatingPanelARSessionTest : public FloatingPanelSessionTest {
 protected:
  bool WithAR() const override { return true; }
};

// Each mode switch rebuilds the car. Going back to simple mode a second time, the card lists and
// applies the colours of the car that is there now, not of the one it was first shown over.
TEST_F(FloatingPanelARSessionTest, AfterTheCarIsRebuiltTheCardServesTheNewCar) {
  AppController* app = AppController::instance.Get();
  ASSERT_TRUE(app && !app->SimpleMode());
  EXPECT_FALSE(panel->activeInHierarchy());  // simple mode's surroundings only
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    app->SwitchToSimpleMode();
    h.Step(30);
    ASSERT_TRUE(app->SimpleMode());
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint", "lunar_silver_paint", "abyss_blue_paint*",
                                           "graphite_matte_paint", "dune_matte_paint"}));
    std::vector<SceneObject*> entries = Entries();
    ASSERT_EQ(entries.size(), 7u);
    Tap(OnScreen(entries[1]));
    EXPECT_EQ(Active(), "rosso_corsa_paint");
    app->SwitchToARMode();
    h.Step(30);
    ASSERT_FALSE(app->SimpleMode());
  }
}

}  // namespace
}  // namespace showroom
