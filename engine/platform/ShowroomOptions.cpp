/*
 * Turns the argument strings of the command line into one ShowroomOptions value, and looks at the
 * output paths before a run writes to them. Parse first walks the arguments in order, checking
 * each value's form as it is stored, then checks combinations of options once the whole set is
 * known, so the order on the command line does not matter there. The first problem found ends the
 * work with a one-line message in `error`. CheckOutputs is a separate step on the finished
 * options, because it asks the file system, which Parse does not.
 */
#include "engine/platform/ShowroomOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/platform/OutputFile.h"

namespace showroom {

namespace {

// Upper limit for both the --frames count and the frame index of --screenshot-at. It fits in an
// int, so the parsed number can be stored and compared without widening.
constexpr int MAX_FRAMES = 100'000'000;

// Accepts the text only when all of it is one decimal number in lo..hi, both ends included. `out`
// is written on success alone, so a failed parse leaves the caller's default in place.
bool ParseInt(std::string_view text, int lo, int hi, int& out) {
  if (text.empty()) return false;
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed here and
  // "+60" reads as 60.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int comes back as an error code. Trailing text shows up as an early
  // end: "12a" stops at the 'a', so it is refused instead of being read as 12.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

// Reads a frame time with strtod, which also takes exponents, so "1e-3" gives 0.001. As in
// ParseInt, `out` changes only on success.
bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The end pointer must reach the end of the string, which refuses "0.5s". The finite check is
  // needed because strtod also accepts words such as "inf" and "nan".
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  // Both limits are themselves accepted. The negated comparison is also true for a NaN, so this
  // line would refuse one even without the check above.
  if (!(value >= ShowroomOptions::MIN_FIXED_DT) || value > ShowroomOptions::MAX_FIXED_DT) return false;
  out = value;
  return true;
}

// Splits at the first x of either case: "640x480" gives the sides "640" and "480". In "640x480x2"
// the second part is "480x2", which ParseInt refuses. The width may already be written when the
// height fails, so a caller must drop both on false, as Parse does by returning nothing.
bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseInt(std::string_view(text).substr(0, x), 1, ShowroomOptions::MAX_SIZE, w) &&
         ParseInt(std::string_view(text).substr(x + 1), 1, ShowroomOptions::MAX_SIZE, h);
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Two names for one file: the same existing file (links included), or the same place for files
// yet to be made.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Two existing files are compared by identity, not by spelling, so a symbolic or hard link
  // counts as the file it leads to. If the comparison itself fails, the answer is that they
  // differ.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  // With at least one file not there yet, only the places can be compared. The path is made
  // absolute first, since a relative name with no existing part would stay relative and not match
  // its absolute spelling. The existing part is then resolved through links and the rest is
  // normalised by text, so "./a.png" and "a.png" compare equal.
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && pa == pb;
}

}  // namespace

