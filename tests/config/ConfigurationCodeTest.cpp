/*
 * Checks that a car's configuration survives being written as a short text code and read back, and
 * that a code which cannot be taken in full leaves defaults in place and says why. The fixture
 * loads one car template and makes a new car from it whenever a test asks. RecordingProvider
 * stands between a car and the code functions, supplying the region and noting activations. The
 * round-trip tests activate presets, make a code, apply it to a second car and compare the two
 * State maps; others alter the text of a code and expect it to be refused.
 */
#include "config/ConfigurationCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/CarObject.h"
#include "config/ICarInfoProvider.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "config/WheelPreset.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

// Asset path relative to the root that SetUp gives the asset store.
constexpr const char* TEST_CAR = "cars/testcar/testcar.template.json";

// The menus' view of one car, with a region of the test's choosing, recording every activation.
class RecordingProvider : public ICarInfoProvider {
 public:
  // The car is only pointed to, so it must outlive the provider. The region belongs to the
  // provider, which lets the same template be tried in several regions.
  RecordingProvider(CarObject* car, std::string region) : car_(car), region_(std::move(region)) {}
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& g) const override { return car_->GetCurrentConfigurationItem(g); }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& g) const override { return car_->GetCarPartsPreset(g); }
  std::string GetRegion() const override { return region_; }
  bool IsPresetActive(const BasicCarPreset* b) const override { return car_->IsPresetActive(b); }
  // The id is noted before the car is told, so the list holds the requests in call order, whatever
  // the car does with them. A null preset is noted as "(none)" and passed on as well.
  void ActivatePreset(BasicCarPreset* b) override {
    activated.push_back(b ? b->partId : "(none)");
    car_->ActivatePreset(b);
  }
  std::vector<std::string> activated;

 private:
  CarObject* car_;
  std::string region_;
};

// The shipped test car, a fresh instance per call, with its defaults applied.
class ConfigurationCodeTest : public ::testing::Test {
 protected:
  // Types, data root and render loaders come before the load, which relies on them. A failed load
  // is a fatal failure, after which GoogleTest skips the test body, so the tests can use tmpl
  // without checking it.
  void SetUp() override {
    RegisterSystemTypes();
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(AssetStore::Get());
    Scene::SetActive(&h.scene());
    std::string error;
    tmpl = AssetStore::Get().Load<Template>(TEST_CAR, error);
    ASSERT_TRUE(tmpl && tmpl->Root()) << error;
  }
  // Runs before the fixture's members are destroyed, so the active scene is cleared while the
  // scene inside h still exists.
  void TearDown() override { Scene::SetActive(nullptr); }

