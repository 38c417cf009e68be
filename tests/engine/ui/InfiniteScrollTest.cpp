#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/ScrollRect.h"

namespace showroom::testing {
namespace {

// A 400x100 view centred on the screen (x 1080..1480) over a row of 100-pixel entries laid out
// from the view's left edge by a layout group.
class InfiniteScrollTest : public UiTestScene {
 protected:
  static constexpr float VIEW_LEFT = 1080.f, VIEW_RIGHT = 1480.f;

  void MakeRow(int entries, bool initByUser = false) {
    Image* view = MakeBox("view", nullptr, {1280, 720}, {400, 100});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    content = MakeRect("content", view->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                       {100.f * entries, 100});
    scroll->content = content;
    group = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childControlWidth = group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < entries; ++i) AddEntry();
    infinite = view->gameObject()->AddComponent<InfiniteScroll>();
    infinite->initByUser = initByUser;
    h.Step();
  }
  void AddEntry() {
    items.push_back(MakeRect("entry" + std::to_string(items.size()), content, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0.5f, 0.5f}, {0, 0}, {100, 100}));
  }
  float CenterX(int i) const {
    auto c = items[i]->GetWorldCorners();
    return (c[0].x + c[2].x) * 0.5f;
  }
  // Scrolls the content to `offset` pixels left of where it started.
  void ScrollTo(float offset) {
    content->SetAnchoredPosition({-offset, 0.f});
    h.Step();
  }
  // True when every point of the view lies on some entry.
  bool ViewCovered() const {
    for (float x = VIEW_LEFT; x <= VIEW_RIGHT; x += 10.f) {
      bool hit = false;
      for (size_t i = 0; i < items.size(); ++i)
        if (std::abs(CenterX(int(i)) - x) <= 50.f + 1e-3f) hit = true;
      if (!hit) return false;
    }
    return true;
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  InfiniteScroll* infinite = nullptr;
  std::vector<RectTransform*> items;
};

TEST_F(InfiniteScrollTest, ScrollingPastTheLastEntryShowsTheFirstAgain) {
  MakeRow(6);
  ASSERT_TRUE(infinite->IsWrapping());
  std::vector<float> start;
  for (int i = 0; i < 6; ++i) start.push_back(CenterX(i));
  EXPECT_NEAR(start[0], VIEW_LEFT + 50.f, 1e-3f);
  EXPECT_FALSE(group->IsEnabled());  // the entries are placed by hand from now on
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Unrestricted);
  ScrollTo(350.f);
  // The last entry sits in the middle of the view and the first follows it on the right.
  EXPECT_NEAR(CenterX(5), 1280.f, 1e-3f);
  EXPECT_NEAR(CenterX(0), 1380.f, 1e-3f);
  EXPECT_TRUE(ViewCovered());
  // Any distance, either way: the view stays full.
  for (float offset : {600.f, 1234.f, 5000.f, -75.f, -2600.f}) {
    SCOPED_TRACE(offset);
    ScrollTo(offset);
    EXPECT_TRUE(ViewCovered());
  }
  // A whole number of rounds puts every entry where it began.
  ScrollTo(1200.f);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(CenterX(i), start[i], 1e-3f) << i;
}

TEST_F(InfiniteScrollTest, TooFewEntriesToFillTheViewAreLeftAlone) {
  struct Case { int entries; bool wraps; };
  // Wrapping needs the view (4 entries wide) covered with one entry to spare.
  for (Case c : {Case{1, false}, Case{3, false}, Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.entries);
    MakeRow(c.entries);
    EXPECT_EQ(infinite->IsWrapping(), c.wraps);
    EXPECT_EQ(group->IsEnabled(), !c.wraps);
    EXPECT_EQ(scroll->movementType,
              c.wraps ? ScrollRect::MovementType::Unrestricted : ScrollRect::MovementType::Elastic);
    if (!c.wraps) {
      // Dragged far past the end, the row keeps its order: the first entry never follows the last.
      ScrollTo(250.f);
      for (int i = 0; i < c.entries; ++i) EXPECT_NEAR(CenterX(i) - CenterX(0), 100.f * i, 1e-3f) << i;
    }
    DestroyImmediate(scroll->gameObject());
    items.clear();
  }
}

TEST_F(InfiniteScrollTest, InitAfterARebuildMeasuresTheNewEntries) {
  MakeRow(3, /*initByUser=*/true);
  EXPECT_FALSE(infinite->IsWrapping());
  infinite->Init();
  EXPECT_FALSE(infinite->IsWrapping());  // still too few
  // The panel is filled again with more entries, then initialised.
  for (int i = 0; i < 4; ++i) AddEntry();
  content->SetSizeDelta({700, 100});
  infinite->Init();
  ASSERT_TRUE(infinite->IsWrapping());
  ScrollTo(500.f);  // the last entry (6) in the view, the first right after it
  EXPECT_NEAR(CenterX(6), 1230.f, 1e-3f);
  EXPECT_NEAR(CenterX(0), 1330.f, 1e-3f);
  EXPECT_TRUE(ViewCovered());
  // Initialising again does not wrap twice per move.
  infinite->Init();
  ScrollTo(600.f);
  EXPECT_NEAR(CenterX(0), 1230.f, 1e-3f);
  EXPECT_EQ(scroll->onValueChanged.RuntimeListenerCount(), 1u);
}

}  // namespace
}  // namespace showroom