// A repeated option replaces its earlier value, except --screenshot-at, which adds one more
// picture each time. Options are collected in a local object, so a failure part way through hands
// nothing half-filled to the caller.
std::optional<ShowroomOptions> ShowroomOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  ShowroomOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // Only arguments that begin with two dashes are split at '='. The first '=' is the one that
    // counts, so "--log=a=b" gives the option "--log" and the value "a=b". The shortened name is
    // what the comparisons below and the error messages use.
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // For options that are switches: "--headless=1" is refused, where ignoring the value would
    // make "--headless=0" turn the switch on.
    auto flag = [&]() {
      if (inlineValue) {
        error = arg + ": takes no value (got " + Quote(value) + ")";
        return false;
      }
      return true;
    };
    // Takes the option's value from "--opt=value" or the next argument.
    auto take = [&](const char* what) {
      // An inline value counts even when it is empty, as in "--log=". Whether an empty value is
      // acceptable is left to the caller.
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error = arg + ": expected " + what + ", got end of arguments";
        return false;
      }
      // Moves the loop's own index, captured by reference, so the value is not read again as an
      // option. The next argument is taken whatever it looks like, even if it starts with a dash.
      value = args[++i];
      return true;
    };
    // Wraps take for options that store free text, and refuses an empty value. The later checks
    // use an empty string to mean that the option was not given, so an accepted empty value would
    // be lost without a message.
    auto path = [&](std::string& into, const char* what) {
      if (!take(what)) return false;
      if (value.empty()) {
        error = arg + ": expected " + what + ", got an empty value";
        return false;
      }
      into = value;
      return true;
    };

    if (arg == "--help" || arg == "-h") {
      if (!flag()) return std::nullopt;
      o.help = true;
    } else if (arg == "--headless") {
      if (!flag()) return std::nullopt;
      o.headless = true;
    } else if (arg == "--scene") {
      if (!path(o.scene, "a scene asset path")) return std::nullopt;
    } else if (arg == "--model") {
      if (!path(o.model, "a glTF file (.glb or .gltf)")) return std::nullopt;
    } else if (arg == "--bench-model") {
      if (!path(o.benchModel, "a glTF file (.glb or .gltf)")) return std::nullopt;
      // The bench renders offscreen, so the option implies --headless without the user having to
      // add it.
      o.headless = true;
    } else if (arg == "--variant") {
      if (!path(o.variant, "a material variant name")) return std::nullopt;
    } else if (arg == "--config") {
      if (!path(o.config, "a configuration code")) return std::nullopt;
    } else if (arg == "--backend") {
      if (!take("filament or null")) return std::nullopt;
      // Checked here so that a misspelt word is reported with the two accepted ones, and the later
      // comparisons with "null" can rely on the exact spelling.
      if (value != "filament" && value != "null") {
        error = arg + ": expected filament or null, got " + Quote(value);
        return std::nullopt;
      }
      o.backend = value;
    } else if (arg == "--size") {
      if (!take("WIDTHxHEIGHT")) return std::nullopt;
      if (!ParseSize(value, o.width, o.height)) {
        error = arg + ": expected WIDTHxHEIGHT with sides 1.." + std::to_string(MAX_SIZE) + ", got " + Quote(value);
        return std::nullopt;
      }
    } else if (arg == "--frames") {
      if (!take("a frame count")) return std::nullopt;
      // Zero is refused, so a positive `frames` means the option was given, and the default of -1
      // means it was not. The checks after the loop depend on this.
      if (!ParseInt(value, 1, MAX_FRAMES, o.frames)) {
        error = arg + ": expected a frame count 1.." + std::to_string(MAX_FRAMES) + ", got " + Quote(value);
        return std::nullopt;
      }
    } else if (arg == "--fixed-dt") {
      if (!take("seconds")) return std::nullopt;
      double dt = 0.0;
      if (!ParseSeconds(value, dt)) {
        // The limits in this message are written out by hand, as they are in HelpText. They must
        // be changed together with MIN_FIXED_DT and MAX_FIXED_DT.
        error = arg + ": expected seconds from 0.0001 to 10, got " + Quote(value);
        return std::nullopt;
      }
      o.fixedDt = dt;
    } else if (arg == "--screenshot") {
      if (!path(o.screenshot, "a PNG path")) return std::nullopt;
    } else if (arg == "--screenshot-at") {
      if (!take("FRAME:PATH")) return std::nullopt;
      // The first colon separates the two parts, so the path may hold further colons. "12:out.png"
      // gives frame 12 and "out.png", while "12:" is refused because nothing follows the colon.
      // Unlike --frames, the number may be 0, since it is an index and not a count.
      auto colon = value.find(':');
      ScreenshotAt shot;
      if (colon == std::string::npos || colon + 1 >= value.size() ||
          !ParseInt(std::string_view(value).substr(0, colon), 0, MAX_FRAMES, shot.frame)) {
        error = arg + ": expected FRAME:PATH with a frame 0.." + std::to_string(MAX_FRAMES) + ", got " + Quote(value);
        return std::nullopt;
      }
      shot.path = value.substr(colon + 1);
      o.screenshotsAt.push_back(shot);
    } else if (arg == "--input") {
      if (!path(o.input, "an input script path")) return std::nullopt;
    } else if (arg == "--log") {
      if (!path(o.log, "a log file path")) return std::nullopt;
    } else if (arg == "--prefs") {
      if (!path(o.prefs, "a preference file path")) return std::nullopt;
    } else if (arg == "--data") {
      if (!path(o.data, "a data directory")) return std::nullopt;
    } else if (arg == "--ar") {
      if (!take("unsupported or simulated")) return std::nullopt;
      if (value != "unsupported" && value != "simulated") {
        error = arg + ": expected unsupported or simulated, got " + Quote(value);
        return std::nullopt;
      }
      o.ar = value;
    } else if (arg == "--validate") {
      if (!path(o.validate, "a car template file or package folder")) return std::nullopt;
    } else if (arg == "--regions") {
      if (!take("region ids separated by ;")) return std::nullopt;
      // A second --regions starts a new list instead of extending the first one.
      o.regions.clear();
      // Splits at each semicolon and keeps empty pieces, so that the check below can report them.
      // "a;b" gives "a" with the next start at 2, then finds no separator and takes "b" as the
      // last piece. "a;" gives "a" and an empty piece, and an empty value gives a single empty
      // piece; both are refused.
      for (size_t start = 0;;) {
        const size_t sep = value.find(';', start);
        o.regions.push_back(value.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
      }
      for (const auto& id : o.regions) {
        if (id.empty()) {
          error = arg + ": expected region ids separated by ;, got an empty id in " + Quote(value);
          return std::nullopt;
        }
      }
    } else {
      // The leading dash only chooses the wording: a stray word is called an unexpected argument,
      // not an unknown option.
      error = arg.rfind("-", 0) == 0 ? "unknown option " + Quote(arg) + " (see --help)"
                                     : "unexpected argument " + Quote(arg) + " (see --help)";
      return std::nullopt;
    }
  }

  // Help is returned before the combination checks, so "--help --variant red" still shows the
  // text. A malformed or unknown argument anywhere on the line has already failed in the loop.
  if (o.help) return o;
  if (!o.regions.empty() && o.validate.empty()) {
    error = "--regions: gives the region ids for --validate, and there is no --validate";
    return std::nullopt;
  }
  if (!o.validate.empty()) {
    // The check loads the package and nothing else: no scene, no frames, no pictures.
    const char* other = !o.scene.empty() ? "--scene" : !o.model.empty() ? "--model" : !o.benchModel.empty() ? "--bench-model"
                        : !o.input.empty() ? "--input" : (!o.screenshot.empty() || !o.screenshotsAt.empty()) ? "--screenshot"
                        : o.frames > 0 ? "--frames" : !o.config.empty() ? "--config" : nullptr;
    // `other` is the first conflicting option in the order tested above, so just one is named even
    // when several conflict. A conflict from --screenshot-at is reported under --screenshot.
    if (other) {
      error = std::string("--validate and ") + other + ": the check loads the package without running it";
      return std::nullopt;
    }
  }
  if (!o.scene.empty() && !o.model.empty()) {
    error = "--scene and --model: give one of them, not both";
    return std::nullopt;
  }
  if (!o.variant.empty() && o.model.empty()) {
    error = "--variant: names a material variant of --model, and there is no --model";
    return std::nullopt;
  }
  if (!o.benchModel.empty()) {
    // The same pattern as for --validate, with the null backend added, because the bench measures
    // drawing. A given --frames is refused, since the bench uses its own frame counts.
    const char* other = !o.scene.empty() ? "--scene" : !o.model.empty() ? "--model" : !o.input.empty() ? "--input"
                        : (!o.screenshot.empty() || !o.screenshotsAt.empty()) ? "--screenshot"
                        : o.frames > 0 ? "--frames" : o.backend == "null" ? "--backend null" : nullptr;
    if (other) {
      error = std::string("--bench-model and ") + other + ": the bench draws its own frames of the model alone";
      return std::nullopt;
    }
  }
  if (o.backend == "null" && (!o.screenshot.empty() || !o.screenshotsAt.empty())) {
    error = "--screenshot: the null backend draws nothing; use --backend filament";
    return std::nullopt;
  }
  if (o.frames > 0) {
    // Frames count from 0, so with --frames 60 the last index is 59 and a picture at frame 60
    // would not be taken. Without --frames there is no known end here and no check is made.
    for (const auto& s : o.screenshotsAt) {
      if (s.frame >= o.frames) {
        error = "--screenshot-at: frame " + std::to_string(s.frame) + " is never reached with --frames " +
                std::to_string(o.frames) + " (frames are 0.." + std::to_string(o.frames - 1) + ")";
        return std::nullopt;
      }
    }
  }
  return o;
}