  // Returns null when instantiation fails or the new object carries no CarObject.
  CarObject* NewCar() {
    SceneObject* o = h.scene().Instantiate(*tmpl->Root());
    return o ? o->GetComponent<CarObject>() : nullptr;
  }
  // Part id of the active preset of every menu group that has one.
  static std::map<std::string, std::string> State(const CarObject& car) {
    // A group without an active preset gets no key, so comparing whole maps also catches a group
    // that gained or lost its selection.
    std::map<std::string, std::string> out;
    for (const char* g : PresetGroups::ALL)
      if (BasicCarPreset* p = car.GetCurrentConfigurationItem(g)) out[g] = p->partId;
    return out;
  }
  // Searches the given car's own list, because a part id carries over from one car to another
  // while a preset pointer does not. The first match wins; null means the group has no such part.
  static BasicCarPreset* Preset(const CarObject& car, const std::string& group, const std::string& partId) {
    for (BasicCarPreset* p : car.GetCarPartsPreset(group))
      if (p->partId == partId) return p;
    return nullptr;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  TestHarness h;
  std::shared_ptr<Template> tmpl;
};

// Takes the map by value, so the shared defaults stay untouched and only the returned copy is
// changed.
std::map<std::string, std::string> with_(std::map<std::string, std::string> m, const std::string& g, const std::string& p) {
  m[g] = p;
  return m;
}

// Just four groups appear: if the car started with a preset active in another group, State would
// list it and the comparison would fail.
const std::map<std::string, std::string> TEST_CAR_DEFAULTS = {{"CAR_EXTERIOR_COLOR", "exterior_red"},
                                                              {"WHEELS", "sport"},
                                                              {"PANEL_COLOR", "panel_colour"},
                                                              {"CAR_INTERIOR", "interior_black"}};

TEST_F(ConfigurationCodeTest, ShippedCarStartsWithItsDefaults) {
  CarObject* car = NewCar();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(State(*car), TEST_CAR_DEFAULTS);
}

// Every combination of the test car's exterior colours, wheels and interiors that a region
// offers: its code, read into a fresh car of that region, gives the same configuration and the
// same code again.
TEST_F(ConfigurationCodeTest, EveryOfferedCombinationOfTheTestCarRoundTrips) {
  // The probe only supplies the part ids to loop over; the presets to activate are looked up again
  // on each new car.
  CarObject* probe = NewCar();
  ASSERT_NE(probe, nullptr);
  const auto exteriors = probe->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  const auto wheels = probe->GetCarPartsPreset(PresetGroups::WHEELS);
  const auto interiors = probe->GetCarPartsPreset(PresetGroups::CAR_INTERIOR);
  // These sizes underlie the totals at the end: 4 x 2 x 3 = 24 picks per region, of which only the
  // offered ones are counted.
  ASSERT_EQ(exteriors.size(), 4u);
  ASSERT_EQ(wheels.size(), 2u);
  ASSERT_EQ(interiors.size(), 3u);
  LogCapture log;
  std::map<std::string, std::map<std::string, std::string>> codes;
  int combinations = 0;
  for (const char* region : {"EU", "US", "World"}) {
    for (size_t e = 0; e < exteriors.size(); ++e)
      for (size_t w = 0; w < wheels.size(); ++w)
        for (size_t i = 0; i < interiors.size(); ++i) {
          CarObject* from = NewCar();
          RecordingProvider source(from, region);
          std::vector<BasicCarPreset*> pick = {Preset(*from, PresetGroups::CAR_EXTERIOR_COLOR, exteriors[e]->partId),
                                               Preset(*from, PresetGroups::WHEELS, wheels[w]->partId),
                                               Preset(*from, PresetGroups::CAR_INTERIOR, interiors[i]->partId)};
          // A pick counts only if all three of its parts are offered in the region; otherwise
          // Apply would report a problem and keep a default, and the two cars would differ.
          bool offered = true;
          for (BasicCarPreset* p : pick) offered = offered && p->IsPartAvailableInRegion(region);
          if (!offered) {
            from->gameObject()->SetActive(false);
            continue;
          }
          for (BasicCarPreset* p : pick) source.ActivatePreset(p);
          // The code and the expected state are both read after the activations and from the same
          // car, so they describe the same configuration.
          const std::string code = ConfigurationCode::Of("TestCar", source);
          const auto wanted = State(*from);
          SCOPED_TRACE(std::string(region) + " " + exteriors[e]->partId + " " + wheels[w]->partId + " " +
                       interiors[i]->partId + " " + code);

          // The target starts from the defaults, so for any other pick an equal state must have
          // come through the code.
          CarObject* to = NewCar();
          RecordingProvider target(to, region);
          const auto result = ConfigurationCode::Apply(code, "TestCar", target);
          EXPECT_TRUE(result.accepted);
          EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
          EXPECT_EQ(State(*to), wanted);
          EXPECT_EQ(ConfigurationCode::Of("TestCar", target), code);
          // An existing entry is left alone by emplace: if this code was made before, fresh is
          // false and at points to the configuration stored then, which must be the same one.
          auto [at, fresh] = codes.emplace(code, wanted);
          if (!fresh) EXPECT_EQ(at->second, wanted) << "one code, two configurations";
          ++combinations;
          // Used cars are switched off, since they stay in the fixture's one scene while further
          // cars are added.
          from->gameObject()->SetActive(false);
          to->gameObject()->SetActive(false);
        }
  }
  // EU offers 3 colours x 2 wheels x 3 trims, the US 3 x 2 x 2, the rest of the world 3 x 1 x 2.
  EXPECT_EQ(combinations, 18 + 12 + 6);
  // One code per configuration, whichever region made it: the union of the three regions' sets
  // (the rest of the world's lies within Europe's; Europe and the US share 2 x 2 x 2).
  std::set<std::map<std::string, std::string>> states;
  for (const auto& [code, state] : codes) states.insert(state);
  // That gives 18 + 12 - 8 = 22, with the world's six adding nothing. Codes are unique as map
  // keys, so an equal number of distinct states shows that no configuration received two codes;
  // the check inside the loop covers one code for two configurations.
  EXPECT_EQ(codes.size(), 22u);
  EXPECT_EQ(states.size(), codes.size());
}


// Each code the car cannot take in full: the message (log and result), the groups that fall back
// to their defaults and the ones still applied.
TEST_F(ConfigurationCodeTest, CodesThatDoNotFitTheCarKeepDefaultsAndSayWhy) {
  using Entries = std::vector<ConfigurationCode::Entry>;
  const Entries blueClassic = {{"CAR_EXTERIOR_COLOR", "exterior_blue"}, {"WHEELS", "classic"}};
  const std::string good = ConfigurationCode::Encode("TestCar", blueClassic);
  std::string badCheck = good;
  // Chooses another valid symbol whatever the real one is, so that only the check can fail.
  badCheck.back() = badCheck.back() == '0' ? '1' : '0';
  std::string badChar = good;
  // U is not a code character. Index 2 is reported as place 3, because the messages count from
  // one.
  badChar[2] = 'U';
  // Replaces the first symbol, which holds the version, leaves out the old check symbol and seals
  // the rest anew. With the old check symbol the refusal would be about the check and not the
  // version.
  const std::string version2 = ConfigurationCode::Seal("2" + good.substr(1, good.size() - 2));
  // The message is a fragment to be found both in the single problem and in a logged warning; an
  // empty one means there may be neither. The state is the whole configuration expected
  // afterwards, not just the groups named in the code.
  struct Case {
    const char* what;
    std::string code;
    std::string region;
    bool accepted;
    std::string message;
    std::map<std::string, std::string> state;
  };
  auto with = [](std::map<std::string, std::string> m, const std::string& g, const std::string& p) {
    m[g] = p;
    return m;
  };
  const auto blueClassicState = with(with(TEST_CAR_DEFAULTS, "CAR_EXTERIOR_COLOR", "exterior_blue"), "WHEELS", "classic");
  // Accepted codes may still have one group that is skipped, and the other group is applied all
  // the same; refused codes change nothing. For "cut short", good has 12 characters including two
  // dashes: dropping three leaves eight symbols and a dash, and sealing adds one symbol, hence 9
  // where two groups need 10. The codes sealed again here carry a matching check symbol, so the
  // refusal comes from the rule being tested.
  const std::vector<Case> cases = {
      {"fits", good, "EU", true, "", blueClassicState},
      {"another car", ConfigurationCode::Encode("OtherCar", blueClassic), "EU", false,
       "is for another car, not TestCar; the default configuration is kept", TEST_CAR_DEFAULTS},
      {"removed preset", ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_purple"}, {"WHEELS", "classic"}}),
       "EU", true, "group CAR_EXTERIOR_COLOR: names an option this car does not have (removed from its package?); its default is kept",
       with(TEST_CAR_DEFAULTS, "WHEELS", "classic")},
      {"not offered in the region", ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_yellow"}, {"WHEELS", "classic"}}),
       "EU", true, "group CAR_EXTERIOR_COLOR: exterior_yellow is not offered in region EU; its default is kept",
       with(TEST_CAR_DEFAULTS, "WHEELS", "classic")},
      {"no region chosen yet", good, "", true, "group WHEELS: classic is not offered in no region chosen",
       with(TEST_CAR_DEFAULTS, "CAR_EXTERIOR_COLOR", "exterior_blue")},
      {"bad check character", badCheck, "EU", false, "refused: the check character does not match", TEST_CAR_DEFAULTS},
      {"bad character", badChar, "EU", false, "refused: 'U' at place 3 is not a code character", TEST_CAR_DEFAULTS},
      {"punctuation", good.substr(0, 3) + "*" + good.substr(4), "EU", false, "refused: '*' at place 4 is not a code character",
       TEST_CAR_DEFAULTS},
      {"blank inside", good.substr(0, 3) + " " + good.substr(3), "EU", false, "refused: a blank or control character at place 4",
       TEST_CAR_DEFAULTS},
      {"unknown version", version2, "EU", false, "refused: unknown code version 2 (this program reads version 1)", TEST_CAR_DEFAULTS},
      {"empty", "", "EU", false, "refused: too short to be a code (0 symbols, at least 6)", TEST_CAR_DEFAULTS},
      {"cut short", ConfigurationCode::Seal(good.substr(0, good.size() - 3)), "EU", false,
       "refused: its length does not fit the groups it names (9 symbols, 10 expected)", TEST_CAR_DEFAULTS},
      {"groups beyond the eight", ConfigurationCode::Seal(good.substr(0, 3) + "Z" + good.substr(4, good.size() - 5)), "EU", false,
       "refused: names groups this version does not have", TEST_CAR_DEFAULTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.code);
    // Created anew for each case, so a warning from an earlier case cannot satisfy this one.
    LogCapture log;
    CarObject* car = NewCar();
    RecordingProvider provider(car, c.region);
    const auto result = ConfigurationCode::Apply(c.code, "TestCar", provider);
    EXPECT_EQ(result.accepted, c.accepted);
    EXPECT_EQ(State(*car), c.state);
    if (c.message.empty()) {
      EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
      EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << Joined(log.Lines(LogLevel::Warning));
    } else {
      ASSERT_EQ(result.problems.size(), 1u) << Joined(result.problems);
      EXPECT_NE(result.problems[0].find(c.message), std::string::npos) << result.problems[0];
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.message)) << Joined(log.Lines());
    }
    // The state alone would not prove this, since activating a default again leaves it unchanged;
    // the recorded calls do.
    if (!c.accepted) EXPECT_TRUE(provider.activated.empty()) << "a refused code changes nothing";
    car->gameObject()->SetActive(false);
  }
}

