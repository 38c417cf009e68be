#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SnapTestDoubles.h"
#include "engine/core/Action.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "menu/FadeHandler.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/RegisterMenuTypes.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"
#include "tests/engine/ui/UiTestScene.h"

namespace showroom::testing {
namespace {

// A horizontal list 800x300 centred on the screen over 24 elements 400 apart (content 9600
// wide), its snapping at step 400 and the scroll view's movement wired to it.
class ScrollRectSnapTest : public UiTestScene {
 protected:
  static constexpr float kStep = 400.f;
  static constexpr int kElements = 24;

  void SetUp() override {
    UiTestScene::SetUp();
    RegisterMenuTypes();
    auto* view = MakeRect("list", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 300});
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRectEx>();
    scroll->vertical = false;
    scroll->inertia = false;
    content = MakeRect("content", view, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kStep * kElements, 300});
    scroll->content = content;
    for (int i = 0; i < kElements; ++i) {
      auto* e = MakeRect("e" + std::to_string(i), content, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kStep * i, 0}, {kStep, 300});
      probes.push_back(e->gameObject()->AddComponent<FadeProbe>());
    }
    snap = view->gameObject()->AddComponent<ScrollRectSnap>();
    snap->step = kStep;
    scroll->onValueChanged.AddListener(Action<>::Of(snap, &ScrollRectSnap::OnBeingMoved));
    h.Step();
  }

  void RecordSnaps() {
    snap->SetActionOnSnap(Action<int>([this](int i) { snaps.push_back(i); }));
  }
  // Puts the content at x and ends a drag there, as the event system would.
  float TargetAfterDragEndAt(float x) {
    content->SetAnchoredPosition({x, 0});
    PointerEventData e;
    snap->OnBeginDrag(e);
    snap->OnEndDrag(e);
    return snap->TargetPosition();
  }
  // One finger across the list: down at its centre, `steps` moves of `step` pixels, up.
  void Drag(glm::vec2 step, int steps) {
    glm::vec2 from{1280, 720};
    Down(0, from);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
      Move(0, from + step * float(i));
      h.Step();
    }
    Up(0);
    h.Step();
  }

  // A vertical column filling element 0 (screen x 880..1280), as at the menu's level 1.
  ScrollRectEx* MakeColumn() {
    auto* view = MakeRect("column", probes[0]->gameObject()->GetComponent<RectTransform>(), {0, 0}, {1, 1},
                          {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->gameObject()->AddComponent<Image>();
    auto* column = view->gameObject()->AddComponent<ScrollRectEx>();
    column->horizontal = false;
    column->content = MakeRect("column-content", view, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 2000});
    return column;
  }
  // A sideways drag of 10 moves of -20 px on the column.
  void DragOnColumn() {
    Down(0, {1080, 720});
    h.Step();
    for (int i = 1; i <= 10; ++i) {
      Move(0, {1080.f - 20.f * i, 720});
      h.Step();
    }
    Up(0);
    h.Step();
  }

  ScrollRectEx* scroll = nullptr;
  RectTransform* content = nullptr;
  ScrollRectSnap* snap = nullptr;
  std::vector<FadeProbe*> probes;
  std::vector<int> snaps;
  RecordingFadeHandler::Log log;
};

TEST_F(ScrollRectSnapTest, DragEndTargetLeansTowardsTheLastMovementAndStaysInTheContent) {
  struct Case {
    const char* name;
    float x;
    int direction;  // the fade strategy's last movement
    bool callback;
    float contentWidth;
    float target;
  };
  const float w = kStep * kElements;
  const Case cases[] = {
      {"100 past element 2 moving on: k -2.625", -900, +1, true, w, -1200},
      {"100 past element 2 moving back: k -1.875", -900, -1, true, w, -800},
      {"no movement yet: no lean", -900, 0, true, w, -800},
      {"tie goes to the even element (k -2.5)", -1000, 0, true, w, -800},
      {"tie goes to the even element (k -3.5)", -1400, 0, true, w, -1600},
      {"beyond the last element, with a callback: view width minus content width", -9500, +1, true, w, 800 - w},
      {"beyond the last element, no callback: minus the content width", -9900, 0, false, w, -w},
      {"before the first element", 300, -1, true, w, 0},
      {"content narrower than the view: the positive bound", 0, 0, true, 600, 200},
      {"content narrower than the view, from below", -500, 0, true, 600, 200},
      {"content narrower than the view, no callback", 100, 0, false, 600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content->SetSizeDelta({c.contentWidth, 300});
    snap->actionOnSnap = c.callback ? Action<int>([](int) {}) : Action<int>();
    snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, c.direction));
    EXPECT_FLOAT_EQ(TargetAfterDragEndAt(c.x), c.target);
    EXPECT_TRUE(snap->IsMoving());
  }
  // Before the elements are collected there is no strategy to lean by.
  snap->SetFadeHandler(nullptr);
  content->SetSizeDelta({w, 300});
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(-900), -800);
}