// Gathers the given outputs and inputs with their option names, so that the messages can say which
// options clash. It stops at the first problem, in the order the outputs are listed. Of the
// inputs, the script and the two model options are compared.
bool ShowroomOptions::CheckOutputs(std::string& error) const {
  struct Named {
    const char* option;
    std::string path;
  };
  std::vector<Named> outputs;
  if (!log.empty()) outputs.push_back({"--log", log});
  if (!prefs.empty()) outputs.push_back({"--prefs", prefs});
  if (!screenshot.empty()) outputs.push_back({"--screenshot", screenshot});
  for (const auto& shot : screenshotsAt) outputs.push_back({"--screenshot-at", shot.path});
  std::vector<Named> inputs;
  if (!input.empty()) inputs.push_back({"--input", input});
  if (!model.empty()) inputs.push_back({"--model", model});
  if (!benchModel.empty()) inputs.push_back({"--bench-model", benchModel});

  for (size_t i = 0; i < outputs.size(); ++i) {
    const Named& out = outputs[i];
    // The string_view makes this a comparison of text; comparing two `const char*` directly would
    // compare addresses.
    const auto kind = out.option == std::string_view("--log") ? OutputFile::Kind::RegularFileOrTerminal
                                                               : OutputFile::Kind::RegularFile;
    std::string why;
    if (!OutputFile::Check(out.path, kind, why)) {
      error = std::string(out.option) + ": " + why;
      return false;
    }
    // Looking only at earlier outputs tests each pair once and keeps an output from being compared
    // with itself. Two --screenshot-at options with the same path are caught here as well.
    for (size_t j = 0; j < i; ++j) {
      if (SameFile(outputs[j].path, out.path)) {
        error = std::string(outputs[j].option) + " and " + out.option + ": both write " + Quote(out.path) +
                "; give each output its own file";
        return false;
      }
    }
    for (const Named& in : inputs) {
      if (SameFile(in.path, out.path)) {
        error = std::string(out.option) + ": " + Quote(out.path) + " is the file given to " + in.option +
                "; writing it would destroy it";
        return false;
      }
    }
  }
  return true;
}

