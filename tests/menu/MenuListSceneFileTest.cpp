/*
 * Writes a small scene file into a temporary directory, loads it, and checks that a snapping list
 * and a simple snapping panel arrive with their authored settings. It then swaps their fade
 * handlers for recording ones, moves both contents and steps one frame. What the logs hold
 * afterwards shows that the movement events named in the file reach the snapping components.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "SnapTestDoubles.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/RectTransform.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"
#include "menu/ScrollSnapSimple.h"

namespace showroom::testing {
namespace {

// A snapping list and a simple snapping panel authored in a scene file, their movement wired
// to their fading by name, as the menu's scene does.
TEST(MenuListSceneFile, ListsAreAuthoredWithTheirSettingsAndMovementWiring) {
  RegisterSystemTypes();
  TestHarness h{1.f / 30.f};
  Scene::SetActive(&h.scene());
  auto dir = std::filesystem::path(::testing::TempDir()) / ("showroom-menu-lists-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AssetStore store;
  store.SetRoot(dir.string());
  // References go by id: content 12 is the transform of "Content", not the object 11, and target 4
  // is the snap component. The temporary stream closes at the end of this statement, so the file
  // is complete before it is loaded.
  std::ofstream(dir / "lists.scene.json") << R"({ "version": 1, "objects": [
    { "id": 1, "name": "List", "transform": { "id": 2, "type": "RectTransform", "fields": { "sizeDelta": [800, 300] } },
      "components": [
        { "id": 3, "type": "ScrollRectEx", "fields": { "content": 12, "horizontal": true, "vertical": false,
          "inertia": false, "onValueChanged": [ { "target": 4, "operation": "OnBeingMoved" } ] } },
        { "id": 4, "type": "ScrollRectSnap", "fields": { "step": 300, "slideOffset": 90, "doubleSideFade": true } } ] },
    { "id": 11, "name": "Content", "parent": 1,
      "transform": { "id": 12, "type": "RectTransform", "fields": { "sizeDelta": [3000, 300] } } },
    { "id": 21, "name": "Panel", "transform": { "id": 22, "type": "RectTransform", "fields": { "sizeDelta": [900, 300] } },
      "components": [
        { "id": 23, "type": "ScrollRect", "fields": { "content": 32, "vertical": false,
          "onValueChanged": [ { "target": 24, "operation": "OnValuChanged" } ] } },
        { "id": 24, "type": "ScrollSnapSimple", "fields": { "step": 500, "speed": 7 } } ] },
    { "id": 31, "name": "PanelContent", "parent": 21,
      "transform": { "id": 32, "type": "RectTransform", "fields": { "sizeDelta": [5000, 300] } } }
  ] })";
  std::string error;
  ASSERT_TRUE(SceneFile::Load(store, "lists.scene.json", h.scene(), error)) << error;
  auto* list = h.scene().FindObjectOfType<ScrollRectEx>();
  auto* snap = h.scene().FindObjectOfType<ScrollRectSnap>();
  auto* simple = h.scene().FindObjectOfType<ScrollSnapSimple>();
  ASSERT_TRUE(list && snap && simple);
  EXPECT_FALSE(list->vertical);
  EXPECT_EQ(list->ActiveElement(), -1);
  EXPECT_FLOAT_EQ(snap->step, 300.f);
  EXPECT_FLOAT_EQ(snap->slideOffset, 90.f);
  EXPECT_TRUE(snap->doubleSideFade);
  EXPECT_FLOAT_EQ(simple->step, 500.f);
  EXPECT_FLOAT_EQ(simple->speed, 7.f);
  // The components get their first frame with their own handlers. The recorders go in afterwards,
  // so the logs hold later movement only.
  h.Step();

  RecordingFadeHandler::Log listLog, panelLog;
  snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(listLog, 0));
  simple->SetFadeHandler(std::make_unique<RecordingFadeHandler>(panelLog, 0));
  // The content is moved directly, without a drag, so the snap can learn of it only through the
  // scroll view's value event.
  list->content->SetAnchoredPosition({-450, 0});
  // The target is two steps of 500 away. One frame of travel is enough for an entry in the log, so
  // no position is checked.
  simple->SnapToPoint({-1000, 0, 0});
  h.Step();
  ASSERT_FALSE(listLog.moves.empty());
  EXPECT_FLOAT_EQ(listLog.moves.back(), -450.f);
  EXPECT_FLOAT_EQ(listLog.lastStep, 300.f);
  ASSERT_FALSE(panelLog.moves.empty());
  EXPECT_FLOAT_EQ(panelLog.lastStep, 500.f);
  // The authored snap takes the list to the nearest element from where a drag ends.
  PointerEventData e;
  snap->OnEndDrag(e);
  // -450 / 300 = -1.5 lies midway between elements -1 and -2, and -2 * 300 gives -600.
  EXPECT_FLOAT_EQ(snap->TargetPosition(), -600.f);  // k -1.5: a tie, to the even element
  // Unloaded while the logs still exist: they are destroyed before `h`, and the handlers write
  // into them.
  h.scene().Unload();
  Scene::SetActive(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace showroom::testing