TEST_F(ScrollRectSnapTest, AScriptedDragGlidesLeaningOnAndReportsTheRestingElement) {
  snap->InitFadableObjects();
  ASSERT_NE(dynamic_cast<FadeHandler*>(snap->FadeStrategy()), nullptr);
  RecordSnaps();
  content->SetAnchoredPosition({-800, 0});
  h.Step();
  // 9 moves of 20 px after the threshold: the content ends at -980 (k -2.45 without the lean,
  // -2.825 with it).
  Drag({-20, 0}, 10);
  EXPECT_TRUE(snap->IsMoving());
  EXPECT_FLOAT_EQ(snap->TargetPosition(), -1200.f);
  // The release frame already took the first glide step from there.
  EXPECT_NEAR(content->anchoredPosition().x, -980.f - 220.f * 5.f * DT, 1e-3f);
  float y = content->anchoredPosition().y;
  float lastGap = 1e9f;
  ASSERT_TRUE(h.StepUntil([&] {
    float gap = std::abs(content->anchoredPosition().x + 1200.f);
    EXPECT_LT(gap, lastGap + 1e-4f);  // closes in every frame
    lastGap = gap;
    return !snaps.empty();
  }, 120));
  EXPECT_EQ(snaps, std::vector<int>{3});
  EXPECT_FALSE(snap->IsMoving());
  EXPECT_NEAR(content->anchoredPosition().x, -1200.f, 0.05f);
  EXPECT_EQ(content->anchoredPosition().y, y);
  // The one-sided strategy followed the glide and hid what scrolled past.
  EXPECT_EQ(snap->FadeStrategy()->IndexOfElementInTheMiddle(), 2);  // truncation just short of 3
  EXPECT_EQ(probes[0]->alpha, 0.f);
  EXPECT_EQ(probes[1]->alpha, 0.f);
  h.Step(10);
  EXPECT_EQ(snaps.size(), 1u);
}

TEST_F(ScrollRectSnapTest, FirstGlideStepAndTheSpeedThatIsNeverSetBack) {
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, 0));
  RecordSnaps();
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(-1000), -800);
  h.Step();
  // One step at speed 5 covers 5/30 of the gap; then the speed grows by the frame time.
  float a = 5.f * DT;
  EXPECT_NEAR(content->anchoredPosition().x, -1000.f + 200.f * a, 1e-3f);
  EXPECT_NEAR(snap->Speed(), 5.f + DT, 1e-5f);
  ASSERT_TRUE(h.StepUntil([&] { return !snaps.empty(); }, 120));
  EXPECT_EQ(snaps, std::vector<int>{2});
  EXPECT_EQ(log.hides, 1);
  float afterFirst = snap->Speed();
  EXPECT_GT(afterFirst, 5.5f);
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(-1900), -2000);
  EXPECT_FLOAT_EQ(snap->Speed(), afterFirst);
  h.Step();
  EXPECT_NEAR(content->anchoredPosition().x, -1900.f - 100.f * std::min(1.f, afterFirst * DT), 1e-2f);
}

TEST_F(ScrollRectSnapTest, SentByIndexJumpsAndReportsTwoFramesLater) {
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, 0));
  RecordSnaps();
  content->SetAnchoredPosition({-123, 40});
  snap->SetTargetByIndex(-1, 0);
  EXPECT_FALSE(snap->IsMoving());
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(-123, 40));

  snap->SetTargetByIndex(3, 77);
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(-1200, 0));  // at once, y 0, yPos unused
  EXPECT_TRUE(snap->IsTurboScroll());
  EXPECT_TRUE(snap->IsMoving());
  h.Step();  // on target already: only the extra frame passes
  EXPECT_FALSE(snap->IsTurboScroll());
  EXPECT_TRUE(snap->IsMoving());
  EXPECT_TRUE(snaps.empty());
  EXPECT_EQ(log.hides, 0);
  h.Step();
  EXPECT_EQ(snaps, std::vector<int>{3});
  EXPECT_EQ(log.hides, 1);
  EXPECT_FALSE(snap->IsMoving());
}