// The code is read without regard to case and grouping, with the letters people confuse with
// digits read as those digits.
TEST_F(ConfigurationCodeTest, CaseDashesAndLookalikeLettersDoNotMatter) {
  const std::string code = ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_green"}, {"WHEELS", "classic"}});
  std::string plain;
  for (char c : code)
    if (c != '-') plain += c;
  // Only the case changes here and the dashes stay in, while the next two variants are built from
  // the text without dashes.
  std::string lower;
  for (char c : code) lower += char(std::tolower(static_cast<unsigned char>(c)));
  std::string lookalikes;
  // The leading version symbol is 1, so at least that one is turned into a letter.
  for (char c : plain) lookalikes += c == '1' ? 'l' : c == '0' ? 'O' : c;
  std::string dashed;
  // Puts a dash after each symbol, the last included, so neither the number nor the places of the
  // dashes may matter to Parse.
  for (char c : plain) dashed += std::string(1, c) + "-";
  std::string error;
  const auto reference = ConfigurationCode::Parse(code, error);
  ASSERT_TRUE(reference) << error;
  // Being accepted is not enough: each variant must also yield the same car, groups and hashes as
  // the code in its written form.
  for (const std::string& variant : {plain, lower, lookalikes, dashed}) {
    SCOPED_TRACE(variant);
    const auto read = ConfigurationCode::Parse(variant, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->car, reference->car);
    ASSERT_EQ(read->presets.size(), 2u);
    EXPECT_EQ(read->presets[0].groupId, "CAR_EXTERIOR_COLOR");
    // A parsed code gives a hash and not a part id, so the expected value is computed from the id
    // with the same function.
    EXPECT_EQ(read->presets[0].hash, ConfigurationCode::PresetHash("exterior_green"));
    EXPECT_EQ(read->presets[1].groupId, "WHEELS");
    EXPECT_EQ(read->presets[1].hash, ConfigurationCode::PresetHash("classic"));
  }
  // Written for reading aloud: the alphabet's symbols only, in groups of four.
  for (char c : code) EXPECT_TRUE(c == '-' || std::string(ConfigurationCode::ALPHABET).find(c) != std::string::npos) << c;
  // Ten symbols for two groups, with a dash after the fourth and the eighth, give the shape
  // XXXX-XXXX-XX and so dashes at indices 4 and 9.
  EXPECT_EQ(code.size(), 10u + 2u);
  EXPECT_EQ(code[4], '-');
  EXPECT_EQ(code[9], '-');
}

