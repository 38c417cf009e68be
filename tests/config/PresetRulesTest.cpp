/*
 * Pins the string rules of a preset without loading any file. Regions and dependencies are lists
 * split at semicolons, and a piece has to match whole, with case and blanks counting.
 */
#include <gtest/gtest.h>

#include "config/BasicCarPreset.h"

namespace showroom {
namespace {

TEST(PresetRules, RegionRule) {
  struct Case {
    const char* available;
    const char* region;
    bool offered;
  };
  // "*" offers every region only when it is the entire list: "*;EU" refuses "US". "EU;" splits
  // into "EU" and an empty piece, so the empty region matches it.
  const Case cases[] = {
      {"*", "", true},          {"*", "EU", true},        {"EU;US", "EU", true},
      {"EU;US", "US", true},    {"EU;US", "eu", false},   {"EU;US", "EU;US", false},
      {"EU;US", "", false},     {"EU; US", "US", false},  {"EU; US", " US", true},
      {"EU;", "EU", true},      {"EU;", "", true},        {"", "", true},
      {"", "EU", false},        {"*;EU", "US", false},    {"*;EU", "*", true},
  };
  for (const Case& c : cases) {
    BasicCarPreset p;
    p.availableRegions = c.available;
    EXPECT_EQ(p.IsPartAvailableInRegion(c.region), c.offered) << "'" << c.available << "' for '" << c.region << "'";
  }
}

TEST(PresetRules, DependencyRule) {
  struct Case {
    const char* deps;
    std::vector<std::string> active;
    bool available;
  };
  // One active dependency is enough, as "A;B" with only "B" shows, and an empty list needs none.
  const Case cases[] = {
      {"", {}, true},          {"", {"A"}, true},          {"A;B", {"B"}, true},
      {"A;B", {}, false},      {"A;B", {"C", "A"}, true},  {"A;B", {"a"}, false},
      {"A; B", {"B"}, false},  {"A;", {""}, true},         {"A", {"AB"}, false},
  };
  for (const Case& c : cases) {
    BasicCarPreset p;
    p.partDependencies = c.deps;
    EXPECT_EQ(p.IsPartAvailable(c.active), c.available) << "'" << c.deps << "'";
  }
}

TEST(PresetRules, SplitKeepsEmptyPiecesAndBlanks) {
  // Four semicolons give five pieces, including the empty ones at both ends.
  EXPECT_EQ(SplitPresetList(";a;; b;"), (std::vector<std::string>{"", "a", "", " b", ""}));
  EXPECT_EQ(SplitPresetList(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace showroom
