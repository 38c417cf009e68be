/*
 * Drives a horizontal scroll view through simulated frames and checks how the snapping component
 * on the same object moves the content. Snaps start in three ways: a drag end, a countdown
 * restarted by creation or by the wheel, and a direct send to an element or point. Each sets a
 * target that the component then glides to, frame by frame. Tests either feed input through the
 * event system or call the drag handlers directly, then read the content's anchored position. The
 * countdown runs from creation, so most tests let that first snap pass before they begin.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SnapTestDoubles.h"
#include "engine/core/Action.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/RegisterMenuTypes.h"
#include "menu/ScrollSnapSimple.h"
#include "tests/engine/ui/UiTestScene.h"

namespace showroom::testing {
namespace {

// A plain horizontal scroll view 900x300 centred on the screen over 10 elements 450 apart.
// The snapping component is added by each test (its delayed snap counts from creation).
class ScrollSnapSimpleTest : public UiTestScene {
 protected:
  static constexpr float kStep = 450.f;

  void SetUp() override {
    UiTestScene::SetUp();
    RegisterMenuTypes();
    auto* view = MakeRect("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 300});
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    // With no bounds applied by the view, the content stays wherever a test puts it, so the target
    // comes from the snapping alone.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    // One wheel step moves the content 100 px, so the wheel test's three steps add up to 300.
    scroll->scrollSensitivity = 100.f;
    content = MakeRect("content", view, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kStep * 10, 300});
    scroll->content = content;
    // Element i starts at 450 * i, so a content x of -450 * k puts element k at the view's left
    // edge. The probes give InitFadable something to collect.
    for (int i = 0; i < 10; ++i)
      MakeRect("e" + std::to_string(i), content, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kStep * i, 0}, {kStep, 300})
          ->gameObject()
          ->AddComponent<FadeProbe>();
    h.Step();
  }

  ScrollSnapSimple* AddSnap() {
    auto* s = scroll->gameObject()->AddComponent<ScrollSnapSimple>();
    // The fade strategy is fed through this listener rather than the component's own frame update,
    // which is why fading goes on while the component is switched off.
    scroll->onValueChanged.AddListener(Action<>::Of(s, &ScrollSnapSimple::OnValuChanged));
    return s;
  }
  // A snapping component whose creation-time snap has already come and gone.
  ScrollSnapSimple* SettledSnap() {
    auto* s = AddSnap();
    // Eight frames are 0.267 s, past the 0.2 s countdown. The wait after them lets the resulting
    // glide end, or it would run into the test's own movements.
    h.Step(8);
    h.StepUntil([&] { return !s->IsMoving(); }, 120);
    return s;
  }
  // Calls the handlers directly and runs no frame, so the returned target was chosen for exactly
  // the position given and the glide has not yet taken a step.
  float TargetAfterDragEndAt(ScrollSnapSimple* s, glm::vec2 at) {
    content->SetAnchoredPosition(at);
    PointerEventData e;
    s->OnBeginDrag(e);
    s->OnEndDrag(e);
    return s->TargetPosition();
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  RecordingFadeHandler::Log log;
};

// The target is x / step rounded to a whole number, times step. For example 300 / 450 is 0.67,
// giving 1 and 450; -20000 / 450 is -44.4, giving -44 and -19800. Both -1.5 and -2.5 round to -2.
TEST_F(ScrollSnapSimpleTest, DragEndSnapsToTheNearestStepWithoutLeanOrLimits) {
  ScrollSnapSimple* s = SettledSnap();
  struct Case {
    float x, target;
  };
  const Case cases[] = {
      {-1.5f * kStep, -2 * kStep},  // ties go to the even element
      {-2.5f * kStep, -2 * kStep},
      {-3.4f * kStep, -3 * kStep},
      {300.f, kStep},               // before the first element: not clamped
      {-20000.f, -44 * kStep},      // beyond the content: not clamped
  };
  // The last movement direction plays no part.
  s->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, +1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // An odd speed is put in first so that the check below proves the drag end sets it back to 5.
    s->speed = 9.f;
    EXPECT_FLOAT_EQ(TargetAfterDragEndAt(s, {c.x, 0}), c.target);
    EXPECT_EQ(s->speed, 5.f);
    EXPECT_TRUE(s->IsMoving());
  }
}

TEST_F(ScrollSnapSimpleTest, AScriptedDragEndsOnTheNearestElement) {
  ScrollSnapSimple* s = SettledSnap();
  Down(0, {1280, 720});
  h.Step();
  for (int i = 1; i <= 10; ++i) {
    Move(0, {1280.f - 40.f * i, 720});
    h.Step();
  }
  EXPECT_NEAR(content->anchoredPosition().x, -360.f, 1e-3f);  // 9 moves after the threshold
  // While the finger is down the component leaves the content to the scroll view; the target is
  // chosen on release.
  EXPECT_FALSE(s->IsMoving());
  Up(0);
  h.Step();
  EXPECT_TRUE(s->IsMoving());
  EXPECT_FLOAT_EQ(s->TargetPosition(), -450.f);  // k -0.8
  ASSERT_TRUE(h.StepUntil([&] { return !s->IsMoving(); }, 120));
  EXPECT_NEAR(content->anchoredPosition().x, -450.f, 0.05f);
}

TEST_F(ScrollSnapSimpleTest, GlidesXToTheTargetAndYToZeroThenStops) {
  ScrollSnapSimple* s = SettledSnap();
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(s, {-600, 80}), -450.f);
  h.Step();
  // The glide covers speed * DT of the remaining gap in a frame. Here that is 5 / 30, so x goes
  // from -600 to -575 and y from 80 to about 66.7. The speed grows by DT only after the step has
  // used it.
  float a = 5.f * DT;
  EXPECT_NEAR(content->anchoredPosition().x, -600.f + 150.f * a, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 80.f - 80.f * a, 1e-3f);
  EXPECT_NEAR(s->speed, 5.f + DT, 1e-5f);
  ASSERT_TRUE(h.StepUntil([&] { return !s->IsMoving(); }, 120));
  EXPECT_NEAR(content->anchoredPosition().x, -450.f, 0.05f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.5f);
  glm::vec2 rest = content->anchoredPosition();
  h.Step(10);
  EXPECT_EQ(content->anchoredPosition(), rest);
}

TEST_F(ScrollSnapSimpleTest, SnapsToTheNearestElementAFifthOfASecondAfterCreation) {
  content->SetAnchoredPosition({-500, 0});
  h.Step();
  ScrollSnapSimple* s = AddSnap();
  // Six frames would fall right on 0.2 s, where float rounding decides, so the checks stand at
  // five and seven frames.
  h.Step(5);  // 0.167 s
  EXPECT_FALSE(s->IsMoving());
  EXPECT_EQ(content->anchoredPosition().x, -500.f);
  h.Step(2);  // 0.233 s
  EXPECT_TRUE(s->IsMoving());
  EXPECT_FLOAT_EQ(s->TargetPosition(), -450.f);
  EXPECT_GT(content->anchoredPosition().x, -500.f);
}

TEST_F(ScrollSnapSimpleTest, WheelScrollingSnapsAFifthOfASecondAfterTheLastStep) {
  ScrollSnapSimple* s = SettledSnap();
  ASSERT_EQ(content->anchoredPosition().x, 0.f);
  // A glide under way stops at the first wheel step.
  TargetAfterDragEndAt(s, {-300, 0});
  // The pointer has to be over the view for the wheel events to reach it.
  h.Feed(InputEvent::MouseMove({1280, 720}));
  h.Step();
  ASSERT_TRUE(s->IsMoving());
  // Wheel steps now count from 0. The -300 expected below also shows that the glide pending here
  // adds nothing once the wheel turns.
  content->SetAnchoredPosition({0, 0});
  for (int i = 0; i < 3; ++i) {
    h.Feed(InputEvent::Wheel(1.f));
    // Each wheel step restarts the countdown at 0.2 s. The loop lasts six frames, 0.2 s in all, so
    // without the restart a snap could start between the steps.
    h.Step();
    EXPECT_FALSE(s->IsMoving());
    EXPECT_NEAR(s->Timer(), 0.2f - DT, 1e-5f);  // wheel steps come before the frame's update
    h.Step();
  }
  float x = content->anchoredPosition().x;
  EXPECT_NEAR(x, -300.f, 1e-3f);  // the view scrolled sideways by the wheel
  h.Step(3);  // 0.167 s after the last step
  EXPECT_FALSE(s->IsMoving());
  EXPECT_EQ(content->anchoredPosition().x, x);
  h.Step(2);  // 0.233 s
  EXPECT_TRUE(s->IsMoving());
  EXPECT_FLOAT_EQ(s->TargetPosition(), -450.f);
  ASSERT_TRUE(h.StepUntil([&] { return !s->IsMoving(); }, 120));
  EXPECT_NEAR(content->anchoredPosition().x, -450.f, 0.05f);
}

TEST_F(ScrollSnapSimpleTest, SendToElementRelativeToTheFocusAndToAPoint) {
  ScrollSnapSimple* s = SettledSnap();
  s->SetElementToTheMiddleByIndex(4);  // no elements collected: no focus to measure from
  EXPECT_FALSE(s->IsMoving());
  s->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, 0, /*middle=*/2));
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(s, {-900, 0}), -900.f);
  s->speed = 8.f;
  s->SetElementToTheMiddleByIndex(4);
  // Two elements beyond the focused one means two steps to the left: -900 + 450 * (2 - 4) = -1800.
  EXPECT_FLOAT_EQ(s->TargetPosition(), -900.f + kStep * (2 - 4));
  EXPECT_EQ(s->speed, 5.f);
  EXPECT_TRUE(s->IsMoving());
  s->speed = 8.f;
  // Only x counts; y and z are ignored. The new target replaces -1800 before a frame has run.
  s->SnapToPoint({-1350, 99, 7});
  EXPECT_FLOAT_EQ(s->TargetPosition(), -1350.f);
  EXPECT_EQ(s->speed, 8.f);  // a point keeps the speed
  ASSERT_TRUE(h.StepUntil([&] { return !s->IsMoving(); }, 120));
  EXPECT_NEAR(content->anchoredPosition().x, -1350.f, 0.05f);
}