// Every single mistyped symbol and every swap of two different neighbours is caught by the check.
TEST_F(ConfigurationCodeTest, EveryTypoAndNeighbourSwapIsRefused) {
  std::string plain;
  for (char c : ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_blue"},
                                                      {"WHEELS", "sport"},
                                                      {"CAR_INTERIOR", "interior_red"},
                                                      {"PANEL_COLOR", "panel_colour"},
                                                      {"SAFETY_BELT_COLOR", "belt_red"},
                                                      {"SPEED_COLOR", "speed_white"},
                                                      {"STITCHES_COLOR", "stitch_red"},
                                                      {"CAR_ROOF_COLOR", "roof_black"}}))
    if (c != '-') plain += c;
  // Two groups take 10 symbols and each further group two more: 10 + 6 x 2 = 22.
  ASSERT_EQ(plain.size(), 22u);  // the longest code: all eight groups
  std::string error;
  // The unchanged text has to parse first, otherwise the refusals below would prove nothing.
  ASSERT_TRUE(ConfigurationCode::Parse(plain, error)) << error;
  int refused = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Walks the alphabet up to its terminating zero and leaves out the symbol already in place,
    // which would give the valid code again.
    for (const char* a = ConfigurationCode::ALPHABET; *a; ++a) {
      if (*a == plain[i]) continue;
      std::string typo = plain;
      typo[i] = *a;
      EXPECT_FALSE(ConfigurationCode::Parse(typo, error)) << typo;
      ++refused;
    }
    // Swapping two equal neighbours gives the same valid text, so such pairs are skipped; the last
    // symbol has no right neighbour.
    if (i + 1 < plain.size() && plain[i] != plain[i + 1]) {
      std::string swapped = plain;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_FALSE(ConfigurationCode::Parse(swapped, error)) << swapped;
      // The reason matters here: even a swap that moves the version symbol must be reported as a
      // check failure, so the check has to be verified before the symbols are interpreted. For
      // single typos any reason will do.
      EXPECT_NE(error.find("check character"), std::string::npos) << error;
    }
  }
  // 22 places with 31 other symbols each make 682 attempts, which shows that the loops ran in full
  // over an alphabet of 32 symbols.
  EXPECT_EQ(refused, 22 * 31);
}

