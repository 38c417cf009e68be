/*
 * Turns a car's active presets into a short checked text and back. Of collects the active presets
 * and passes them to Encode, which packs version, car hash, group mask and one hash per active
 * group into five-bit symbols; Seal adds the check symbol and the dashes. Apply goes the other
 * way: Parse verifies and unpacks the text, each hash is looked up among the presets the provider
 * offers, and activation starts only after all lookups are done. Hashes and the mask are ten bits
 * wide and stand as two symbols, high half first.
 */
#include "config/ConfigurationCode.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "config/PresetGroups.h"
#include "engine/core/Log.h"

namespace showroom {

namespace {

// Bit g of the mask stands for entry g of PresetGroups::ALL, so reordering that list changes what
// existing codes mean; the two mask symbols have room for ten groups.
constexpr size_t GROUP_COUNT = PresetGroups::ALL.size();
// Version, car hash (2), group mask (2) ... check.
constexpr size_t HEAD_SYMBOLS = 5;
// Longest text quoted back in a message: a code is far shorter; anything longer is not one.
constexpr size_t MAX_QUOTED = 40;

// Multiplication in GF(32) over x^5 + x^2 + 1.
unsigned GfMul(unsigned a, unsigned b) {
  // Shift and add, where adding is XOR. When a reaches bit 5, XOR with 0x25 takes it back below
  // 32: 16 times 2 gives 32, and 32 ^ 37 = 5.
  unsigned r = 0;
  for (int i = 0; i < 5; ++i) {
    if (b & 1u) r ^= a;
    b >>= 1;
    a <<= 1;
    if (a & 0x20u) a ^= 0x25u;
  }
  return r & 0x1Fu;
}

// The weighted sum of the symbols with weights alpha^1, alpha^2, ... (alpha = 2, of order 31):
// every single wrong symbol and every swap of two neighbours changes it.
unsigned CheckOf(const std::vector<unsigned>& symbols) {
  // For [1, 3] the weights are 2 and 4, giving 2 ^ 12 = 14; swapped to [3, 1] they give 6 ^ 4 = 2.
  unsigned sum = 0;
  unsigned weight = 1;
  for (unsigned v : symbols) {
    weight = GfMul(weight, 2);
    sum ^= GfMul(v, weight);
  }
  return sum;
}

int ValueOf(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (c == 'I' || c == 'L') return 1;
  if (c == 'O') return 0;
  // The length of 32 keeps the closing NUL out of the search, so a zero character gives -1 like
  // any other foreign one.
  const char* p = std::char_traits<char>::find(ConfigurationCode::ALPHABET, 32, c);
  return p ? int(p - ConfigurationCode::ALPHABET) : -1;
}

// The given text as it may stand in a log line: printable characters only, not too long.
std::string Quoted(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, MAX_QUOTED)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (text.size() > MAX_QUOTED) out += "...";
  return "\"" + out + "\"";
}

std::string Symbols(const std::vector<unsigned>& values) {
  std::string out;
  for (unsigned v : values) out += ConfigurationCode::ALPHABET[v & 0x1Fu];
  return out;
}

int GroupIndex(const std::string& groupId) {
  for (size_t i = 0; i < GROUP_COUNT; ++i)
    if (groupId == PresetGroups::ALL[i]) return int(i);
  return -1;
}

}  // namespace

unsigned ConfigurationCode::CarHash(const std::string& car) {
  // FNV-1a, folded to ten bits.
  uint32_t h = 2166136261u;
  // Read as unsigned char so that bytes above 0x7F hash alike whether char is signed or not.
  for (unsigned char c : car) {
    h ^= c;
    h *= 16777619u;
  }
  return (h ^ (h >> 10) ^ (h >> 20) ^ (h >> 30)) & HASH_MASK;
}

// Ten bits give 1024 values, so two part ids can share a hash; Apply reports such a tie rather
// than choosing.
unsigned ConfigurationCode::PresetHash(const std::string& partId) { return CarHash(partId); }

std::string ConfigurationCode::Grouped(const std::string& symbols) {
  std::string out;
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (i > 0 && i % GROUP_SIZE == 0) out += '-';
    out += symbols[i];
  }
  return out;
}

// Symbols are rewritten from their values, so lower case and I, L or O in the body come out in the
// standard form: "ab-l" begins "AB1".
std::string ConfigurationCode::Seal(const std::string& body) {
  std::vector<unsigned> values;
  for (char c : body) {
    if (c == '-') continue;
    const int v = ValueOf(c);
    if (v < 0) return "";
    values.push_back(unsigned(v));
  }
  values.push_back(CheckOf(values));
  return Grouped(Symbols(values));
}

std::string ConfigurationCode::Encode(const std::string& car, const std::vector<Entry>& active) {
  // One place per group, so the output follows menu order whatever the order of active. With
  // groups 0 and 2 set the mask is 5, and the code has 5 + 2 * 2 + 1 = 10 symbols.
  std::vector<std::optional<unsigned>> hashes(GROUP_COUNT);
  for (const Entry& e : active) {
    const int g = GroupIndex(e.groupId);
    if (g >= 0) hashes[size_t(g)] = PresetHash(e.partId);
  }
  unsigned mask = 0;
  for (size_t g = 0; g < GROUP_COUNT; ++g)
    if (hashes[g]) mask |= 1u << g;
  const unsigned carHash = CarHash(car);
  std::vector<unsigned> values = {unsigned(VERSION), carHash >> 5, carHash & 0x1Fu, mask >> 5, mask & 0x1Fu};
  for (const auto& h : hashes) {
    if (!h) continue;
    values.push_back(*h >> 5);
    values.push_back(*h & 0x1Fu);
  }
  return Seal(Symbols(values));
}

