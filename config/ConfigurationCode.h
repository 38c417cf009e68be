#pragma once
#include <optional>
#include <string>
#include <vector>

namespace showroom {

class BasicCarPreset;
class ICarInfoProvider;

// A short text that names a car and the active preset of each menu group, to be read aloud or
// put in a link: Crockford base32 symbols with a check symbol, grouped by "-" for reading.
// Presets are named by a hash of their part id, never by their place in a list, so a code stays
// good when the car's package gains presets. docs/configuration-codes.md has the layout.
class ConfigurationCode {
 public:
  static constexpr int VERSION = 1;
  // Symbol values 0..31; I, L, O and U are left out (I, L read as 1 and O as 0 on input).
  static constexpr const char* ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  // Each hash is two symbols.
  static constexpr unsigned HASH_MASK = 0x3FF;
  // Symbols between two "-" in the written form.
  static constexpr int GROUP_SIZE = 4;

  // One group's active option as a code carries it.
  struct Entry {
    std::string groupId;
    std::string partId;
  };
  // What a well-formed code holds: the car's hash and, in menu group order, the preset hash of
  // every group that had an active preset.
  struct Content {
    int version = VERSION;
    unsigned car = 0;
    struct Preset {
      std::string groupId;
      unsigned hash = 0;
    };
    std::vector<Preset> presets;
  };
  // The outcome of applying a code to a car.
  struct Result {
    bool accepted = false;             // well-formed and for this car
    std::vector<std::string> problems;  // one line per refusal or group fallen back
    std::vector<BasicCarPreset*> activated;
  };

  static unsigned CarHash(const std::string& car);
  static unsigned PresetHash(const std::string& partId);

  // The written code (with "-") of `car` with the given options. Entries of groups outside the
  // menu's eight are left out; for a group given twice the last entry counts.
  static std::string Encode(const std::string& car, const std::vector<Entry>& active);
  // The code of a live configuration: the active preset of each menu group.
  static std::string Of(const std::string& car, const ICarInfoProvider& provider);

  // Reads a code, ignoring "-" and letter case. Nothing, with `error` saying why, for a symbol
  // outside the alphabet, a wrong length, a check symbol that does not match or a version this
  // program does not know.
  static std::optional<Content> Parse(const std::string& code, std::string& error);

  // Activates the code's presets on the car behind `provider` (in menu group order; after an
  // exterior colour the active panel preset again, whose materials follow it). A malformed code
  // or one made for another car changes nothing. A group whose option the car no longer has, or
  // does not offer in the provider's region, keeps what it has (its default at start-up). Every
  // problem is logged and listed in the result.
  static Result Apply(const std::string& code, const std::string& car, ICarInfoProvider& provider);

  // The written code of `body` (symbols without the check symbol, "-" ignored): the body, its
  // check symbol, grouped. Empty when the body holds a symbol outside the alphabet.
  static std::string Seal(const std::string& body);
  // "1ABCDEF" -> "1ABC-DEF".
  static std::string Grouped(const std::string& symbols);
};

}  // namespace showroom
