#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "menu/RegisterMenuTypes.h"
#include "menu/ScrollRectEx.h"
#include "tests/engine/ui/UiTestScene.h"

namespace showroom::testing {
namespace {

// Counts the drag events that reach an object, whether or not it is switched on.
class DragRecorder : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  void OnInitializePotentialDrag(PointerEventData&) override { ++potential; }
  void OnBeginDrag(PointerEventData&) override { ++begin; }
  void OnDrag(PointerEventData&) override { ++drag; }
  void OnEndDrag(PointerEventData&) override { ++end; }
  int potential = 0, begin = 0, drag = 0, end = 0;
};

// A 400x400 outer list centred on the screen over content 1600x1600 scrolled to (-400, 400);
// in it an inner list 400x200 at screen x 1080..1480, y 720..920 over content 1600x1600.
class ScrollRectExTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    RegisterMenuTypes();
    Build();
  }
  // The holder, its recorder and the two lists, made afresh (the old ones go).
  void Build() {
    if (holder) scene().DestroyImmediate(holder->gameObject());
    holder = MakeRect("holder", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    recorder = holder->gameObject()->AddComponent<DragRecorder>();
    outer = MakeList("outer", holder, {0.5f, 0.5f}, {0, 0}, {400, 400});
    inner = MakeList("inner", outer->content.Get(), {0, 1}, {400, -400}, {400, 200});
    // Both contents start away from their ends so either direction can move them.
    outer->content->SetAnchoredPosition(kStart);
    inner->content->SetAnchoredPosition(kStart);
  }
  static constexpr glm::vec2 kStart{-400, 400};

  ScrollRectEx* MakeList(const std::string& name, RectTransform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* view = MakeRect(name, parent, anchor, anchor, anchor, pos, size);
    view->gameObject()->AddComponent<Image>();
    auto* s = view->gameObject()->AddComponent<ScrollRectEx>();
    s->inertia = false;
    s->movementType = ScrollRect::MovementType::Clamped;
    s->content = MakeRect(name + "-content", view, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1600, 1600});
    return s;
  }

  // One finger: down on the inner list, `steps` moves of `step`, released.
  void Drag(glm::vec2 step, int steps = 10, bool release = true) {
    glm::vec2 from{1280, 820};
    Down(0, from);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
      Move(0, from + step * float(i));
      h.Step();
    }
    if (release) {
      Up(0);
      h.Step();
    }
  }

  RectTransform* holder = nullptr;
  DragRecorder* recorder = nullptr;
  ScrollRectEx* outer = nullptr;
  ScrollRectEx* inner = nullptr;
};