// The defaults and ranges in this text are literal and do not follow the constants in the header,
// so a changed default size or limit has to be edited here too.
std::string ShowroomOptions::HelpText() {
  return R"(Usage: showroom [options]

Shows a scene of the build (or any glTF model) in a window, or renders it offscreen.

  --help                  this text
  --scene PATH            scene asset path under the data directory
                          (default: the first scene of scenes.json)
  --model PATH            show a glTF file (.glb/.gltf) in a default environment,
                          with a camera framing its bounds; its material variants
                          are the exterior colours offered
  --variant NAME          start --model with this material variant
  --config CODE           start with the configuration of this code (the one
                          the menu shows; docs/configuration-codes.md); a code
                          that does not fit the car keeps its defaults
  --bench-model PATH      measure a glTF file offscreen (load, 60 frames, 200
                          material variant switches with their frames, memory
                          over 1000 more) and print the figures as one JSON line
  --headless              no window: render offscreen (still needs an X display;
                          use xvfb-run where there is none)
  --backend NAME          filament (default) or null (logic only, draws nothing)
  --size WxH              window or image size (default 1280x720)
  --frames N              stop after N frames (headless default: 60, or until the
                          input script has ended)
  --fixed-dt SECONDS      frame time for deterministic runs, 0.0001 to 10
                          (default: real time)
  --screenshot PATH       PNG of the last frame
  --screenshot-at F:PATH  PNG of frame F (0 is the first frame); repeatable
  --input PATH            scripted input timeline (docs/input-script.md)
  --log PATH              log lines also to this file (or a terminal)
  --prefs PATH            preference store file

Outputs (--log, --prefs, --screenshot, --screenshot-at) must be regular files or
not exist yet, each its own file; a FIFO, a device or a directory there is refused.
  --data DIR              asset root (default: ./data, else the data directory
                          of the source tree this program was built from)
  --ar MODE               AR provider: unsupported (default) or simulated
  --validate PATH         check a car package without running it: PATH is its
                          template file or its folder (the one *.template.json in
                          it) under the data directory; prints every problem, one
                          line each with file and place (exit 3 on errors)
  --regions LIST          region ids for --validate, separated by ; (default: the
                          regions the main scene's region buttons set)

Window keys and mouse: the left button is finger 0; hold Ctrl to add a second
finger mirrored about the window centre (pinch, two-finger turn); the wheel zooms.
In the main scene N and P step through the authored camera views, D returns to
the default view on the next press.

Exit codes: 0 success, 2 bad arguments, 3 data errors, 1 anything else (also an
output that could not be written in full).
)";
}

}  // namespace showroom
