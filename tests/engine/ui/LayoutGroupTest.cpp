/*
 * Checks where horizontal and vertical layout groups put three 400x256 items, and what sizes the
 * groups report or hand out. The fixture puts the content's bottom-left corner at the canvas
 * origin, so world corners compare directly with plain sums. A test configures a group, lets a
 * stepped frame or a forced rebuild run the layout pass, and only then reads corners, rects or
 * preferred sizes.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace showroom::testing {
namespace {

// The menu's two arrangements: a column (spacing 32, padding top and bottom 64, children at
// the upper centre) and a row (spacing 64, no vertical padding, children at the middle left);
// children are neither sized nor stretched by the group.
template <typename G> G* Configure(SceneObject* o, int spacing) {
  auto* g = o->AddComponent<G>();
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  g->childControlWidth = g->childControlHeight = false;
  g->spacing = float(spacing);
  // The spacing value doubles as the selector: exactly 32 gives the column settings, anything else
  // the row settings, whichever group type G is.
  if (spacing == 32) {
    g->childAlignment = TextAnchor::UpperCenter;
    g->padding.top = g->padding.bottom = 64;
  } else {
    g->childAlignment = TextAnchor::MiddleLeft;
    g->padding.top = g->padding.bottom = 0;
  }
  return g;
}

class LayoutGroupTest : public UiTestScene {
 protected:
  void SetUp() override {
    UiTestScene::SetUp();
    // 1000x1200 content, its bottom-left corner at the canvas origin.
    content = MakeRect("content", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1200});
    // All three items start centred on the same spot, so any distance between them later comes
    // from the group.
    for (int i = 0; i < 3; ++i)
      items.push_back(MakeRect("item" + std::to_string(i), content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {400, 256}));
  }
  // Corner 0 is the bottom-left one. The value is fresh only after a layout pass.
  glm::vec2 BottomLeft(int i) { return glm::vec2(items[i]->GetWorldCorners()[0]); }
  RectTransform* content = nullptr;
  std::vector<RectTransform*> items;
};

TEST_F(LayoutGroupTest, ColumnUsesPaddingSpacingAndUpperCentre) {
  auto* g = Configure<VerticalLayoutGroup>(content->gameObject(), 32);
  h.Step();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Centred across: (1000 - 400) / 2; from the top: padding, then 256 + 32 per item.
    EXPECT_NEAR(BottomLeft(i).x, 300.f, 1e-3f);
    // Item 0 lands at 880, item 1 at 592 and item 2 at 304.
    EXPECT_NEAR(BottomLeft(i).y, 1200.f - 64.f - 288.f * i - 256.f, 1e-3f);
    EXPECT_EQ(items[i]->sizeDelta(), glm::vec2(400, 256));  // sizes untouched
  }
  // Three items have only two gaps between them: 64 + 768 + 64 + 64 = 960. The width is that of
  // the widest child, as no horizontal padding is set.
  EXPECT_FLOAT_EQ(g->preferredHeight(), 64 + 3 * 256 + 2 * 32 + 64);
  EXPECT_FLOAT_EQ(g->preferredWidth(), 400);
}

TEST_F(LayoutGroupTest, RowUsesSpacingAndMiddleLeft) {
  // The height equals the item height, so middle alignment leaves the items at y = 0.
  content->SetSizeDelta({2000, 256});
  auto* g = Configure<HorizontalLayoutGroup>(content->gameObject(), 64);
  h.Step();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // One step is the item width plus the gap, 400 + 64.
    EXPECT_NEAR(BottomLeft(i).x, 464.f * i, 1e-3f);
    EXPECT_NEAR(BottomLeft(i).y, 0.f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(g->preferredWidth(), 3 * 400 + 2 * 64);
  // A taller row keeps the items in its middle.
  content->SetSizeDelta({2000, 456});
  h.Step();
  // The spare height is split evenly: (456 - 256) / 2 = 100.
  EXPECT_NEAR(BottomLeft(0).y, 100.f, 1e-3f);
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenTakeNoPlace) {
  Configure<VerticalLayoutGroup>(content->gameObject(), 32);
  items[0]->gameObject()->SetActive(false);
  items[1]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  h.Step();
  // Skipped children give up their spacing as well as their size, so item 2 takes the first slot,
  // at 880.
  EXPECT_NEAR(BottomLeft(2).y, 1200.f - 64.f - 256.f, 1e-3f);
}

TEST_F(LayoutGroupTest, SwappingRowForColumnInOneCallTakesEffectAtOnce) {
  Configure<HorizontalLayoutGroup>(content->gameObject(), 64);
  h.Step();
  ASSERT_NEAR(BottomLeft(1).x, 464.f, 1e-3f);
  // Remove at once and add the other kind on the same object, in the same call.
  DestroyImmediate(content->gameObject()->GetComponent<HorizontalLayoutGroup>());
  Configure<VerticalLayoutGroup>(content->gameObject(), 32);
  // No frame is stepped here; the forced rebuild alone has to move the items out of the old row.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_EQ(content->gameObject()->GetComponent<HorizontalLayoutGroup>(), nullptr);
  EXPECT_NEAR(BottomLeft(1).x, 300.f, 1e-3f);
  EXPECT_NEAR(BottomLeft(1).y, 1200.f - 64.f - 288.f - 256.f, 1e-3f);
  // And back again, this time left to the frame's layout pass.
  DestroyImmediate(content->gameObject()->GetComponent<VerticalLayoutGroup>());
  content->SetSizeDelta({2000, 256});
  Configure<HorizontalLayoutGroup>(content->gameObject(), 64);
  h.Step();
  // Third slot of the row: 2 * 464.
  EXPECT_NEAR(BottomLeft(2).x, 928.f, 1e-3f);
  EXPECT_NEAR(BottomLeft(2).y, 0.f, 1e-3f);
}

TEST_F(LayoutGroupTest, ControlledChildrenAreSizedAndExpanded) {
  // The control and force-expand flags stay at their defaults here, and the expected sizes depend
  // on them being on.
  auto* g = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The first pair pads left and right, the second top and bottom, as the width and height checks
  // below show.
  g->padding = {10, 10, 20, 20};
  g->spacing = 10;
  auto* fixed = items[0]->gameObject()->AddComponent<LayoutElement>();
  fixed->preferredWidthValue = 100;
  h.Step();
  // Preferred 100 + 0 + 0, surplus shared by the force-expanded children: (1000 - 20 - 20 - 100) / 3.
  float share = (1000.f - 20.f - 20.f - 100.f) / 3.f;
  EXPECT_NEAR(items[0]->rect().width, 100.f + share, 1e-2f);
  EXPECT_NEAR(items[1]->rect().width, share, 1e-2f);
  EXPECT_NEAR(items[0]->rect().height, 1200.f - 40.f, 1e-2f);
  // With a share of 860 / 3, about 286.67, item 0 is 386.67 wide and item 1 starts at 406.67.
  EXPECT_NEAR(BottomLeft(1).x, 10.f + 100.f + share + 10.f, 1e-2f);
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
  // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top in
  // place.
  content->SetPivot({0.5f, 1.f});
  Configure<VerticalLayoutGroup>(content->gameObject(), 32);
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  h.Step();
  EXPECT_NEAR(content->rect().height, 64 + 3 * 256 + 2 * 32 + 64, 1e-3f);
  items[2]->gameObject()->SetActive(false);
  h.Step();
  // The hidden item takes one gap with it, so the height drops by 288, from 960 to 672.
  EXPECT_NEAR(content->rect().height, 64 + 2 * 256 + 32 + 64, 1e-3f);
}

TEST_F(LayoutGroupTest, TextAndImagesReportTheirPreferredSizes) {
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 120, 80};
  auto* image = items[0]->gameObject()->AddComponent<Image>();
  // The image gets a bare pointer; the local shared pointer is what keeps the sprite alive during
  // the test.
  image->sprite = sprite.get();
  auto* label = items[1]->gameObject()->AddComponent<Text>();
  label->text = "Wheels";
  label->fontSize = 40;
  const Font* font = label->EffectiveFont();
  ASSERT_NE(font, nullptr);
  float width = 0;
  // Plain sum of advances, with no kerning between letters.
  for (char c : std::string("Wheels")) width += font->Advance(uint32_t(c), 40);
  auto* g = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // Without expansion the surplus is not shared out, so each child ends up at exactly its
  // preferred size.
  g->childForceExpandWidth = g->childForceExpandHeight = false;
  h.Step();
  EXPECT_NEAR(items[0]->rect().width, 120.f, 1e-3f);
  EXPECT_NEAR(items[0]->rect().height, 80.f, 1e-3f);
  EXPECT_NEAR(items[1]->rect().width, width, 1e-2f);
  EXPECT_NEAR(items[1]->rect().height, font->LineHeight(40), 1e-2f);
  image->SetNativeSize();
  EXPECT_EQ(items[0]->sizeDelta(), glm::vec2(120, 80));
}

}  // namespace
}  // namespace showroom::testing
