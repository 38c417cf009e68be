/*
 * Checks how the menu fills its lists with one button per offered preset and how it rearranges
 * them between level 0, a column of sideways rows, and level 1, a sideways strip of columns. A
 * test creates presets, makes a car, opens the menu and steps until the builder reports that it is
 * built. Level changes are then requested by event: the level number, mask and trigger change at
 * once, the layout about half a second later, and mask and trigger once more after that. The tests
 * step through these moments and read the shared lists, mask, animator and announcements in
 * between.
 */
#include "MenuFixture.h"

namespace showroom::test {
namespace {

using G = PresetGroups;

// The fixture's car offers three colours, two wheel sets and one interior, which fill the first
// three of the eight lists.
class Level_1ScrollBuilderTest : public ::testing::Test, public MenuFixture {
 protected:
  // The order of creation matters: the buttons follow it, apart from the active preset, which
  // moves to the front. Green is the only preset limited to a region.
  Level_1ScrollBuilderTest() {
    red = NewPreset("red", G::CAR_EXTERIOR_COLOR);
    blue = NewPreset("blue", G::CAR_EXTERIOR_COLOR);
    green = NewPreset("green", G::CAR_EXTERIOR_COLOR, "EU");
    sport = NewPreset("sport", G::WHEELS);
    classic = NewPreset("classic", G::WHEELS);
    black = NewPreset("black", G::CAR_INTERIOR);
  }
  // Opens the menu with a car whose defaults are blue and classic, and lets it build.
  void BuildWithCar() {
    // The presets must be active on the car before the menu builds, as the active one decides
    // which button leads. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    MakeCar({blue, classic});
    OpenMenu();
    ASSERT_TRUE(h.StepUntil([&] { return builder->IsBuilt(); }, 10));
    h.Step();
  }
  void GoToLevelOne(int group = 1) {
    // The column is chosen before the event, because the re-layout sends the strip to the active
    // element. One second covers both the re-layout and the second mask flip.
    mainScroll->SetActiveElement(group);
    EventManager::TriggerEvent("SetMenuLevelOne");
    StepSeconds(1.f);
  }

  // The content positions as the re-layout leaves them, before the scroll views move them on.
  void RecordPositionsAtTheAnnouncement() {
    // Positions are taken inside the announcement, since later frames already scroll them. Each
    // announcement overwrites the values of the one before, so a test sees the latest re-layout
    // only.
    announcements->onAnnounce = [this] {
      mainAtRelayout = mainScroll->content->anchoredPosition();
      listsAtRelayout.clear();
      for (auto* l : groupLists) listsAtRelayout.push_back(l->content->anchoredPosition());
    };
  }

