/*
 * Checks the helpers that apply anchor and pivot presets to a rectangle, and that both preset
 * enums are registered by name. Table-driven cases start from a new rectangle whose values match
 * no preset, so a value that was written can be told from one left alone. SetAnchor must write
 * position and anchors but keep the pivot, while SetPivot must leave position and anchors as they
 * were.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/RectTransform.h"
#include "menu/RectTransformExtensions.h"
#include "menu/RegisterMenuTypes.h"

namespace showroom {
namespace {

class RectTransformExtensionsTest : public ::testing::Test {
 protected:
  // A rectangle with anchors, pivot and position none of the presets give.
  RectTransform* Fresh() {
    // Each call makes another rectangle in the harness scene, so no case inherits what an earlier
    // one wrote.
    auto* rt = h.scene().CreateObject("rect")->AddComponent<RectTransform>();
    rt->SetAnchors(kOddMin, kOddMax);
    rt->SetPivot(kOddPivot);
    // Away from zero, so SetAnchor with offsets 0, 0 has to write the position to pass.
    rt->SetAnchoredPosition({7, 9});
    return rt;
  }
  // The presets use 0, 0.5 and 1; none of these components is one of those, so an untouched anchor
  // or pivot is recognisable.
  static constexpr glm::vec2 kOddMin{0.25f, 0.3f}, kOddMax{0.75f, 0.6f}, kOddPivot{0.2f, 0.8f};
  TestHarness h{1.f / 30.f};
};

TEST_F(RectTransformExtensionsTest, AnchorPresetsSetPositionThenAnchors) {
  struct Case {
    AnchorPresets preset;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
      {AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
      {AnchorPresets::TopRight, {1, 1}, {1, 1}},
      {AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
      {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
      {AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
      {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
      {AnchorPresets::BottomRight, {1, 0}, {1, 0}},
      {AnchorPresets::BottomStretch, kOddMin, kOddMax},  // anchors left alone
      {AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
      {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
      {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
      {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
      {AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
      {AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
      {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
      {static_cast<AnchorPresets>(17), kOddMin, kOddMax},
      {static_cast<AnchorPresets>(-1), kOddMin, kOddMax},
  };
  // Pins the last preset at 16, which makes the casts 17 and -1 in the table fall just outside the
  // range. For those the offsets are still applied, but the anchors stay at kOddMin and kOddMax.
  ASSERT_EQ(static_cast<int>(AnchorPresets::StretchAll), 16);
  for (const Case& c : cases) {
    // The cases share the same assertions, so the trace adds the preset's number to a failure
    // message.
    SCOPED_TRACE(static_cast<int>(c.preset));
    RectTransform* rt = Fresh();
    RectTransformExtensions::SetAnchor(rt, c.preset, 0, 0);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rt->anchorMin(), c.min);
    EXPECT_EQ(rt->anchorMax(), c.max);
    EXPECT_EQ(rt->pivot(), kOddPivot);
    // Other offsets land as given, whatever the preset.
    RectTransformExtensions::SetAnchor(rt, c.preset, -30, 45);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-30, 45));
  }
  // There is nothing to compare afterwards; the test passes if the call returns without touching
  // the null pointer.
  RectTransformExtensions::SetAnchor(nullptr, AnchorPresets::StretchAll, 0, 0);  // no rectangle: nothing
}

TEST_F(RectTransformExtensionsTest, PivotPresetsSetOnlyThePivot) {
  struct Case {
    PivotPresets preset;
    glm::vec2 pivot;
  };
  // The nine named presets combine 0, 0.5 and 1 on each axis, with y = 1 at the top. The casts 9
  // and -1 name no preset and must leave the pivot at (0.2, 0.8).
  const Case cases[] = {
      {PivotPresets::TopLeft, {0, 1}},        {PivotPresets::TopCenter, {0.5f, 1}},
      {PivotPresets::TopRight, {1, 1}},       {PivotPresets::MiddleLeft, {0, 0.5f}},
      {PivotPresets::MiddleCenter, {0.5f, 0.5f}}, {PivotPresets::MiddleRight, {1, 0.5f}},
      {PivotPresets::BottomLeft, {0, 0}},     {PivotPresets::BottomCenter, {0.5f, 0}},
      {PivotPresets::BottomRight, {1, 0}},    {static_cast<PivotPresets>(9), kOddPivot},
      {static_cast<PivotPresets>(-1), kOddPivot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    RectTransform* rt = Fresh();
    RectTransformExtensions::SetPivot(rt, c.preset);
    EXPECT_EQ(rt->pivot(), c.pivot);
    EXPECT_EQ(rt->anchorMin(), kOddMin);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(7, 9));
  }
}

TEST_F(RectTransformExtensionsTest, PresetNamesForSceneFiles) {
  // The lookup below is by string, so the menu types have to be registered first.
  RegisterMenuTypes();
  for (const char* name : {"AnchorPresets", "PivotPresets"}) {
    const TypeDesc* d = TypeRegistry::Get().Find(name);
    // Ends the test on a missing name, before d is dereferenced.
    ASSERT_NE(d, nullptr) << name;
    EXPECT_EQ(d->category, TypeCategory::Enum);
  }
}

}  // namespace
}  // namespace showroom