TEST_F(ScrollSnapSimpleTest, FadesTwoSidedFromItsOwnObjectEvenWhenSwitchedOff) {
  ScrollSnapSimple* s = SettledSnap();
  s->OnValuChanged();  // nothing collected yet: nothing to feed
  s->InitFadable();
  EXPECT_NE(dynamic_cast<FadeHandlerDoubleSide*>(s->FadeStrategy()), nullptr);
  // The recorder takes the place of the strategy InitFadable made, so that what OnValuChanged
  // passes on can be read back.
  s->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, 0));
  s->SetEnabled(false);
  content->SetAnchoredPosition({-321, 0});
  h.Step();
  ASSERT_FALSE(log.moves.empty());
  EXPECT_FLOAT_EQ(log.moves.back(), -321.f);
  EXPECT_FLOAT_EQ(log.lastStep, kStep);
}

TEST(ScrollSnapSimpleRegistration, SettingsAndOperationsForSceneFiles) {
  RegisterMenuTypes();
  const TypeDesc* d = TypeRegistry::Get().Find("ScrollSnapSimple");
  ASSERT_NE(d, nullptr);
  // Scene files refer to these by name, so a rename, even of the spelling OnValuChanged, breaks
  // them.
  for (const char* f : {"step", "speed"}) EXPECT_NE(d->FindField(f), nullptr) << f;
  for (const char* m : {"SetElementToTheMiddleByIndex", "OnValuChanged", "InitFadable"})
    EXPECT_NE(d->FindMethod(m), nullptr) << m;
  // The countdown is already set on a new component, which is what makes it snap after creation
  // without a drag.
  ScrollSnapSimple fresh;
  EXPECT_EQ(fresh.step, 450.f);
  EXPECT_EQ(fresh.speed, 5.f);
  EXPECT_FLOAT_EQ(fresh.Timer(), 0.2f);
}

}  // namespace
}  // namespace showroom::testing