// Who scrolls for a drag on the inner list, by the lists' directions and the drag's.
TEST_F(ScrollRectExTest, CrossDirectionDragsGoToTheAncestorsAndOwnDirectionStays) {
  struct Case {
    const char* name;
    bool outerHorizontal, innerHorizontal;  // each list scrolls in one direction only
    glm::vec2 step;
    bool handedOn;
  };
  const Case cases[] = {
      {"vertical drag on a horizontal row", false, true, {0, 20}, true},
      {"horizontal drag on a vertical column", true, false, {-20, 0}, true},
      {"along a horizontal row", false, true, {-20, 0}, false},
      {"along a vertical column", true, false, {0, 20}, false},
      {"diagonal begin with equal x and y", false, true, {-20, 20}, false},
      {"mostly vertical on a horizontal row", false, true, {-10, 20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    outer->horizontal = c.outerHorizontal;
    outer->vertical = !c.outerHorizontal;
    inner->horizontal = c.innerHorizontal;
    inner->vertical = !c.innerHorizontal;
    h.Step();
    Drag(c.step, 10, /*release=*/false);
    EXPECT_EQ(inner->RoutesToParent(), c.handedOn);
    Up(0);
    h.Step();
    EXPECT_FALSE(inner->RoutesToParent());

    glm::vec2 outerMoved = outer->content->anchoredPosition() - kStart;
    glm::vec2 innerMoved = inner->content->anchoredPosition() - kStart;
    // The drag begins at the first move (past the threshold) and the content follows the 9
    // moves after it along the list's own axis.
    glm::vec2 travelled = c.step * 9.f;
    if (c.handedOn) {
      EXPECT_EQ(innerMoved, glm::vec2(0.f));
      glm::vec2 along = c.outerHorizontal ? glm::vec2(travelled.x, 0) : glm::vec2(0, travelled.y);
      EXPECT_NEAR(outerMoved.x, along.x, 1e-3f);
      EXPECT_NEAR(outerMoved.y, along.y, 1e-3f);
      EXPECT_EQ(recorder->begin, 1);
      EXPECT_EQ(recorder->drag, 10);  // the begin frame drags too
      EXPECT_EQ(recorder->end, 1);
    } else {
      EXPECT_EQ(outerMoved, glm::vec2(0.f));
      glm::vec2 along = c.innerHorizontal ? glm::vec2(travelled.x, 0) : glm::vec2(0, travelled.y);
      EXPECT_NEAR(innerMoved.x, along.x, 1e-3f);
      EXPECT_NEAR(innerMoved.y, along.y, 1e-3f);
      EXPECT_EQ(recorder->begin + recorder->drag + recorder->end, 0);
    }
    // A press prepares every level for a drag either way: the holder hears it from the inner
    // list and again from the outer one, which passes it up as well.
    EXPECT_EQ(recorder->potential, 2);
  }
}

TEST_F(ScrollRectExTest, AHandedOnDragReachesSwitchedOffHandlersOnEveryLevel) {
  outer->horizontal = false;
  inner->vertical = false;
  recorder->SetEnabled(false);
  auto* top = canvasObject->AddComponent<DragRecorder>();
  Drag({0, -20});
  EXPECT_EQ(recorder->begin, 1);
  EXPECT_EQ(recorder->end, 1);
  EXPECT_EQ(top->begin, 1);
  EXPECT_EQ(top->drag, 10);
  EXPECT_EQ(top->end, 1);
}

TEST_F(ScrollRectExTest, TheDecisionIsTakenAtTheBeginOfTheDrag) {
  outer->horizontal = false;
  inner->vertical = false;
  h.Step();
  // Begins vertical, then turns horizontal: the whole drag stays with the outer list.
  Down(0, {1280, 820});
  h.Step();
  Move(0, {1280, 840});
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    Move(0, {1280.f - 40.f * i, 840});
    h.Step();
  }
  Up(0);
  h.Step();
  EXPECT_EQ(inner->content->anchoredPosition(), kStart);
  EXPECT_EQ(recorder->drag, 6);
  // The next drag decides afresh.
  Drag({-20, 0});
  EXPECT_NEAR(inner->content->anchoredPosition().x, -400.f - 180.f, 1e-3f);
  EXPECT_EQ(recorder->begin, 1);
}

TEST_F(ScrollRectExTest, ActiveElementIsKeptUntilSetAgain) {
  EXPECT_EQ(inner->ActiveElement(), -1);
  // The one-int callback form option buttons are given.
  Action<int> setter = Action<int>::Of(inner, &ScrollRectEx::SetActiveElement);
  setter(3);
  EXPECT_EQ(inner->ActiveElement(), 3);
  EXPECT_EQ(outer->ActiveElement(), -1);
  inner->vertical = false;
  Drag({-20, 0});
  Drag({0, 20});
  EXPECT_EQ(inner->ActiveElement(), 3);
  // Scene wiring reaches it by name.
  const TypeDesc* d = TypeRegistry::Get().Find("ScrollRectEx");
  ASSERT_NE(d, nullptr);
  const MethodDesc* m = d->FindMethod("SetActiveElement");
  ASSERT_NE(m, nullptr);
  m->call(inner, Value{5});
  EXPECT_EQ(inner->ActiveElement(), 5);
  EXPECT_NE(d->FindField("horizontal"), nullptr);
  EXPECT_NE(d->FindField("content"), nullptr);
}

}  // namespace
}  // namespace showroom::testing