std::string ConfigurationCode::Of(const std::string& car, const ICarInfoProvider& provider) {
  std::vector<Entry> active;
  for (const char* g : PresetGroups::ALL)
    if (BasicCarPreset* p = provider.GetCurrentConfigurationItem(g)) active.push_back({g, p->partId});
  return Encode(car, active);
}

std::optional<ConfigurationCode::Content> ConfigurationCode::Parse(const std::string& code, std::string& error) {
  std::vector<unsigned> values;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '-') continue;
    const int v = ValueOf(c);
    if (v < 0) {
      // The place reported counts from 1 in the text as typed, dashes included.
      const bool printable = c >= 0x21 && c < 0x7F;
      error = (printable ? std::string("'") + c + "'" : std::string("a blank or control character")) +
              " at place " + std::to_string(i + 1) + " is not a code character (letters and digits only, without U)";
      return std::nullopt;
    }
    values.push_back(unsigned(v));
  }
  if (values.size() < HEAD_SYMBOLS + 1) {
    error = "too short to be a code (" + std::to_string(values.size()) + " symbols, at least " +
            std::to_string(HEAD_SYMBOLS + 1) + ")";
    return std::nullopt;
  }
  const unsigned check = values.back();
  values.pop_back();
  // Tested before version and mask, so a mistyped symbol there is reported as a typing slip and
  // not as a foreign version.
  if (CheckOf(values) != check) {
    error = "the check character does not match (a mistyped or missing character?)";
    return std::nullopt;
  }
  if (values[0] != unsigned(VERSION)) {
    error = "unknown code version " + std::to_string(values[0]) + " (this program reads version " +
            std::to_string(VERSION) + ")";
    return std::nullopt;
  }
  const unsigned mask = (values[3] << 5) | values[4];
  // Catches a bit beyond the last group: with eight groups, a mask of 256 >> 8 leaves 1 and is
  // refused.
  if (mask >> GROUP_COUNT) {
    error = "names groups this version does not have";
    return std::nullopt;
  }
  Content out;
  out.version = int(values[0]);
  out.car = (values[1] << 5) | values[2];
  size_t at = HEAD_SYMBOLS;
  for (size_t g = 0; g < GROUP_COUNT; ++g) {
    if (!(mask & (1u << g))) continue;
    // Keeps a short code from being read past its end; the length test below then refuses it.
    // Three named groups need 11 symbols before the check symbol, so with 9 the loop ends at the
    // third.
    if (at + 2 > values.size()) break;
    out.presets.push_back({PresetGroups::ALL[g], (values[at] << 5) | values[at + 1]});
    at += 2;
  }
  const size_t expected = HEAD_SYMBOLS + 2 * size_t(std::popcount(mask));
  if (values.size() != expected) {
    error = "its length does not fit the groups it names (" + std::to_string(values.size() + 1) + " symbols, " +
            std::to_string(expected + 1) + " expected)";
    return std::nullopt;
  }
  return out;
}

ConfigurationCode::Result ConfigurationCode::Apply(const std::string& code, const std::string& car,
                                                   ICarInfoProvider& provider) {
  Result result;
  std::string error;
  const auto content = Parse(code, error);
  if (!content) {
    result.problems.push_back("Configuration code " + Quoted(code) + " refused: " + error +
                              "; the default configuration is kept");
  } else if (content->car != CarHash(car)) {
    result.problems.push_back("Configuration code " + Quoted(code) + " is for another car, not " + car +
                              "; the default configuration is kept");
  }
  if (!result.problems.empty()) {
    Log::Warning(result.problems.front());
    return result;
  }
  // From here on a problem concerns a single group and no longer refuses the code as a whole.
  result.accepted = true;

  const std::string region = provider.GetRegion();
  const std::string regionName = region.empty() ? "no region chosen" : "region " + region;
  std::vector<BasicCarPreset*> chosen;
  for (const Content::Preset& entry : content->presets) {
    // A preset the car lists twice counts once; only different presets with the same hash make a
    // tie.
    std::vector<BasicCarPreset*> matches;
    for (BasicCarPreset* p : provider.GetCarPartsPreset(entry.groupId))
      if (PresetHash(p->partId) == entry.hash && std::find(matches.begin(), matches.end(), p) == matches.end())
        matches.push_back(p);
    const std::string place = "Configuration code " + Quoted(code) + ", group " + entry.groupId + ": ";
    if (matches.empty()) {
      result.problems.push_back(place + "names an option this car does not have (removed from its package?); its default is kept");
    } else if (matches.size() > 1) {
      std::string names;
      for (BasicCarPreset* p : matches) names += (names.empty() ? "" : ", ") + p->partId;
      result.problems.push_back(place + "matches more than one option (" + names + "); its default is kept");
    } else if (!matches.front()->IsPartAvailableInRegion(region)) {
      result.problems.push_back(place + matches.front()->partId + " is not offered in " + regionName +
                                "; its default is kept");
    } else {
      chosen.push_back(matches.front());
    }
  }
  for (const std::string& p : result.problems) Log::Warning(p);

  for (BasicCarPreset* p : chosen) {
    provider.ActivatePreset(p);
    result.activated.push_back(p);
    // The repeat goes to whichever panel preset is active at this point and is not listed in
    // activated.
    if (p->groupId == PresetGroups::CAR_EXTERIOR_COLOR) {
      // The panel's materials follow the exterior colour, as after a choice in the menu.
      if (BasicCarPreset* panel = provider.GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR))
        provider.ActivatePreset(panel);
    }
  }
  Log::Info("Configuration code " + Quoted(code) + " applied to " + car + ": " + std::to_string(chosen.size()) + " of " +
            std::to_string(content->presets.size()) + " options");
  return result;
}

}  // namespace showroom