// Presets added to the package after a code was made, in front of the old ones in every group,
// change nothing: the code names presets by their part ids, not by their places in the lists.
TEST_F(ConfigurationCodeTest, CodeSurvivesPresetsAddedToThePackage) {
  CarObject* before = NewCar();
  RecordingProvider source(before, "EU");
  // All three choices differ from the defaults, so a group wrongly left at its default on the
  // second car would be noticed.
  for (auto [g, p] : {std::pair{"CAR_EXTERIOR_COLOR", "exterior_green"}, {"WHEELS", "classic"}, {"CAR_INTERIOR", "interior_beige"}})
    source.ActivatePreset(Preset(*before, g, p));
  const std::string code = ConfigurationCode::Of("TestCar", source);
  const auto wanted = State(*before);

  CarObject* after = NewCar();
  // The car is handed raw pointers, so these shared pointers keep the added presets alive for the
  // rest of the test.
  std::vector<std::shared_ptr<BasicCarPreset>> added;
  for (const char* g : {"CAR_EXTERIOR_COLOR", "WHEELS", "CAR_INTERIOR", "PANEL_COLOR"}) {
    // One preset class serves all four groups here, as the group is taken from groupId and not
    // from the type.
    auto p = std::make_shared<WheelPreset>();
    p->groupId = g;
    p->partId = std::string("new_") + g;
    added.push_back(p);
    // Going in at the very front makes the new preset the first of its group and moves the old
    // ones back by one. A code that stored positions would now name the wrong options.
    after->configurationPresets.insert(after->configurationPresets.begin(), Ref<BasicCarPreset>(p.get()));
  }
  // Confirms that the lists really shifted; without that the round trip below would show nothing
  // new.
  ASSERT_EQ(after->GetCarPartsPreset("WHEELS").front()->partId, "new_WHEELS");
  RecordingProvider target(after, "EU");
  const auto result = ConfigurationCode::Apply(code, "TestCar", target);
  EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
  EXPECT_EQ(State(*after), wanted);
  EXPECT_EQ(ConfigurationCode::Of("TestCar", target), code);
}

