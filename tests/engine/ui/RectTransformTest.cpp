/*
 * Pins the arithmetic that turns anchors, pivot, anchored position and size delta into a world
 * rectangle, and the reverse path from a moved transform back to its anchored position. Three
 * tests place a child in a parent of known position and size and read the corners at once, without
 * stepping a frame. The last two work on canvases, whose position and scale are read after a step.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace showroom::testing {
namespace {

class RectTransformTest : public UiTestScene {};

struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Expected world corners (bottom-left, top-right) inside a 1000x500 parent whose lower-left
  // corner is at (100, 200).
  glm::vec2 bottomLeft, topRight;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  // The size is the anchor span times the parent size plus sizeDelta, and the pivot is then placed
  // relative to the anchors. For "stretch all, inset 10" that gives 1000 - 20 = 980 by 500 - 20 =
  // 480 around (600, 450), so the corners are (110, 210) and (1090, 690).
  const AnchorCase cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 400}, {700, 500}},
      {"centre pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {600, 450}, {800, 550}},
      {"top-left corner, offset", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {110, 580}, {310, 680}},
      {"stretch all, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 210}, {1090, 690}},
      {"stretch vertically at the left", {0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {50, 0}, {130, 200}, {180, 700}},
      {"stretch horizontally at the top, pivot top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40}, {100, 655}, {1100, 695}},
      {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100}, {990, 400}, {1090, 500}},
  };
  auto* parent = MakeRect("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {1000, 500});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = MakeRect(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
    auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f);
    Rect r = rt->rect();
    EXPECT_NEAR(r.width, c.topRight.x - c.bottomLeft.x, 1e-3f);
    // The local rect is measured from the pivot, so a 200 wide rectangle with a centred pivot
    // starts at x = -100.
    EXPECT_NEAR(r.x, -c.pivot.x * r.width, 1e-3f);
  }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizesOrMoves) {
  auto* parent = MakeRect("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  // Anchors and pivot are all at the top right, so the child's top-right corner sits on the
  // parent's and follows it.
  auto* child = MakeRect("child", parent, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  EXPECT_NEAR(child->GetWorldCorners()[2].x, 400.f, 1e-3f);
  parent->SetSizeDelta({600, 400});
  EXPECT_NEAR(child->GetWorldCorners()[2].x, 600.f, 1e-3f);
  parent->SetAnchoredPosition({100, 0});
  // The parent's right edge is now at 100 + 600.
  EXPECT_NEAR(child->GetWorldCorners()[2].x, 700.f, 1e-3f);
  // Moving the transform directly keeps the anchored position in step.
  child->SetLocalPosition({-100, -100, 0});
  // Local (-100, -100) from the parent's pivot; the anchor point is its top-right (600, 400).
  EXPECT_NEAR(child->anchoredPosition().x, -700.f, 1e-3f);
  EXPECT_NEAR(child->anchoredPosition().y, -500.f, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsAreTheSameRectangleSeenDifferently) {
  auto* parent = MakeRect("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  auto* rt = MakeRect("r", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Each offset is measured from its own anchor corner, so a positive minimum and a negative
  // maximum both move inwards: the right edge is 400 - 30 = 370 and the top 300 - 40 = 260.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  auto c = rt->GetWorldCorners();
  EXPECT_NEAR(c[0].x, 10.f, 1e-3f);
  EXPECT_NEAR(c[0].y, 20.f, 1e-3f);
  EXPECT_NEAR(c[2].x, 370.f, 1e-3f);
  EXPECT_NEAR(c[2].y, 260.f, 1e-3f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 100);
  c = rt->GetWorldCorners();
  // Corner 1 is the top-left one. The inset counts down from the parent's top, 300 - 15 = 285, and
  // the size from there, 285 - 100 = 185.
  EXPECT_NEAR(c[1].y, 285.f, 1e-3f);
  EXPECT_NEAR(c[0].y, 185.f, 1e-3f);
  // The argument is the final width, not a sizeDelta; with anchors spanning the 400 wide parent
  // the delta would have to be -300.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100.f, 1e-3f);
}

TEST_F(RectTransformTest, AddingReplacesThePlainTransformKeepingItsPose) {
  SceneObject* o = scene().CreateObject("plain");
  o->transform()->SetLocalPosition({5, 6, 7});
  auto* rt = o->AddComponent<RectTransform>();
  // The object's transform is now a different component, so a pointer taken before the add must
  // not be used as its transform any more.
  EXPECT_EQ(o->transform(), rt);
  EXPECT_EQ(rt->localPosition(), glm::vec3(5, 6, 7));
}

TEST_F(RectTransformTest, ANewCanvasCoversTheScreenInItsFirstFrame) {
  SceneObject* o = scene().CreateObject("Second");
  auto* c = o->AddComponent<Canvas>();
  auto* child = MakeRect("child", c->rectTransform(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100});
  h.Step();
  // The canvas pivot sits at the middle of the 2560x1440 screen, while the child is still placed
  // from the lower-left corner.
  EXPECT_EQ(glm::vec2(c->rectTransform()->position()), glm::vec2(1280, 720));
  EXPECT_EQ(glm::vec2(child->GetWorldCorners()[0]), glm::vec2(10, 20));
}

// A match of 0 follows the width ratio, 1 the height ratio, and values between blend them
// geometrically. For 1280x1440 against 2560x1440 the ratios are 0.5 and 1, so a match of 0.5 gives
// sqrt(0.5 * 1) = 0.7071.
struct ScalerCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(RectTransformTest, ScalerFitsTheReferenceResolution) {
  const ScalerCase cases[] = {
      {2560, 1440, 0.f, 1.f}, {1280, 720, 0.f, 0.5f}, {1280, 720, 1.f, 0.5f},
      {1280, 1440, 0.f, 0.5f}, {1280, 1440, 1.f, 1.f}, {1280, 1440, 0.5f, 0.70710678f},
  };
  auto* scaler = canvasObject->GetComponent<CanvasScaler>();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    scaler->matchWidthOrHeight = c.match;
    Screen::SetSize(c.width, c.height);
    // The new screen size and match value reach the canvas during the frame, so the scale is read
    // after it.
    h.Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    // The canvas covers the screen exactly.
    auto corners = canvasRect->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.f, 1e-2f);
    EXPECT_NEAR(corners[2].x, float(c.width), 1e-2f);
    EXPECT_NEAR(corners[2].y, float(c.height), 1e-2f);
  }
}

}  // namespace
}  // namespace showroom::testing