TEST_F(ScrollRectSnapTest, ClampedAtTheEndReportsTheElementThere) {
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, +1));
  RecordSnaps();
  EXPECT_FLOAT_EQ(TargetAfterDragEndAt(-9000), 800.f - kStep * kElements);
  ASSERT_TRUE(h.StepUntil([&] { return !snaps.empty(); }, 120));
  EXPECT_EQ(snaps, std::vector<int>{22});  // -8800 / 400
}

// Switched off, it takes no drags from the event system, but still those a column inside
// hands on; the glide they start waits until it is switched on.
TEST_F(ScrollRectSnapTest, SwitchedOffItNeitherGlidesNorFadesButStillTakesHandedOnDrags) {
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, 0));
  RecordSnaps();
  snap->SetEnabled(false);
  Drag({-20, 0}, 10);
  EXPECT_FALSE(snap->IsMoving());
  content->SetAnchoredPosition({0, 0});
  h.Step();
  MakeColumn();
  DragOnColumn();  // the list itself moves: 180 px
  EXPECT_NEAR(content->anchoredPosition().x, -180.f, 1e-3f);
  EXPECT_TRUE(log.moves.empty());
  EXPECT_TRUE(snap->IsMoving());  // the drag end still chose a target
  EXPECT_FLOAT_EQ(snap->TargetPosition(), 0.f);
  h.Step(30);
  EXPECT_NEAR(content->anchoredPosition().x, -180.f, 1e-3f);
  snap->SetEnabled(true);
  ASSERT_TRUE(h.StepUntil([&] { return !snaps.empty(); }, 120));
  EXPECT_EQ(snaps, std::vector<int>{0});
  ASSERT_FALSE(log.moves.empty());
  EXPECT_FLOAT_EQ(log.lastStep, kStep);
  EXPECT_NEAR(log.moves.back(), content->anchoredPosition().x, 1e-4f);
}

TEST_F(ScrollRectSnapTest, CollectsActiveElementsIntoTheChosenStrategy) {
  snap->ResetVisibility();  // no strategy yet: nothing to do
  probes[5]->gameObject()->SetActive(false);
  snap->doubleSideFade = false;
  snap->InitFadableObjects();
  ASSERT_NE(dynamic_cast<FadeHandler*>(snap->FadeStrategy()), nullptr);
  snap->ResetVisibility();
  EXPECT_EQ(probes[0]->alpha, 1.f);
  EXPECT_EQ(probes[5]->fades, 0);  // inactive elements are left out
  snap->doubleSideFade = true;
  snap->InitFadableObjects();
  EXPECT_NE(dynamic_cast<FadeHandlerDoubleSide*>(snap->FadeStrategy()), nullptr);
}

// A horizontal main list with snapping, holding a vertical column: a sideways drag on the
// column moves and snaps the main list.
TEST_F(ScrollRectSnapTest, ASidewaysDragOnAColumnSnapsTheListAroundIt) {
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(log, +1));
  RecordSnaps();
  ScrollRectEx* column = MakeColumn();
  DragOnColumn();
  EXPECT_EQ(column->content->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_FLOAT_EQ(snap->TargetPosition(), -400.f);  // -180 leaning on: k -0.825
  ASSERT_TRUE(h.StepUntil([&] { return !snaps.empty(); }, 120));
  EXPECT_EQ(snaps, std::vector<int>{1});
}

TEST_F(ScrollRectSnapTest, AListWhoseContentIsGoneDoesNothing) {
  RecordSnaps();
  TargetAfterDragEndAt(-900);
  ASSERT_TRUE(snap->IsMoving());
  scene().DestroyImmediate(content->gameObject());
  h.Step(3);
  PointerEventData e;
  snap->OnBeginDrag(e);
  snap->OnEndDrag(e);
  snap->SetTargetByIndex(2, 0);
  snap->InitFadableObjects();
  snap->OnBeingMoved();
  h.Step(3);
  EXPECT_TRUE(snaps.empty());
}

TEST(ScrollRectSnapRegistration, SettingsAndOperationsForSceneFiles) {
  RegisterMenuTypes();
  const TypeDesc* d = TypeRegistry::Get().Find("ScrollRectSnap");
  ASSERT_NE(d, nullptr);
  for (const char* f : {"step", "slideOffset", "doubleSideFade"}) EXPECT_NE(d->FindField(f), nullptr) << f;
  for (const char* m : {"InitFadableObjects", "ResetVisibility", "OnBeingMoved"}) EXPECT_NE(d->FindMethod(m), nullptr) << m;
  ScrollRectSnap fresh;
  EXPECT_EQ(fresh.slideOffset, 150.f);
  EXPECT_EQ(fresh.Speed(), 5.f);
}

}  // namespace
}  // namespace showroom::testing
