#include <gtest/gtest.h>

#include <vector>

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/ButtonGroupItem.h"
#include "menu/UIComponentFitter.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The quick option panels of the shipped main scene, driven by data/input/option-panel.input
// (no stored region: the six paints offered everywhere).
class OptionPanelSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    LoadMainScene();
  }
  std::string Active(const char* group) {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(group);
    return p ? p->partId : "(none)";
  }
  // The shown entries of a panel, in order.
  std::vector<SceneObject*> Entries(const std::string& panel) {
    std::vector<SceneObject*> out;
    SceneObject* content = Find("Canvas/MainScreen/" + panel + "/Content");
    if (!content) return out;
    for (int i = 0; i < content->transform()->childCount(); ++i) {
      SceneObject* e = content->transform()->GetChild(i)->gameObject();
      if (e->activeSelf()) out.push_back(e);
    }
    return out;
  }
  // Which shown entries carry the mark, as their pictures' preset ids.
  std::vector<std::string> Marked(const std::string& panel, const char* group) {
    std::vector<std::string> out;
    for (SceneObject* e : Entries(panel)) {
      Transform* mark = e->transform()->Find("Highlight");
      auto* item = e->GetComponent<ButtonGroupItem>();
      const bool marked = mark && mark->gameObject()->activeSelf();
      EXPECT_EQ(marked, item && item->active) << e->name;
      if (!marked) continue;
      for (BasicCarPreset* p : AppController::instance->GetCarPartsPreset(group))
        if (p && p->partSprite && e->GetComponent<Image>()->sprite == p->partSprite) out.push_back(p->partId);
    }
    return out;
  }
  void Click(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<Button>()->onClick.Invoke();
  }
};

TEST_F(OptionPanelSessionTest, TheScriptOpensTheColourRowAndTapsRossoCorsa) {
  Play("option-panel.input");
  h.Step(30);  // frames 0..29
  ASSERT_NE(Car(), nullptr);
  SceneObject* colours = Find("Canvas/MainScreen/ColourOptions");
  ASSERT_NE(colours, nullptr);
  EXPECT_FALSE(colours->activeSelf());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "abyss_blue_paint");

  h.Step(20);  // frame 49: the colour button has opened the row
  EXPECT_TRUE(colours->activeInHierarchy());
  EXPECT_EQ(Entries("ColourOptions").size(), 6u);  // not racing green (Europe) nor dune (US, rest of the world)
  EXPECT_EQ(Marked("ColourOptions", PresetGroups::CAR_EXTERIOR_COLOR), std::vector<std::string>{"abyss_blue_paint"});

  h.Step(20);  // frame 69: the second swatch
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "rosso_corsa_paint");
  EXPECT_EQ(Marked("ColourOptions", PresetGroups::CAR_EXTERIOR_COLOR), std::vector<std::string>{"rosso_corsa_paint"});
  EXPECT_TRUE(colours->activeSelf());
}

TEST_F(OptionPanelSessionTest, EachButtonShowsItsOwnRowRebuiltFromThePool) {
  h.Step(30);
  ASSERT_NE(Car(), nullptr);
  SceneObject* colours = Find("Canvas/MainScreen/ColourOptions");
  SceneObject* wheels = Find("Canvas/MainScreen/WheelOptions");
  ASSERT_TRUE(colours && wheels);

  Click("Canvas/MainScreen/WheelOptionsButton");
  h.Step(3);
  EXPECT_TRUE(wheels->activeSelf());
  EXPECT_FALSE(colours->activeSelf());
  EXPECT_EQ(wheels->GetComponentInChildren<UIComponentFitter>()->GroupId(), PresetGroups::WHEELS);
  EXPECT_EQ(Marked("WheelOptions", PresetGroups::WHEELS), std::vector<std::string>{Active(PresetGroups::WHEELS)});
  const size_t wheelEntries = Entries("WheelOptions").size();
  EXPECT_GE(wheelEntries, 1u);

  Click("Canvas/MainScreen/ColourOptionsButton");
  h.Step(3);
  EXPECT_FALSE(wheels->activeSelf());
  EXPECT_TRUE(colours->activeSelf());
  EXPECT_EQ(Marked("ColourOptions", PresetGroups::CAR_EXTERIOR_COLOR), std::vector<std::string>{"abyss_blue_paint"});

  // Opening the same row again rebuilds it without growing it.
  Click("Canvas/MainScreen/ColourOptionsButton");
  h.Step(3);
  EXPECT_EQ(Entries("ColourOptions").size(), 6u);
  EXPECT_EQ(Find("Canvas/MainScreen/ColourOptions/Content")->transform()->childCount(), 6);
}

// The hints that show at the bottom after placement sit above an open row, not under it.
TEST_F(OptionPanelSessionTest, AnOpenRowLeavesTheHintsAboveItClear) {
  h.Step(30);
  ASSERT_NE(Car(), nullptr);
  Click("Canvas/MainScreen/ColourOptionsButton");
  h.Step(3);
  auto screenRect = [&](const std::string& path) {
    SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto corners = dynamic_cast<RectTransform*>(o->transform())->GetWorldCorners();  // overlay: pixels
    return std::pair<glm::vec2, glm::vec2>(glm::vec2(corners[0]), glm::vec2(corners[2]));
  };
  const auto row = screenRect("Canvas/MainScreen/ColourOptions");
  EXPECT_GT(row.second.y, row.first.y);
  // Simple mode's hint is laid out on the screen now.
  const auto hint = screenRect("Canvas/PostPlacementPanel");
  EXPECT_GE(hint.first.y, row.second.y);  // its bottom at or above the row's top
  // AR mode's sits at the same height of the same bottom-anchored layout (its canvas is off here).
  auto* row2 = dynamic_cast<RectTransform*>(Find("Canvas/MainScreen/ColourOptions")->transform());
  auto* ar = dynamic_cast<RectTransform*>(Find("ARStuff/ARCanvas/ARPostPlacementPanel")->transform());
  ASSERT_TRUE(row2 && ar);
  EXPECT_GE(ar->anchoredPosition().y - ar->sizeDelta().y / 2.f, row2->anchoredPosition().y + row2->sizeDelta().y);
}

}  // namespace
}  // namespace showroom
