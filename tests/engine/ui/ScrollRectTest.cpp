#include <cmath>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"

namespace showroom::testing {
namespace {

// Hands drags that run across its own direction to every drag handler above it, as a nested
// menu list does.
class CrossDragScrollRect : public ScrollRect {
 public:
  void OnInitializePotentialDrag(PointerEventData& e) override {
    ForParents<IInitializePotentialDragHandler>([&](auto& h) { h.OnInitializePotentialDrag(e); });
    ScrollRect::OnInitializePotentialDrag(e);
  }
  void OnBeginDrag(PointerEventData& e) override {
    float dx = std::abs(e.delta.x), dy = std::abs(e.delta.y);
    routeToParent = (!horizontal && dx > dy) || (!vertical && dx < dy);
    if (routeToParent) ForParents<IBeginDragHandler>([&](auto& h) { h.OnBeginDrag(e); });
    else ScrollRect::OnBeginDrag(e);
  }
  void OnDrag(PointerEventData& e) override {
    if (routeToParent) ForParents<IDragHandler>([&](auto& h) { h.OnDrag(e); });
    else ScrollRect::OnDrag(e);
  }
  void OnEndDrag(PointerEventData& e) override {
    if (routeToParent) ForParents<IEndDragHandler>([&](auto& h) { h.OnEndDrag(e); });
    else ScrollRect::OnEndDrag(e);
    routeToParent = false;
  }
  bool routeToParent = false;

 private:
  template <typename I, typename F> void ForParents(F&& fn) {
    for (SceneObject* p = gameObject()->parent(); p; p = p->parent())
      for (I* h : ExecuteEvents::GetHandlers<I>(*p)) fn(*h);
  }
};

class ScrollRectTest : public UiTestScene {
 protected:
  // A 400x400 view centred on the screen over content 400 wide and 1600 tall, top-aligned.
  template <typename S = ScrollRect> S* MakeScrollView(const std::string& name, RectTransform* parent,
                                                      glm::vec2 contentSize, glm::vec2 center = {1280, 720}) {
    Image* view = MakeBox(name, parent, center, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<S>();
    auto* c = MakeRect(name + "-content", view->rectTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, contentSize);
    scroll->content = c;
    return scroll;
  }
  // A drag of one finger: down, `steps` moves of `step` pixels, one frame each; not released.
  void DragBy(glm::vec2 from, glm::vec2 step, int steps, int finger = 0) {
    Down(finger, from);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
      Move(finger, from + step * float(i));
      h.Step();
    }
  }
};

TEST_F(ScrollRectTest, DragMovesTheContentAndReleaseCoastsWithDeceleration) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  scroll->horizontal = false;
  int changes = 0;
  scroll->onValueChanged.AddListener(Action<>([&] { ++changes; }));
  DragBy({1280, 720}, {0, 20}, 10);
  // The drag begins at the first move (past the 10 pixel threshold); the content follows the
  // finger from there: 9 more moves of 20 pixels.
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 180.f, 1e-3f);
  EXPECT_EQ(changes, 9);
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 0.f);
  Up(0);
  h.Step();
  float v1 = scroll->velocity().y;
  EXPECT_NEAR(v1, v0 * std::pow(0.135f, DT), 1e-2f);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 180.f + v1 * DT, 1e-2f);
  float last = scroll->content->anchoredPosition().y;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    float y = scroll->content->anchoredPosition().y;
    EXPECT_GE(y, last);
    last = y;
  }
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.f));
  EXPECT_GT(last, 200.f);
  EXPECT_LE(last, 1200.f);  // never past the end (content 1600 - view 400)
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - last / 1200.f, 1e-3f);
}

TEST_F(ScrollRectTest, PulledPastTheEdgeStretchesLessAndSpringsBack) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  scroll->horizontal = false;
  scroll->inertia = false;
  DragBy({1280, 720}, {0, -30}, 6);  // pull the top down: 150 px after the threshold
  float pulled = scroll->content->anchoredPosition().y;
  EXPECT_LT(pulled, -10.f);
  EXPECT_GT(pulled, -150.f);  // elastic: less than the finger travelled
  Up(0);
  float last = pulled;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    float y = scroll->content->anchoredPosition().y;
    EXPECT_GE(y, last - 1e-4f);
    EXPECT_LE(y, 0.f);
    last = y;
  }
  EXPECT_NEAR(last, 0.f, 0.5f);
}

TEST_F(ScrollRectTest, AClampedViewNeverLeavesItsContent) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  DragBy({1280, 720}, {0, -30}, 6);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(ScrollRectTest, CrossDirectionDragIsHandedToTheListAbove) {
  auto* outer = MakeScrollView("outer", nullptr, {400, 1600});
  outer->horizontal = false;
  // A horizontal-only row inside the outer content, under the finger.
  auto* row = MakeScrollView<CrossDragScrollRect>("row", nullptr, {1600, 400});
  row->vertical = false;
  row->gameObject()->transform()->SetParent(outer->content.Get(), true);

  DragBy({1280, 720}, {0, 20}, 10);  // vertical
  EXPECT_TRUE(row->routeToParent);
  EXPECT_NEAR(outer->content->anchoredPosition().y, 180.f, 1e-3f);
  EXPECT_EQ(row->content->anchoredPosition(), glm::vec2(0.f));
  Up(0);
  h.Step();
  EXPECT_FALSE(row->routeToParent);
  outer->StopMovement();
  float outerY = outer->content->anchoredPosition().y;

  // The row moved up with the outer content; drag on its middle.
  DragBy({1280, 900}, {-20, 0}, 10);  // along the row
  EXPECT_FALSE(row->routeToParent);
  EXPECT_NEAR(row->content->anchoredPosition().x, -180.f, 1e-3f);
  EXPECT_NEAR(outer->content->anchoredPosition().y, outerY, 1e-3f);
  Up(0);
  h.Step();

  // Equal movement on both axes stays with the row.
  DragBy({1280, 900}, {-15, 15}, 2);
  EXPECT_FALSE(row->routeToParent);
  Up(0);
  h.Step();
}

TEST_F(ScrollRectTest, HandlersAreFoundByKindEnabledOrNot) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  scroll->SetEnabled(false);
  SceneObject& o = *scroll->gameObject();
  EXPECT_EQ(ExecuteEvents::GetHandlers<IBeginDragHandler>(o).size(), 1u);
  EXPECT_EQ(ExecuteEvents::GetHandlers<IScrollHandler>(o).size(), 1u);
  EXPECT_FALSE(ExecuteEvents::CanHandle<IBeginDragHandler>(o));
  EXPECT_TRUE(ExecuteEvents::GetHandlers<IPointerClickHandler>(o).empty());
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  h.Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);  // top shown
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 1200.f, 1e-2f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 600.f, 1e-2f);
}

TEST_F(ScrollRectTest, WheelScrollsTheHoveredView) {
  auto* scroll = MakeScrollView("list", nullptr, {400, 1600});
  scroll->horizontal = false;
  scroll->scrollSensitivity = 40.f;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  h.Feed(InputEvent::MouseMove({1280, 720}));
  h.Step();
  h.Feed(InputEvent::Wheel(-2.f));  // towards the user: further down the list
  h.Step();
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 80.f, 1e-3f);
  h.Feed(InputEvent::MouseMove({100, 100}));
  h.Step();
  h.Feed(InputEvent::Wheel(-2.f));  // not over the view
  h.Step();
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 80.f, 1e-3f);
}

}  // namespace
}  // namespace showroom::testing