// Applied as the menu does it: an exterior colour, then the panel preset again (its materials
// follow the colour), then the rest in menu group order.
TEST_F(ConfigurationCodeTest, PanelIsActivatedAgainAfterTheExteriorColour) {
  // The entries are listed in another order than the activations expected below, so the caller's
  // order must have no influence.
  const std::string code = ConfigurationCode::Encode("TestCar", {{"CAR_INTERIOR", "interior_red"},
                                                                 {"PANEL_COLOR", "panel_colour"},
                                                                 {"WHEELS", "classic"},
                                                                 {"CAR_EXTERIOR_COLOR", "exterior_blue"}});
  CarObject* car = NewCar();
  RecordingProvider provider(car, "US");
  ConfigurationCode::Apply(code, "TestCar", provider);
  // The panel appears twice: directly after exterior_blue, and again at the end when its own entry
  // has its turn after wheels and interior.
  EXPECT_EQ(provider.activated,
            (std::vector<std::string>{"exterior_blue", "panel_colour", "classic", "interior_red", "panel_colour"}));
}

// Two options of one group that a code cannot tell apart (one part id twice, or two ids of one
// hash) are not guessed between; groups the code does not name keep what they have.
TEST_F(ConfigurationCodeTest, AmbiguousOptionsAndGroupsNotInTheCodeKeepTheirDefaults) {
  // Searches for a second id with the same hash as wheel_0. A hash fills two symbols of a
  // 32-symbol alphabet, so there are at most 32 x 32 = 1024 values and a match is to be expected
  // long before the limit.
  std::string first = "wheel_0", second;
  for (int i = 1; second.empty() && i < 100000; ++i)
    if (ConfigurationCode::PresetHash("wheel_" + std::to_string(i)) == ConfigurationCode::PresetHash(first))
      second = "wheel_" + std::to_string(i);
  ASSERT_FALSE(second.empty());
  CarObject* car = NewCar();
  std::vector<std::shared_ptr<BasicCarPreset>> added;
  // The first two ids clash by hash within the wheels; the third repeats the id of an exterior
  // colour the car already has.
  for (const std::string& id : {first, second, std::string("exterior_blue")}) {
    auto p = std::make_shared<WheelPreset>();
    p->groupId = id == "exterior_blue" ? "CAR_EXTERIOR_COLOR" : "WHEELS";
    p->partId = id;
    added.push_back(p);
    // Appended in this order, so the message below names the first wheel before the second.
    car->configurationPresets.emplace_back(p.get());
  }
  RecordingProvider provider(car, "EU");
  LogCapture log;
  const auto wheels = ConfigurationCode::Apply(ConfigurationCode::Encode("TestCar", {{"WHEELS", second}}), "TestCar", provider);
  ASSERT_EQ(wheels.problems.size(), 1u);
  EXPECT_NE(wheels.problems[0].find("group WHEELS: matches more than one option (" + first + ", " + second + ")"),
            std::string::npos)
      << wheels.problems[0];
  const auto twice = ConfigurationCode::Apply(ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_blue"}}), "TestCar", provider);
  ASSERT_EQ(twice.problems.size(), 1u);
  EXPECT_NE(twice.problems[0].find("matches more than one option (exterior_blue, exterior_blue)"), std::string::npos)
      << twice.problems[0];
  // An ambiguous group leads to no activation at all: neither option is tried, the default is not
  // activated again, and the panel is not refreshed for the colour.
  EXPECT_TRUE(provider.activated.empty());
  EXPECT_EQ(State(*car), TEST_CAR_DEFAULTS);

  // A code naming the wheels only: colour, panel and interior stay as they are.
  const auto onlyWheels = ConfigurationCode::Apply(ConfigurationCode::Encode("TestCar", {{"WHEELS", "classic"}}), "TestCar", provider);
  // The clashing wheels are still on offer, but classic has a different hash, so an ambiguity
  // affects only the options that share one.
  EXPECT_TRUE(onlyWheels.problems.empty()) << Joined(onlyWheels.problems);
  EXPECT_EQ(State(*car), with_(TEST_CAR_DEFAULTS, "WHEELS", "classic"));
}

// Every shipped car tells its options apart in a code: within each group no two presets share a
// hash, by one part id or two (a clash would leave both out of codes until one is renamed).
TEST_F(ConfigurationCodeTest, ShippedCarsHaveNoTwoOptionsOfOneGroupWithOneHash) {
  int cars = 0;
  for (const auto& dir : std::filesystem::directory_iterator(std::filesystem::path(SHOWROOM_DATA_DIR) / "cars")) {
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = file.path().filename().string();
      // The suffix has 14 characters. The length is tested first, because size() - 14 would wrap
      // around for a shorter name.
      if (name.size() < 14 || name.substr(name.size() - 14) != ".template.json") continue;
      const std::string asset = "cars/" + dir.path().filename().string() + "/" + name;
      SCOPED_TRACE(asset);
      std::string error;
      auto car = AssetStore::Get().Load<Template>(asset, error);
      ASSERT_TRUE(car && car->Root()) << error;
      // Read straight from the template's root; the presets are only listed, so no instance is
      // needed.
      auto* config = car->Root()->GetComponent<CarObject>();
      ASSERT_NE(config, nullptr);
      for (const char* g : PresetGroups::ALL) {
        // Starts empty for each group: equal hashes in different groups do no harm, because a code
        // also says which group a hash belongs to.
        std::map<unsigned, BasicCarPreset*> seen;
        for (BasicCarPreset* p : config->GetCarPartsPreset(g)) {
          auto [at, fresh] = seen.emplace(ConfigurationCode::PresetHash(p->partId), p);
          // If the hash is already known, emplace returns the earlier preset. Only the very same
          // object listed twice is accepted then.
          EXPECT_TRUE(fresh || at->second == p) << g << ": " << at->second->partId << " and " << p->partId;
        }
      }
      ++cars;
    }
  }
  // Keeps the test from passing when no template was found and nothing was compared.
  EXPECT_GE(cars, 1);
}

}  // namespace
}  // namespace showroom
