/*
 * Tests how an option button shows that the active presets leave its dependencies unmet: the
 * picture is dimmed and a note such as "Needs Aero wheels" appears, while the option can still be
 * applied. The first fixture drives a single mark against a stub car, the second goes through the
 * built menu, and the third through a panel whose entries come from a pool. Tests change the
 * active presets, usually step the harness so the mark catches up, then compare its met state,
 * note text and picture colour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeCarProvider.h"
#include "MenuFixture.h"
#include "app/ObjectPooler.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/ui/Text.h"
#include "menu/ButtonGroupItem.h"
#include "menu/OptionDependencyMark.h"
#include "menu/UIComponentFitter.h"

namespace showroom::test {
namespace {

// The provider's car, its presets made with dependencies and the asset name the note reads.
class StubCar : public FakeProvider {
 public:
  // Without an assetName the id doubles as the name, which is how "cognac_interior" becomes
  // "Cognac interior" in a note; "aero" is given "aero_wheels" so that it reads "Aero wheels".
  BasicCarPreset* Add(const std::string& id, const std::string& group, const std::string& deps = "",
                      const std::string& assetName = "") {
    BasicCarPreset* p = FakeProvider::Add(id, group);
    p->name = assetName.empty() ? id : assetName;
    p->partDependencies = deps;
    return p;
  }
};

// Different from white in red, green and blue, so a picture reset to plain white would not pass
// for one that got its own colour back.
const Color PICTURE{0.9f, 0.8f, 0.7f, 1.f};

// Gives "" both when no note exists and when it is switched off; a test that must tell these apart
// looks at Note() itself.
std::string NoteLine(OptionDependencyMark* mark) {
  SceneObject* note = mark->Note();
  if (!note || !note->activeSelf()) return "";
  return note->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text;
}

class OptionDependencyMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    sport = car.Add("sport", PresetGroups::WHEELS, "", "sport_wheels");
    aero = car.Add("aero", PresetGroups::WHEELS, "", "aero_wheels");
    classic = car.Add("classic", PresetGroups::WHEELS, "", "classic_wheels");
    onyx = car.Add("onyx_interior", PresetGroups::CAR_INTERIOR);
    cognac = car.Add("cognac_interior", PresetGroups::CAR_INTERIOR);
    // Aero, classic and cognac exist but are off, so a dependency on one of them alone is unmet.
    car.active = {sport, onyx};
    button = h.scene().CreateObject("OptionButton");
    button->AddComponent<RectTransform>()->SetSizeDelta({200.f, 200.f});
    picture = button->AddComponent<Image>();
    picture->color = PICTURE;
    mark = button->AddComponent<OptionDependencyMark>();
  }
  // The harness is a member and dies after TearDown, so the global active scene is cleared while
  // its scene still exists.
  void TearDown() override { Scene::SetActive(nullptr); }
  // The callback reads the provider member whenever it is called, so a test can swap in null and
  // back without setting the preset again.
  void Mark(BasicCarPreset* p) {
    mark->SetPreset(p, [this]() -> ICarInfoProvider* { return provider; });
  }
  // Both must hold: red below 0.9 * 0.5 + 0.01 = 0.46, where 0.01 is tolerance, and an alpha below
  // PICTURE's 1.
  bool Dimmed() const { return picture->color.r < PICTURE.r * 0.5f + 0.01f && picture->color.a < 1.f; }

  TestHarness h;
  StubCar car;
  ICarInfoProvider* provider = &car;
  BasicCarPreset *sport, *aero, *classic, *onyx, *cognac;
  SceneObject* button = nullptr;
  Image* picture = nullptr;
  OptionDependencyMark* mark = nullptr;
};

TEST_F(OptionDependencyMarkTest, MarksWhatTheActivePresetsLeaveUnmetAndNamesTheNeededOptions) {
  struct Case {
    const char* deps;
    bool met;
    const char* line;
  };
  // In "aero;;classic;onyx" the last id does not match the active "onyx_interior", as ids are
  // compared whole. That leaves three unmet ids: the first is named and the other two are counted.
  const Case cases[] = {
      {"", true, ""},
      {"sport", true, ""},                                // an active wheel set
      {"aero;onyx_interior", true, ""},                   // any one dependency suffices
      {"aero", false, "Needs Aero wheels"},
      {"aero;classic", false, "Needs Aero wheels or 1 more"},
      {"aero;;classic;onyx", false, "Needs Aero wheels or 2 more"},  // empty pieces name nothing
      {"cognac_interior", false, "Needs Cognac interior"},
      {"gold_trim", false, "Needs gold_trim"},            // no option carries it: its id
      {"Sport", false, "Needs Sport"},                    // ids are compared exactly
  };
  for (const Case& c : cases) {
    // The "dep_" prefix keeps the new preset's id apart from the ids it depends on. The cases
    // share one button, so each also checks that the previous case's state is replaced.
    BasicCarPreset* p = car.Add(std::string("dep_") + c.deps, PresetGroups::CAR_EXTERIOR_COLOR, c.deps);
    Mark(p);
    EXPECT_EQ(mark->IsMet(), c.met) << c.deps;
    EXPECT_EQ(mark->NeedsText(), c.line) << c.deps;
    EXPECT_EQ(NoteLine(mark), c.line) << c.deps;
    EXPECT_EQ(Dimmed(), !c.met) << c.deps;
    // A false Dimmed() would still accept a slightly altered colour, so a met option is also
    // compared exactly.
    if (c.met) EXPECT_EQ(picture->color.ToVec4(), PICTURE.ToVec4()) << c.deps;
  }
}

TEST_F(OptionDependencyMarkTest, FollowsConfigurationChangesFromAnywhere) {
  BasicCarPreset* matte = car.Add("graphite_matte", PresetGroups::CAR_EXTERIOR_COLOR, "aero");
  Mark(matte);
  h.Step();
  ASSERT_FALSE(mark->IsMet());
  ASSERT_TRUE(Dimmed());

  car.ActivatePreset(aero);  // say from an option panel
  // Just the car was told of the change; the mark has to notice it by the end of this step, with
  // no second SetPreset.
  h.Step();
  EXPECT_TRUE(mark->IsMet());
  EXPECT_EQ(NoteLine(mark), "");
  // The note object outlives the unmet state and is merely switched off, so Note() still returns
  // it here.
  EXPECT_FALSE(mark->Note()->activeSelf());
  EXPECT_EQ(picture->color.ToVec4(), PICTURE.ToVec4());  // the picture's own colour is back

  // Classic belongs to the same wheel group and takes aero's place, which makes the dependency
  // unmet again.
  car.ActivatePreset(classic);
  h.Step();
  EXPECT_FALSE(mark->IsMet());
  EXPECT_EQ(NoteLine(mark), "Needs Aero wheels");
  EXPECT_TRUE(Dimmed());
}

TEST_F(OptionDependencyMarkTest, TheNoteIsNotTappableAndFadesWithTheButton) {
  Mark(car.Add("walnut", PresetGroups::PANEL_COLOR, "cognac_interior"));
  SceneObject* note = mark->Note();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->transform()->parent(), button->transform());
  // With raycasts off on both the note's image and its text, a tap over the note can reach the
  // button underneath.
  EXPECT_FALSE(note->GetComponent<Image>()->raycastTarget);
  Text* text = note->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  EXPECT_FALSE(text->raycastTarget);
  // A zero duration completes the fade at once, and the step carries it to the note. The text ends
  // at the fade's 0.25 itself, while the background multiplies 0.25 into NOTE_ALPHA.
  picture->CrossFadeColor(Color(1, 1, 1, 0.25f), 0.f);
  h.Step();
  EXPECT_FLOAT_EQ(text->color.a, 0.25f);
  EXPECT_FLOAT_EQ(note->GetComponent<Image>()->color.a, OptionDependencyMark::NOTE_ALPHA * 0.25f);
}

TEST_F(OptionDependencyMarkTest, NoCarOrAPresetWithoutNeedsTakesTheMarkOff) {
  Mark(car.Add("red_belts", PresetGroups::SAFETY_BELT_COLOR, "cognac_interior"));
  ASSERT_FALSE(mark->IsMet());
  provider = nullptr;  // the car went away
  // Without a car nothing counts as unmet, so the mark reports met and restores the picture. It
  // keeps its preset, which is why bringing the provider back is enough to mark the button again.
  h.Step();
  EXPECT_TRUE(mark->IsMet());
  EXPECT_EQ(picture->color.ToVec4(), PICTURE.ToVec4());
  provider = &car;
  h.Step();
  EXPECT_FALSE(mark->IsMet());
  // The button is reused for an option that needs nothing.
  Mark(car.Add("black_belts", PresetGroups::SAFETY_BELT_COLOR));
  // No step came in between: SetPreset has to refresh the state, the note and the colour by
  // itself.
  EXPECT_TRUE(mark->IsMet());
  EXPECT_FALSE(mark->Note()->activeSelf());
  EXPECT_EQ(picture->color.ToVec4(), PICTURE.ToVec4());
}

// The two-level menu: a button for an option whose dependency is not on is marked, and a tap
// on it still applies it (the menu only marks).
class Level_1DependencyMarkTest : public ::testing::Test, public MenuFixture {};

TEST_F(Level_1DependencyMarkTest, TheMenuMarksUnmetOptionsKeepsThemTappableAndRefreshes) {
  namespace G = showroom;
  BasicCarPreset* blue = NewPreset("blue", PresetGroups::CAR_EXTERIOR_COLOR);
  BasicCarPreset* matte = NewPreset("graphite_matte", PresetGroups::CAR_EXTERIOR_COLOR);
  // Set before OpenMenu(), so the dependency is already there when the menu builds this option's
  // button.
  matte->partDependencies = "aero";
  BasicCarPreset* sport = NewPreset("sport", PresetGroups::WHEELS);
  BasicCarPreset* aero = NewPreset("aero", PresetGroups::WHEELS);
  aero->name = "aero_wheels";
  MakeCar({blue, sport});
  OpenMenu();
  ASSERT_TRUE(h.StepUntil([&] { return builder->IsBuilt(); }, 10));
  h.Step();

  auto colours = Buttons(groupLists[0]);
  ASSERT_EQ(colours.size(), 2u);
  // A button built for an option without dependencies has no mark component at all, rather than a
  // mark that is met.
  EXPECT_EQ(colours[0]->GetComponent<OptionDependencyMark>(), nullptr);  // blue needs nothing
  auto* mark = colours[1]->GetComponent<OptionDependencyMark>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->Preset(), matte);
  EXPECT_FALSE(mark->IsMet());
  EXPECT_EQ(NoteLine(mark), "Needs Aero wheels");
  for (auto* b : Buttons(groupLists[1])) EXPECT_EQ(b->GetComponent<OptionDependencyMark>(), nullptr);

  // The tap is not refused.
  colours[1]->Activate(false);
  EXPECT_TRUE(app->IsPresetActive(matte));

  app->ActivatePreset(aero);
  h.Step();
  EXPECT_TRUE(mark->IsMet());
  EXPECT_EQ(NoteLine(mark), "");
  app->ActivatePreset(sport);
  h.Step();
  EXPECT_FALSE(mark->IsMet());
}

// Option panels: the entries of dependent presets are marked; a pooled entry taken again for an
// option without dependencies loses its mark.
class FitterDependencyMarkTest : public ::testing::Test {
 protected:
  class Fitter : public UIComponentFitter {
   public:
    // Opens the inherited provider field to the fixture, so the panel reads its presets from the
    // stub car.
    void SetProvider(ICarInfoProvider* p) { carInfoProvider = p; }
  };
  void SetUp() override {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    h.scene().CreateObject("Pool")->AddComponent<ObjectPooler>();
    auto root = std::make_unique<SceneObject>("Swatch");
    root->AddComponent<RectTransform>();
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    root->AddComponent<ButtonGroupItem>();
    entryTemplate = std::make_shared<Template>(std::move(root));
    panel = h.scene().CreateObject("Panel");
    panel->AddComponent<RectTransform>();
    // The panel stays off while the fitter is being wired up. Switching it on in a test is what
    // fills the entries, so root, prefab, provider and group must be set by then.
    panel->SetActive(false);
    entries = h.scene().CreateObject("Entries", panel->transform());
    entries->AddComponent<RectTransform>();
    fitter = panel->AddComponent<Fitter>();
    fitter->componentsRoot = entries->transform();
    fitter->componentPrefab = entryTemplate.get();
    fitter->SetProvider(&car);
    fitter->SetGroupId(PresetGroups::CAR_EXTERIOR_COLOR);
  }
  void TearDown() override { Scene::SetActive(nullptr); }
  OptionDependencyMark* MarkOf(int i) {
    return entries->transform()->GetChild(i)->gameObject()->GetComponent<OptionDependencyMark>();
  }

  TestHarness h;
  StubCar car;
  std::shared_ptr<Template> entryTemplate;
  SceneObject* panel = nullptr;
  SceneObject* entries = nullptr;
  Fitter* fitter = nullptr;
};

TEST_F(FitterDependencyMarkTest, EntriesOfDependentPresetsAreMarkedAndReusedEntriesCleared) {
  BasicCarPreset* white = car.Add("white", PresetGroups::CAR_EXTERIOR_COLOR);
  BasicCarPreset* matte = car.Add("matte", PresetGroups::CAR_EXTERIOR_COLOR, "aero");
  BasicCarPreset* sport = car.Add("sport", PresetGroups::WHEELS);
  BasicCarPreset* aero = car.Add("aero", PresetGroups::WHEELS, "", "aero_wheels");
  car.active = {white, sport};
  panel->SetActive(true);
  // The entries are there straight after activation, before any step.
  ASSERT_EQ(entries->transform()->childCount(), 2);
  EXPECT_EQ(MarkOf(0), nullptr);
  ASSERT_NE(MarkOf(1), nullptr);
  EXPECT_FALSE(MarkOf(1)->IsMet());
  EXPECT_EQ(NoteLine(MarkOf(1)), "Needs Aero wheels");

  // A click on the marked entry still applies it.
  entries->transform()->GetChild(1)->gameObject()->GetComponent<Button>()->Press();
  EXPECT_EQ(car.applied, std::vector<std::string>{"matte"});

  car.ActivatePreset(aero);
  h.Step();
  EXPECT_TRUE(MarkOf(1)->IsMet());

  // The colours change order: the marked entry now shows a colour that needs nothing.
  car.ActivatePreset(sport);
  // Matte now precedes white. Switching the panel off and on rebuilds the row from pooled entries,
  // so the entry that carried matte's mark can come back showing white.
  std::swap(car.presets[0], car.presets[1]);
  panel->SetActive(false);
  panel->SetActive(true);
  h.Step();
  std::vector<bool> met;
  // Entries are judged by the preset their mark holds, not by position, so the check does not
  // depend on the order in which the pool hands them out.
  for (int i = 0; i < entries->transform()->childCount(); ++i) {
    OptionDependencyMark* m = MarkOf(i);
    // An entry without a mark component counts as met.
    met.push_back(!m || m->IsMet());
    if (m && m->Preset() != matte) EXPECT_TRUE(m->IsMet());
    if (m && m->Preset() == matte) EXPECT_FALSE(m->IsMet());
  }
  // Sport is on again, so matte's need for aero is unmet; white needs nothing. That leaves one
  // unmet entry out of two.
  EXPECT_EQ(std::count(met.begin(), met.end(), false), 1);
}

// Entries too small for the note (the floating card's) are only dimmed; a reused entry that had
// a note from a panel with notes loses it.
TEST_F(FitterDependencyMarkTest, WithoutNotesAnUnmetEntryIsOnlyDimmed) {
  BasicCarPreset* white = car.Add("white", PresetGroups::CAR_EXTERIOR_COLOR);
  car.Add("matte", PresetGroups::CAR_EXTERIOR_COLOR, "aero");
  car.active = {white, car.Add("sport", PresetGroups::WHEELS)};
  car.Add("aero", PresetGroups::WHEELS, "", "aero_wheels");
  panel->SetActive(true);
  ASSERT_EQ(entries->transform()->childCount(), 2);
  ASSERT_NE(MarkOf(1), nullptr);
  ASSERT_EQ(NoteLine(MarkOf(1)), "Needs Aero wheels");

  // The setting is changed while the panel is off, and the rebuild on activation applies it to
  // entries that had shown a note.
  panel->SetActive(false);
  fitter->dependencyNotes = false;
  panel->SetActive(true);
  h.Step();
  OptionDependencyMark* mark = nullptr;
  // Looks matte's entry up by preset id, since a reused entry may sit at another index.
  for (int i = 0; i < entries->transform()->childCount(); ++i)
    if (MarkOf(i) && MarkOf(i)->Preset() && MarkOf(i)->Preset()->partId == "matte") mark = MarkOf(i);
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->IsMet());
  // Still unmet, yet no line is shown: the dimmed picture is the sole sign left.
  EXPECT_EQ(NoteLine(mark), "");
  EXPECT_LT(mark->GetComponent<Image>()->color.a, 1.f) << "still dimmed";
}

}  // namespace
}  // namespace showroom::test
