#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRuntime.h"

namespace showroom {
namespace {

// The demo scene and its drag script, as the headless run uses them, on a 1280x720 screen.
TEST(UiDemoSceneTest, DragScriptMovesTheListUpAndItStaysInside) {
  RegisterUiTypes();
  Screen::SetSize(1280, 720);
  TestHarness h(1.f / 30.f);
  UiRuntime ui(h.loop());
  AssetStore& store = AssetStore::Get();  // the one the render and UI loaders are registered on
  store.SetRoot(SHOWROOM_DATA_DIR);
  std::string error;
  ASSERT_TRUE(SceneFile::Load(store, "scenes/ui-demo.scene.json", h.scene(), error)) << error;
  auto script = ScriptedInputSource::LoadFile(std::string(SHOWROOM_DATA_DIR) + "/input/ui-demo-drag.input", error);
  ASSERT_TRUE(script) << error;
  h.SetScript(*script);
  auto* scroll = h.scene().FindObjectOfType<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  RectTransform* content = scroll->content.Get();
  ASSERT_NE(content, nullptr);
  h.Step(5);
  // Twelve 200-high tiles, 32 apart, 64 padding above and below.
  EXPECT_NEAR(content->rect().height, 12 * 200 + 11 * 32 + 128, 1e-3f);
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(0.f));
  h.Step(55);
  float y = content->anchoredPosition().y;
  // 300 screen pixels at half scale, less the drag threshold, plus some coasting.
  EXPECT_GT(y, 500.f);
  EXPECT_LE(y, content->rect().height - scroll->viewRect()->rect().height + 1e-3f);
}

// One wheel notch towards the user, as the window host reports it (0.1 on the wheel axis), with
// the mouse over the list: the list moves down a visible step, not a fraction of a pixel.
TEST(UiDemoSceneTest, WheelNotchOverTheListScrollsItAVisibleStep) {
  RegisterUiTypes();
  Screen::SetSize(1280, 720);
  TestHarness h(1.f / 30.f);
  UiRuntime ui(h.loop());
  AssetStore& store = AssetStore::Get();
  store.SetRoot(SHOWROOM_DATA_DIR);
  std::string error;
  ASSERT_TRUE(SceneFile::Load(store, "scenes/ui-demo.scene.json", h.scene(), error)) << error;
  auto script = ScriptedInputSource::Parse("5 mouse-move 640 330\n6 wheel -0.1\n12 wheel -0.1\n", "wheel.input", error);
  ASSERT_TRUE(script) << error;
  h.SetScript(*script);
  auto* scroll = h.scene().FindObjectOfType<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  RectTransform* content = scroll->content.Get();
  ASSERT_NE(content, nullptr);
  h.Step(10);
  float one = content->anchoredPosition().y;
  // At least a third of a tile (200 high, 32 apart), at most one tile.
  EXPECT_GE(one, 232.f / 3.f);
  EXPECT_LE(one, 232.f);
  h.Step(10);
  EXPECT_NEAR(content->anchoredPosition().y, 2.f * one, 1e-3f);
}

}  // namespace
}  // namespace showroom
