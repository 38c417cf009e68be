#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SnapTestDoubles.h"
#include "engine/core/Action.h"
#include "menu/RegisterMenuTypes.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"
#include "tests/engine/ui/UiTestScene.h"

namespace showroom::testing {
namespace {

// The menu's level 0 in small: a vertical main list (its snapping switched off) over two
// horizontal rows that snap, each 400 tall, elements 400 apart. Row 0 covers screen y
// 720..1120 and row 1 y 320..720, both x 880..1680.
class NestedSnapListsTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    RegisterMenuTypes();
    auto* mainView = MakeRect("main", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
    mainView->gameObject()->AddComponent<Image>();
    main = mainView->gameObject()->AddComponent<ScrollRectEx>();
    main->horizontal = false;
    main->inertia = false;
    main->content = MakeRect("main-content", mainView, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {800, 1600});
    mainSnap = mainView->gameObject()->AddComponent<ScrollRectSnap>();
    mainSnap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(mainLog, 0));
    mainSnap->SetEnabled(false);
    for (int r = 0; r < 2; ++r) {
      auto* rowView = MakeRect("row" + std::to_string(r), main->content.Get(), {0, 1}, {0, 1}, {0, 1},
                               {0, -400.f * r}, {800, 400});
      rowView->gameObject()->AddComponent<Image>();
      auto* row = rowView->gameObject()->AddComponent<ScrollRectEx>();
      row->vertical = false;
      row->inertia = false;
      row->content = MakeRect("row-content", rowView, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400 * 8, 400});
      auto* snap = rowView->gameObject()->AddComponent<ScrollRectSnap>();
      snap->step = 400;
      snap->SetFadeHandler(std::make_unique<RecordingFadeHandler>(rowLog[r], 0));
      snap->SetActionOnSnap(Action<int>([this, r](int i) { rowSnaps[r].push_back(i); }));
      rows.push_back(row);
    }
    h.Step();
  }
  void Drag(glm::vec2 from, glm::vec2 step) {
    Down(0, from);
    h.Step();
    for (int i = 1; i <= 10; ++i) {
      Move(0, from + step * float(i));
      h.Step();
    }
    Up(0);
    h.Step();
  }

  ScrollRectEx* main = nullptr;
  ScrollRectSnap* mainSnap = nullptr;
  std::vector<ScrollRectEx*> rows;
  RecordingFadeHandler::Log mainLog, rowLog[2];
  std::vector<int> rowSnaps[2];
};

TEST_F(NestedSnapListsTest, ASidewaysDragSnapsItsRowOnly) {
  Drag({1280, 900}, {-30, 0});  // 270 px after the threshold on row 0
  ASSERT_TRUE(h.StepUntil([&] { return !rowSnaps[0].empty(); }, 120));
  EXPECT_EQ(rowSnaps[0], std::vector<int>{1});
  EXPECT_NEAR(rows[0]->content->anchoredPosition().x, -400.f, 0.05f);
  EXPECT_EQ(rows[1]->content->anchoredPosition().x, 0.f);
  EXPECT_TRUE(rowSnaps[1].empty());
  EXPECT_EQ(main->content->anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(NestedSnapListsTest, AnUpwardDragOnARowScrollsTheMainListAndTheRowStaysPut) {
  Drag({1280, 500}, {0, 30});  // on row 1
  EXPECT_NEAR(main->content->anchoredPosition().y, 270.f, 1e-3f);
  EXPECT_EQ(rows[1]->content->anchoredPosition(), glm::vec2(0, 0));
  // The switched-off main snapping took the handed-on drag but does not glide.
  EXPECT_TRUE(mainSnap->IsMoving());
  h.Step(30);
  EXPECT_NEAR(main->content->anchoredPosition().y, 270.f, 1e-3f);
  EXPECT_TRUE(mainLog.moves.empty());
  // The row's own snapping saw the drag end too, and reports the element it still rests on.
  ASSERT_TRUE(h.StepUntil([&] { return !rowSnaps[1].empty(); }, 5));
  EXPECT_EQ(rowSnaps[1], std::vector<int>{0});
  EXPECT_TRUE(rowSnaps[0].empty());
}

}  // namespace
}  // namespace showroom::testing
