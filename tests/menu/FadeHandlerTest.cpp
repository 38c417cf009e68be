/*
 * Checks two strategies that fade list elements while the content scrolls. FadeHandler works from
 * the position and step passed to OnMove(): their quotient gives the focus index and its fraction
 * the focus's fade. FadeHandlerDoubleSide measures world distances to a centre marker, picks
 * neighbours by sibling index and also sets depths. Its tests therefore move the content before
 * calling OnMove(), whereas the one-sided tests pass positions alone. Probes record the requested
 * fades, and an empty record means the element was left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/TestHarness.h"
#include "menu/FadeHandler.h"
#include "menu/FadeHandlerDoubleSide.h"

namespace showroom::test {
namespace {

// Records what the strategy asked for, before any clamp.
class FadeProbe : public Component, public IFadeble {
 public:
  std::vector<float> asked;
  Transform* TransformObject() const override { return transform(); }
  float AlphaValue() const override { return asked.empty() ? 0.f : asked.back(); }
  void Fade(float degree) override { asked.push_back(degree); }
  // NaN equals nothing, so a check on an element that was never faded fails instead of passing as
  // 0.
  float Last() const { return asked.empty() ? std::numeric_limits<float>::quiet_NaN() : asked.back(); }
};

// A viewport with a content (child 0) and a centre marker (child 1) at the world origin; the
// content holds elements STEP apart along x.
class FadeHandlerFixture : public ::testing::Test {
 protected:
  static constexpr float STEP = 400.f;

  void Build(int count) {
    Scene::SetActive(&h.scene());
    viewport = h.scene().CreateObject("Viewport");
    content = h.scene().CreateObject("Content", viewport->transform());
    // The marker must be created after the content, as it is expected to be child 1 of the
    // viewport.
    marker = h.scene().CreateObject("Centre", viewport->transform());
    for (int i = 0; i < count; ++i) {
      SceneObject* e = h.scene().CreateObject("Option" + std::to_string(i), content->transform());
      // Depth 7 is neither of the depths the two-sided strategy sets (-50 and 100), so an element
      // it has not moved can be recognised.
      e->transform()->SetLocalPosition({STEP * i, 0.f, 7.f});
      probes.push_back(e->AddComponent<FadeProbe>());
    }
  }
  std::vector<IFadeble*> Elements() const { return {probes.begin(), probes.end()}; }
  // Content at x: element i sits at x + i * STEP from the marker.
  void ContentAt(float x) { content->transform()->SetLocalPosition({x, 0.f, 0.f}); }
  float Z(int i) const { return probes[i]->transform()->localPosition().z; }
  // The two-sided strategy measures in 3D and moves depths as it goes: with the marker at the
  // focus depth, a second pass sees the settled depths.
  void Settle(FadeHandlerDoubleSide& f, float x) {
    marker->transform()->SetLocalPosition({0.f, 0.f, FadeHandlerDoubleSide::FOCUS_DEPTH});
    ContentAt(x);
    f.OnMove(x, STEP);
    // Repeating the same position means no forward movement, so SlideOffsetHelper() is -1 after
    // Settle().
    f.OnMove(x, STEP);
  }

  TestHarness h;
  SceneObject *viewport = nullptr, *content = nullptr, *marker = nullptr;
  std::vector<FadeProbe*> probes;
};

using OneSidedFade = FadeHandlerFixture;

TEST_F(OneSidedFade, StartsWithNoDirectionAndTheFirstElement) {
  Build(3);
  FadeHandler f(Elements());
  EXPECT_EQ(f.SlideOffsetHelper(), 0);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 0);
  EXPECT_EQ(f.oldPosition, 0.f);
}

TEST_F(OneSidedFade, ForwardThenBackAtStep400) {
  Build(4);
  FadeHandler f(Elements());
  f.OnMove(-500.f, STEP);
  // 600 / 400 = 1.5 puts the focus on element 1 with a fade of 1 - 0.5 = 0.5. The falling position
  // counts as forward, so the direction is 1.
  f.OnMove(-600.f, STEP);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 1);
  EXPECT_EQ(f.SlideOffsetHelper(), 1);
  EXPECT_FLOAT_EQ(probes[0]->Last(), 0.f) << "the element scrolled past is hidden";
  EXPECT_FLOAT_EQ(probes[1]->Last(), 0.5f) << "halfway to the next element";
  EXPECT_TRUE(probes[2]->asked.empty());

  // 500 / 400 = 1.25 keeps the focus on element 1 and raises its fade to 0.75. The position rose,
  // so the direction turns to -1, and element 2 is restored because it now lies behind the
  // movement.
  f.OnMove(-500.f, STEP);
  EXPECT_EQ(f.SlideOffsetHelper(), -1);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 1);
  EXPECT_FLOAT_EQ(probes[2]->Last(), 1.f) << "the next element is made opaque again";
  EXPECT_FLOAT_EQ(probes[1]->Last(), 0.75f);
  EXPECT_TRUE(probes[3]->asked.empty());
  EXPECT_EQ(f.oldPosition, -500.f);
}

TEST_F(OneSidedFade, FadeFollowsThePositionBetweenElements) {
  Build(4);
  struct Case {
    float pos;
    int focus;
    // The fade is 1 minus the fraction of position over step. For -1199 the quotient is 2.9975, so
    // element 2 is almost gone at 0.0025, or 1/400; at -400 the fraction is 0 and element 1 is
    // fully opaque.
    float fade;
  } cases[] = {{0.f, 0, 1.f}, {-100.f, 0, 0.75f}, {-400.f, 1, 1.f}, {-1000.f, 2, 0.5f}, {-1199.f, 2, 1.f / 400.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    // A new handler for each case keeps the previous position from affecting the result.
    FadeHandler f(Elements());
    f.OnMove(c.pos, STEP);
    EXPECT_EQ(f.IndexOfElementInTheMiddle(), c.focus);
    EXPECT_NEAR(probes[c.focus]->Last(), c.fade, 1e-5f);
  }
}

TEST_F(OneSidedFade, HideAndResetCoverTheElementsBeforeTheFocus) {
  Build(4);
  FadeHandler f(Elements());
  f.HideObjectsOutOfRange();
  for (auto* p : probes) EXPECT_TRUE(p->asked.empty()) << "nothing is before element 0";
  // In this strategy currentFadeble is an index and can be set directly. In the two-sided one it
  // is a pointer to the element.
  f.currentFadeble = 2;
  f.HideObjectsOutOfRange();
  EXPECT_EQ(probes[0]->asked, std::vector<float>{0.f});
  EXPECT_EQ(probes[1]->asked, std::vector<float>{0.f});
  EXPECT_TRUE(probes[2]->asked.empty());
  EXPECT_TRUE(probes[3]->asked.empty());
  f.ResetFades();
  for (auto* p : probes) EXPECT_FLOAT_EQ(p->Last(), 1.f);
}

TEST_F(OneSidedFade, PositionsOffTheListAndEmptyOrDegenerateInputDoNotFail) {
  Build(3);
  FadeHandler f(Elements());
  f.OnMove(300.f, STEP);  // elastic over-scroll before the first element
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 0);
  f.OnMove(-5000.f, STEP);  // far past the last one
  // 5000 / 400 = 12.5 gives index 12 although there are three elements. The index is not clamped,
  // so a caller must check it before using it on a list.
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 12);
  f.HideObjectsOutOfRange();
  for (auto* p : probes) EXPECT_FLOAT_EQ(p->Last(), 0.f);
  // A zero step, NaN and infinity give no usable index. No expectation follows; the calls just
  // have to return.
  f.OnMove(-800.f, 0.f);
  f.OnMove(std::numeric_limits<float>::quiet_NaN(), STEP);
  f.OnMove(-std::numeric_limits<float>::infinity(), STEP);

  FadeHandler empty({});
  empty.OnMove(-500.f, STEP);
  empty.HideObjectsOutOfRange();
  empty.ResetFades();
  // The index comes from the position alone, 500 / 400 = 1.25, so even an empty list reports 1.
  EXPECT_EQ(empty.IndexOfElementInTheMiddle(), 1);
}

TEST_F(OneSidedFade, DestroyedElementsAreLeftAlone) {
  Build(3);
  FadeHandler f(Elements());
  // The handler still holds this element, and ResetFades() has to pass over it and reach the one
  // behind it.
  h.scene().DestroyImmediate(probes[1]->gameObject());
  f.ResetFades();
  EXPECT_FLOAT_EQ(probes[0]->Last(), 1.f);
  EXPECT_FLOAT_EQ(probes[2]->Last(), 1.f);
}

using TwoSidedFade = FadeHandlerFixture;

TEST_F(TwoSidedFade, FocusOnTheMarkerComesForwardAndNeighboursFadeByDistance) {
  Build(7);
  FadeHandlerDoubleSide f(Elements());
  Settle(f, -3 * STEP);  // element 3 on the marker
  EXPECT_EQ(f.currentFadeble, probes[3]);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 3);
  EXPECT_EQ(f.SlideOffsetHelper(), -1) << "the second pass did not move";
  struct Case {
    int i;
    float fade, z;
  } cases[] = {{3, 1.f, -50.f}, {2, 1.f, 100.f}, {4, 1.f, 100.f}, {1, 0.5f, 100.f},
               {5, 0.5f, 100.f}, {0, 0.f, 7.f},   {6, 0.f, 7.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_FLOAT_EQ(probes[c.i]->Last(), c.fade);
    EXPECT_FLOAT_EQ(Z(c.i), c.z);
  }
  EXPECT_FLOAT_EQ(probes[3]->transform()->localPosition().x, 3 * STEP) << "only the depth changes";
}

TEST_F(TwoSidedFade, ElementsTwoAwayRiseAsTheyNearTheMarker) {
  Build(5);
  FadeHandlerDoubleSide f(Elements());
  // (D2 - D1) / (D2 / 2) + 1/2, with the 150 units of depth between focus and neighbours.
  auto expected = [](float toMarkerX, float toFocusX) {
    // The marker and the focus are at depth -50 and the faded elements at 100, hence the 150 in
    // both distances.
    float d1 = std::hypot(toMarkerX, 150.f), d2 = std::hypot(toFocusX, 150.f);
    return (d2 - d1) / (d2 * 0.5f) + 0.5f;
  };
  Settle(f, -2 * STEP + 100.f);  // element 2 is 100 right of the marker
  ASSERT_EQ(f.IndexOfElementInTheMiddle(), 2);
  // Element 0 is 700 from the marker and 800 from the focus along x. With depth that makes about
  // 715.9 and 813.9, so the fade is 98.0 / 407.0 + 0.5, about 0.74.
  EXPECT_NEAR(probes[0]->Last(), expected(700.f, 800.f), 1e-4f);  // about 0.74
  EXPECT_NEAR(probes[4]->Last(), expected(900.f, 800.f), 1e-4f);  // about 0.25
  EXPECT_GT(probes[0]->Last(), 0.7f);
  EXPECT_LT(probes[4]->Last(), 0.3f);

  // Now the focus is 100 left of the marker, so elements 0 and 4 swap values. One pass is enough
  // because the depths are already settled.
  ContentAt(-2 * STEP - 100.f);
  f.OnMove(-2 * STEP - 100.f, STEP);
  EXPECT_EQ(f.SlideOffsetHelper(), 1);
  EXPECT_NEAR(probes[0]->Last(), expected(900.f, 800.f), 1e-4f);
  EXPECT_NEAR(probes[4]->Last(), expected(700.f, 800.f), 1e-4f);
  ContentAt(-2 * STEP);
  f.OnMove(-2 * STEP, STEP);
  EXPECT_EQ(f.SlideOffsetHelper(), -1);
}

TEST_F(TwoSidedFade, TiesKeepTheEarlierAndFarAwayKeepsThePreviousFocus) {
  Build(3);
  FadeHandlerDoubleSide f(Elements());
  // The elements are 200 to either side of the marker and both start at depth 7, so their 3D
  // distances are equal and the first one found wins.
  ContentAt(-STEP / 2);  // elements 0 and 1 equally far
  f.OnMove(-STEP / 2, STEP);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 0);
  ContentAt(-STEP);
  f.OnMove(-STEP, STEP);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 1);
  ContentAt(50000.f);
  f.OnMove(50000.f, STEP);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 1) << "nothing nearer than 10000";
  EXPECT_EQ(f.SlideOffsetHelper(), -1);
}

TEST_F(TwoSidedFade, SiblingIndexNotArrayIndexDecidesNeighbours) {
  Build(5);
  // The array lists the elements in reverse; the neighbour test uses the hierarchy.
  std::vector<IFadeble*> reversed(probes.rbegin(), probes.rend());
  FadeHandlerDoubleSide f(reversed);
  Settle(f, -STEP);
  // Element 1 is entry 3 of the reversed array, yet the reported index is 1, its place among its
  // siblings.
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 1);
  EXPECT_FLOAT_EQ(probes[0]->Last(), 1.f);
  EXPECT_FLOAT_EQ(probes[3]->Last(), 0.5f);
  EXPECT_FLOAT_EQ(probes[4]->Last(), 0.f);
}

TEST_F(TwoSidedFade, ResetHideAndEmptyLists) {
  Build(3);
  FadeHandlerDoubleSide f(Elements());
  EXPECT_EQ(f.SlideOffsetHelper(), 0);
  EXPECT_EQ(f.currentFadeble, nullptr);
  ContentAt(-2 * STEP);
  // The query picks the focus from the distances without fading anything. HideObjectsOutOfRange()
  // asks for no fades here either, which is why the probes are still empty.
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 2) << "asking finds the focus first";
  f.HideObjectsOutOfRange();
  for (auto* p : probes) EXPECT_TRUE(p->asked.empty());
  f.ResetFades();
  for (auto* p : probes) EXPECT_EQ(p->asked, std::vector<float>{1.f});

  FadeHandlerDoubleSide empty({});
  // With no focus to take a sibling index from, the result is 0, where the one-sided strategy
  // still computes one from the position.
  EXPECT_EQ(empty.IndexOfElementInTheMiddle(), 0);
  empty.OnMove(-100.f, STEP);
  empty.ResetFades();
}

TEST_F(TwoSidedFade, ElementsWithoutAMarkerOrDestroyedDoNotFail) {
  Build(3);
  h.scene().DestroyImmediate(marker);
  FadeHandlerDoubleSide f(Elements());
  f.OnMove(0.f, STEP);
  EXPECT_EQ(f.currentFadeble, nullptr);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 0);

  // The same handler finds this new marker, so the marker is looked up after construction and may
  // appear late.
  marker = h.scene().CreateObject("Centre", viewport->transform());
  f.OnMove(0.f, STEP);
  ASSERT_EQ(f.currentFadeble, probes[0]);
  // This destroys the current focus. The next move must drop it and choose element 1, whose
  // sibling index has fallen from 1 to 0 and no longer matches its place in the array.
  h.scene().DestroyImmediate(probes[0]->gameObject());
  f.OnMove(-STEP, STEP);
  EXPECT_EQ(f.IndexOfElementInTheMiddle(), 0) << "element 1 is now first among its siblings";
  EXPECT_FLOAT_EQ(probes[1]->Last(), 1.f);
}

}  // namespace
}  // namespace showroom::test