  BasicCarPreset *red, *blue, *green, *sport, *classic, *black;
  // NaN equals nothing, so a position check fails if no announcement was ever recorded.
  glm::vec2 mainAtRelayout{NAN, NAN};
  std::vector<glm::vec2> listsAtRelayout;
};

TEST_F(Level_1ScrollBuilderTest, WaitsForTheCarWithoutLimit) {
  OpenMenu();
  // With no car, 90 steps must leave the builder waiting and the lists empty; it must neither give
  // up nor build an empty menu.
  h.Step(90);
  EXPECT_FALSE(builder->IsBuilt());
  for (auto* l : groupLists) EXPECT_TRUE(Buttons(l).empty());
  MakeCar({red});
  EXPECT_TRUE(h.StepUntil([&] { return builder->IsBuilt(); }, 3));
}

TEST_F(Level_1ScrollBuilderTest, OneButtonPerOfferedPresetWithTheActiveOneFirstAndEmptyGroupsEmpty) {
  BuildWithCar();
  // Region "" does not offer green; blue is active and leads; the others keep the car's order.
  EXPECT_EQ(ButtonSprites(groupLists[0]), (std::vector<std::string>{"blue", "red"}));
  // Classic was created after sport but is active, so it comes first.
  EXPECT_EQ(ButtonSprites(groupLists[1]), (std::vector<std::string>{"classic", "sport"}));
  EXPECT_EQ(ButtonSprites(groupLists[2]), (std::vector<std::string>{"black"}));
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(Buttons(groupLists[i]).empty()) << i;
  for (int g = 0; g < 3; ++g)
    for (auto* b : Buttons(groupLists[g])) {
      EXPECT_EQ(b->buttonGroupId, g);
      EXPECT_TRUE(b->gameObject()->activeSelf());
      EXPECT_NE(b->GetComponent<FadebleButton>(), nullptr);
    }
}

TEST_F(Level_1ScrollBuilderTest, TheStoredRegionFiltersTheButtons) {
  struct Case {
    std::string region;
    std::vector<std::string> colours;
  };
  for (const Case& c : {Case{"", {"blue", "red"}}, Case{"EU", {"blue", "red", "green"}}, Case{"US", {"blue", "red"}}}) {
    SCOPED_TRACE(c.region);
    // Each case has a fixture of its own, so the region is set before its car and buttons exist.
    // Green is limited to "EU": that region gets three buttons with green last, "US" gets two.
    MenuFixture f;
    BasicCarPreset* r = f.NewPreset("red", G::CAR_EXTERIOR_COLOR);
    BasicCarPreset* b = f.NewPreset("blue", G::CAR_EXTERIOR_COLOR);
    f.NewPreset("green", G::CAR_EXTERIOR_COLOR, "EU");
    f.app->SetRegion(c.region);
    f.MakeCar({b});
    (void)r;
    f.OpenMenu();
    ASSERT_TRUE(f.h.StepUntil([&] { return f.builder->IsBuilt(); }, 10));
    EXPECT_EQ(f.ButtonSprites(f.groupLists[0]), c.colours);
  }
}

TEST_F(Level_1ScrollBuilderTest, AGroupWithoutAListGoesIntoTheMainListWithGroupIndexMinusOne) {
  MenuFixture f(1);  // only the exterior colours have a list
  f.NewPreset("red", G::CAR_EXTERIOR_COLOR);
  f.NewPreset("sport", G::WHEELS);
  // No preset is active on this car; the buttons are built all the same.
  f.MakeCar({});
  f.OpenMenu();
  ASSERT_TRUE(f.h.StepUntil([&] { return f.builder->IsBuilt(); }, 10));
  std::vector<ButtonGroupItemUniversal*> direct;
  // Only direct children of the main content are examined, so the red button inside the colour
  // list is not counted and the wheel button is the single match.
  for (int i = 0; i < f.mainScroll->content->childCount(); ++i)
    if (auto* b = f.mainScroll->content->GetChild(i)->gameObject()->GetComponent<ButtonGroupItemUniversal>())
      direct.push_back(b);
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_EQ(direct[0]->buttonGroupId, -1);
  EXPECT_EQ(f.Buttons(f.groupLists[0]).size(), 1u);
}

TEST_F(Level_1ScrollBuilderTest, ASnapAtLevelZeroAppliesTheOptionAndAnIndexPastTheButtonsDoesNothing) {
  BuildWithCar();
  ScrollRectSnap* snap = groupLists[0]->GetComponent<ScrollRectSnap>();
  ASSERT_TRUE(snap->actionOnSnap);
  // The callback is called directly, as if the row had come to rest on that index. Blue leads as
  // the active colour, so index 1 is red.
  snap->actionOnSnap(1);  // "red", the second button
  EXPECT_EQ(app->GetCurrentConfigurationItem(G::CAR_EXTERIOR_COLOR), red);
  snap->actionOnSnap(7);
  groupLists[5]->GetComponent<ScrollRectSnap>()->actionOnSnap(0);  // an empty list
  EXPECT_EQ(app->GetCurrentConfigurationItem(G::CAR_EXTERIOR_COLOR), red);
}

// The layout values of each level, read back from the lists.
void ExpectLevelZero(MenuFixture& f) {
  // At level 0 the main list scrolls freely up and down while the rows move sideways and snap. The
  // two directions have opposite settings for inertia and snapping.
  ScrollRectEx* main = f.mainScroll;
  EXPECT_TRUE(main->vertical);
  EXPECT_FALSE(main->horizontal);
  EXPECT_TRUE(main->inertia);
  EXPECT_FALSE(main->GetComponent<ScrollRectSnap>()->IsEnabled());
  auto* mlg = main->content->gameObject()->GetComponent<VerticalLayoutGroup>();
  ASSERT_NE(mlg, nullptr);
  // The layout group of the other direction must be gone, not merely joined by the new one.
  EXPECT_EQ(main->content->gameObject()->GetComponent<HorizontalLayoutGroup>(), nullptr);
  EXPECT_FLOAT_EQ(mlg->spacing, 32.f);
  EXPECT_EQ(mlg->padding.top, 64);
  EXPECT_EQ(mlg->padding.bottom, 64);
  EXPECT_EQ(mlg->childAlignment, TextAnchor::UpperCenter);
  for (auto* l : f.groupLists) {
    EXPECT_TRUE(l->horizontal);
    EXPECT_FALSE(l->vertical);
    EXPECT_FALSE(l->inertia);
    EXPECT_TRUE(l->GetComponent<ScrollRectSnap>()->IsEnabled());
    // Anchored to the left edge over the full height, with the pivot on the left, the content
    // grows to the right as buttons are added.
    EXPECT_EQ(l->content->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(l->content->anchorMax(), glm::vec2(0, 1));
    EXPECT_EQ(l->content->pivot(), glm::vec2(0, 0.5f));
    EXPECT_EQ(static_cast<RectTransform*>(l->transform())->sizeDelta(), glm::vec2(400, 256));
    auto* lg = l->content->gameObject()->GetComponent<HorizontalLayoutGroup>();
    ASSERT_NE(lg, nullptr);
    EXPECT_EQ(l->content->gameObject()->GetComponent<VerticalLayoutGroup>(), nullptr);
    EXPECT_FLOAT_EQ(lg->spacing, 64.f);
    EXPECT_EQ(lg->padding.top, 0);
    EXPECT_EQ(lg->padding.bottom, 0);
    EXPECT_EQ(lg->childAlignment, TextAnchor::MiddleLeft);
    EXPECT_FALSE(lg->childForceExpandWidth || lg->childForceExpandHeight || lg->childControlWidth ||
                 lg->childControlHeight);
  }
}

void ExpectLevelOne(MenuFixture& f) {
  // The mirror image of level 0: the main strip now moves sideways and snaps, the lists scroll
  // freely up and down, and the spacing and padding values change places.
  ScrollRectEx* main = f.mainScroll;
  EXPECT_FALSE(main->vertical);
  EXPECT_TRUE(main->horizontal);
  EXPECT_FALSE(main->inertia);
  EXPECT_TRUE(main->GetComponent<ScrollRectSnap>()->IsEnabled());
  auto* mlg = main->content->gameObject()->GetComponent<HorizontalLayoutGroup>();
  ASSERT_NE(mlg, nullptr);
  EXPECT_EQ(main->content->gameObject()->GetComponent<VerticalLayoutGroup>(), nullptr);
  EXPECT_FLOAT_EQ(mlg->spacing, 64.f);
  EXPECT_EQ(mlg->padding.top, 0);
  EXPECT_EQ(mlg->padding.bottom, 0);
  EXPECT_EQ(mlg->childAlignment, TextAnchor::MiddleLeft);
  EXPECT_FALSE(mlg->childForceExpandWidth || mlg->childForceExpandHeight || mlg->childControlWidth ||
               mlg->childControlHeight);
  for (auto* l : f.groupLists) {
    EXPECT_FALSE(l->horizontal);
    EXPECT_TRUE(l->vertical);
    EXPECT_TRUE(l->inertia);
    EXPECT_FALSE(l->GetComponent<ScrollRectSnap>()->IsEnabled());
    // Anchored to the top edge over the full width, with the pivot at the top, the content grows
    // downwards.
    EXPECT_EQ(l->content->anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(l->content->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(l->content->pivot(), glm::vec2(0.5f, 1));
    EXPECT_EQ(static_cast<RectTransform*>(l->transform())->sizeDelta(), glm::vec2(400, 1440));
    auto* lg = l->content->gameObject()->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(lg, nullptr);
    EXPECT_EQ(l->content->gameObject()->GetComponent<HorizontalLayoutGroup>(), nullptr);
    EXPECT_FLOAT_EQ(lg->spacing, 32.f);
    EXPECT_EQ(lg->padding.top, 64);
    EXPECT_EQ(lg->padding.bottom, 64);
    EXPECT_EQ(lg->childAlignment, TextAnchor::UpperCenter);
    EXPECT_FALSE(lg->childForceExpandWidth || lg->childForceExpandHeight || lg->childControlWidth ||
                 lg->childControlHeight);
  }
}

TEST_F(Level_1ScrollBuilderTest, LevelOneRequestChangesTheLevelAtOnceAndTheLayoutHalfASecondLater) {
  BuildWithCar();
  EXPECT_EQ(builder->CurrentLevel(), 0);
  ASSERT_TRUE(MainMaskOn());
  EXPECT_FALSE(animator->GetBool("HideActive"));
  // Column 1 opens level 1. A column is 400 wide and the strip's spacing is 64, so the strip must
  // move by 400 + 64 = 464 to the left.
  mainScroll->SetActiveElement(1);
  RecordPositionsAtTheAnnouncement();

  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(builder->CurrentLevel(), 1);
  EXPECT_FALSE(MainMaskOn());
  EXPECT_TRUE(animator->GetBool("HideActive"));
  // Cleared by hand, so that finding it set again later proves a second trigger and not a leftover
  // of the first.
  animator->ResetTrigger("HideActive");
  StepSeconds(0.4f);
  ExpectLevelZero(*this);  // not yet
  EXPECT_TRUE(announcements->seen.empty());

  StepSeconds(0.2f);  // 0.6 s
  ExpectLevelOne(*this);
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne"}));
  // The strip is sent to the column that opened level 1; the columns start at their tops.
  EXPECT_EQ(mainAtRelayout, glm::vec2(-464, 0));
  ASSERT_EQ(listsAtRelayout.size(), 8u);
  for (auto p : listsAtRelayout) EXPECT_EQ(p, glm::vec2(0, 0));
  // The re-layout has run but the second flip has not: the mask is still off while the lists are
  // rearranged.
  EXPECT_FALSE(MainMaskOn());
  EXPECT_FALSE(animator->GetBool("HideActive"));

  StepSeconds(0.2f);  // 0.8 s: the second flip and trigger
  EXPECT_TRUE(MainMaskOn());
  EXPECT_TRUE(animator->GetBool("HideActive"));
}

TEST_F(Level_1ScrollBuilderTest, LevelZeroRequestRestoresTheLevelZeroLayout) {
  BuildWithCar();
  GoToLevelOne();
  ExpectLevelOne(*this);
  // Going to level 1 left the trigger set by its second call; without this reset the check after
  // the next event would pass by itself.
  animator->ResetTrigger("HideActive");
  // Installed after level 1 has settled, so only the return to level 0 is recorded.
  RecordPositionsAtTheAnnouncement();

  EventManager::TriggerEvent("SetMenuLevelZero");
  EXPECT_EQ(builder->CurrentLevel(), 0);
  EXPECT_FALSE(MainMaskOn());
  EXPECT_TRUE(animator->GetBool("HideActive"));
  StepSeconds(0.4f);
  ExpectLevelOne(*this);
  StepSeconds(0.2f);
  ExpectLevelZero(*this);
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne", "MenuLevelZero"}));
  EXPECT_EQ(mainAtRelayout, glm::vec2(0, 0));
  for (auto p : listsAtRelayout) EXPECT_EQ(p, glm::vec2(0, 0));  // no row had an option chosen
  StepSeconds(0.2f);
  EXPECT_TRUE(MainMaskOn());
}

TEST_F(Level_1ScrollBuilderTest, ARequestForTheCurrentLevelIsIgnored) {
  BuildWithCar();
  EventManager::TriggerEvent("SetMenuLevelZero");  // already at 0
  EXPECT_TRUE(MainMaskOn());
  EXPECT_FALSE(animator->GetBool("HideActive"));
  EventManager::TriggerEvent("SetMenuLevelOne");
  // With the trigger cleared, it can only be true below if the repeated request set it.
  animator->ResetTrigger("HideActive");
  EventManager::TriggerEvent("SetMenuLevelOne");  // repeat
  EXPECT_FALSE(MainMaskOn());                      // flipped once only
  EXPECT_FALSE(animator->GetBool("HideActive"));
  StepSeconds(1.f);
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne"}));
  // The mask flips twice in all, off at the request and on again later. A further delayed flip
  // from the repeated request would leave it off.
  EXPECT_TRUE(MainMaskOn());
  ExpectLevelOne(*this);
}

TEST_F(Level_1ScrollBuilderTest, TwoSwitchesWithinHalfASecondEndAtTheLastLevelWithTheMaskBack) {
  BuildWithCar();
  EventManager::TriggerEvent("SetMenuLevelOne");
  StepSeconds(0.2f);
  EventManager::TriggerEvent("SetMenuLevelZero");
  EXPECT_EQ(builder->CurrentLevel(), 0);
  EXPECT_TRUE(MainMaskOn());  // two flips
  StepSeconds(0.4f);          // 0.6 s: the first re-layout ran
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne"}));
  // The builder already reports level 0, yet the first delayed re-layout still applies level 1.
  // The second, requested 0.2 s later, has not run yet and has the last word.
  ExpectLevelOne(*this);
  StepSeconds(0.6f);  // 1.2 s: the second, and both mask flips of the delayed calls
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne", "MenuLevelZero"}));
  ExpectLevelZero(*this);
  // Two flips at the requests and two delayed ones make four, an even number, so the mask ends as
  // it began.
  EXPECT_TRUE(MainMaskOn());
}

TEST_F(Level_1ScrollBuilderTest, BackAtLevelZeroEachRowReturnsToItsActiveElement) {
  BuildWithCar();
  GoToLevelOne(0);
  // A tap at level 1 on the second colour applies it and records its position.
  Buttons(groupLists[0])[1]->Activate(true);
  EXPECT_EQ(app->GetCurrentConfigurationItem(G::CAR_EXTERIOR_COLOR), red);
  // The tap must also record its index in the list, as the row's position at level 0 is worked out
  // from it: index 0 gives 0, index 1 gives -320.
  EXPECT_EQ(groupLists[0]->ActiveElement(), 1);
  RecordPositionsAtTheAnnouncement();
  EventManager::TriggerEvent("SetMenuLevelZero");
  StepSeconds(1.f);
  ASSERT_EQ(listsAtRelayout.size(), 8u);
  EXPECT_EQ(listsAtRelayout[0], glm::vec2(-320, 0));  // one step per option
  EXPECT_EQ(listsAtRelayout[1], glm::vec2(0, 0));     // nothing chosen: the start
  // Rows snap at level 0, and a snap applies the option it lands on. The extra time shows that the
  // row settles on red and does not choose another colour.
  StepSeconds(2.f);
  EXPECT_EQ(app->GetCurrentConfigurationItem(G::CAR_EXTERIOR_COLOR), red);
}

}  // namespace
}  // namespace showroom::test
