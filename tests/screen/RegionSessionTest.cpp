#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menu/Level_1ScrollBuilder.h"
#include "menu/ScrollRectEx.h"
#include "screen/RegionActiveMark.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene driven by data/input/region.input with a preference file of its own,
// then started again on the same file, as a person quitting and opening the app again.
class RegionSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    Animator::InstallOn(&h.loop());
  }

  std::string Label() {
    SceneObject* o = Find("Canvas/MainScreen/RegionPanel/RegionState/RegionLabel");
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "(no label)";
  }
  std::string PriceNote() {
    SceneObject* o = Find("Canvas/MainScreen/RegionPanel/RegionState/PriceNote");
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "(no note)";
  }
  // The regions whose button shows the active picture.
  std::set<std::string> MarkedRegions() {
    std::set<std::string> marked;
    SceneObject* state = Find("Canvas/MainScreen/RegionPanel/RegionState");
    if (!state) return {"(no region state)"};
    auto marks = state->GetComponents<RegionActiveMark>();
    EXPECT_EQ(marks.size(), 3u);
    for (RegionActiveMark* m : marks) {
      EXPECT_NE(m->activeSprite.Get(), m->inactiveSprite.Get());
      if (m->targetImage && m->targetImage->sprite.Get() == m->activeSprite.Get()) marked.insert(m->targetRegion);
    }
    return marked;
  }
  // The options of a group in the menu's row for it (rows in menu order), by the pictures of
  // their buttons.
  std::set<std::string> Offered(size_t row, const char* group) {
    std::set<std::string> offered;
    SceneObject* menu = Find("Canvas/MenuPanel/Menu");
    auto* builder = menu ? menu->GetComponent<Level_1ScrollBuilder>() : nullptr;
    if (!builder || !builder->IsBuilt() || builder->scrollList.empty()) return {"(no menu)"};
    if (builder->scrollList.size() <= row) return {"(no row)"};
    ScrollRectEx* list = builder->scrollList[row].Get();
    Transform* content = list && list->content ? static_cast<Transform*>(list->content.Get()) : nullptr;
    if (!content) return {"(no row)"};
    auto all = AppController::instance->GetCarPartsPreset(group);
    for (int i = 0; i < content->childCount(); ++i) {
      Image* image = content->GetChild(i)->gameObject()->GetComponent<Image>();
      for (BasicCarPreset* p : all)
        if (image && p->partSprite.Get() == image->sprite.Get()) offered.insert(p->partId);
    }
    return offered;
  }
  std::set<std::string> OfferedColours() { return Offered(0, PresetGroups::CAR_EXTERIOR_COLOR); }
  std::set<std::string> OfferedRoofs() { return Offered(7, PresetGroups::CAR_ROOF_COLOR); }
  // The app quits: the scene goes; it starts again reading the same preference file.
  void Restart() {
    h.scene().Unload();
    ASSERT_EQ(AppController::instance.Get(), nullptr);
    ARSession::Reset();
    AppController::SetPreferenceStore(nullptr);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    ASSERT_EQ(prefs->Load(), "");  // as the host does with --prefs
    AppController::SetPreferenceStore(prefs.get());
    LoadMainScene();
  }
};

TEST_F(RegionSessionTest, TheChosenRegionIsShownAndSurvivesARestart) {
  LoadMainScene();
  Play("region.input");
  h.Step(20);
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Label(), "Region: ");
  EXPECT_EQ(PriceNote(), "");
  EXPECT_TRUE(MarkedRegions().empty());

  h.Step(25);  // frame 45: Europe
  EXPECT_EQ(Label(), "Region: EU");
  EXPECT_EQ(PriceNote(), "Prices include VAT");
  EXPECT_EQ(MarkedRegions(), std::set<std::string>{"EU"});

  h.Step(45);  // frame 90: the United States
  EXPECT_EQ(Label(), "Region: US");
  EXPECT_EQ(PriceNote(), "Prices exclude sales tax");
  EXPECT_EQ(MarkedRegions(), std::set<std::string>{"US"});
  PreferenceStore onDisk(prefsFile);
  onDisk.Load();
  EXPECT_EQ(onDisk.GetString(AppController::REGION_KEY), "US") << "stored in the file";

  Restart();
  if (HasFatalFailure()) return;
  h.Step(5);
  EXPECT_EQ(Label(), "Region: US");
  EXPECT_EQ(PriceNote(), "Prices exclude sales tax");
  EXPECT_EQ(MarkedRegions(), std::set<std::string>{"US"});

  // The menu button: the colour row offers the colours of the United States.
  h.script().Tap(h.framesStepped() + 5, {1220, 660});
  ASSERT_TRUE(h.StepUntil([&] { return OfferedColours().count("(no menu)") == 0; }, 60));
  // Not Europe's racing green; the matte dune of the US and the rest of the world; the bronze roof
  // of the US only.
  EXPECT_EQ(OfferedColours(), (std::set<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint",
                                                     "lunar_silver_paint", "abyss_blue_paint", "graphite_matte_paint",
                                                     "dune_matte_paint"}));
  EXPECT_EQ(OfferedRoofs(), (std::set<std::string>{"black_roof", "white_roof", "carbon_roof", "bronze_roof"}));
}

TEST_F(RegionSessionTest, RestOfTheWorldIsNamedAndOffersItsOwnColours) {
  prefs->SetString(AppController::REGION_KEY, "World");
  LoadMainScene();
  h.Step(5);
  EXPECT_EQ(Label(), "Region: Rest of the World");
  EXPECT_EQ(MarkedRegions(), std::set<std::string>{"World"});
  h.script().Tap(10, {1220, 660});
  ASSERT_TRUE(h.StepUntil([&] { return OfferedColours().count("(no menu)") == 0; }, 60));
  EXPECT_EQ(OfferedColours(), (std::set<std::string>{"alpine_white_paint", "rosso_corsa_paint", "obsidian_black_paint",
                                                     "lunar_silver_paint", "abyss_blue_paint", "graphite_matte_paint",
                                                     "dune_matte_paint"}));
  EXPECT_EQ(OfferedRoofs(), (std::set<std::string>{"black_roof", "white_roof", "carbon_roof"}));  // no bronze
}

}  // namespace
}  // namespace showroom
