#pragma once

#include <optional>
#include <string>
#include <vector>

namespace showroom {

// Command line of the `showroom` executable. Parsing only checks form (numbers, sizes, known
// words); whether files exist is decided when they are opened.
struct ShowroomOptions {
  // Largest window or offscreen size accepted on either side: keeps buffers sane.
  static constexpr int MAX_SIZE = 8192;
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;
  // Frame times accepted by --fixed-dt, seconds. Below the shortest, a frame time rounds to
  // nothing (or nearly) in the engine's single-precision time step.
  static constexpr double MIN_FIXED_DT = 0.0001;
  static constexpr double MAX_FIXED_DT = 10.0;

  struct ScreenshotAt {
    int frame = 0;
    std::string path;
  };

  bool help = false;
  std::string scene;      // asset path; empty: first scene of the build list
  std::string model;      // glTF file on disk; shown in a default environment
  std::string variant;    // material variant of --model to start with; empty: the file's own materials
  std::string config;     // configuration code to start the car with; checked once the car exists
  std::string benchModel;  // glTF file measured offscreen; the figures go to stdout as JSON
  bool headless = false;
  std::string backend = "filament";  // "filament" or "null"
  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  int frames = -1;        // -1: until quit (window) or the default count (headless)
  std::optional<double> fixedDt;
  std::string screenshot;  // PNG of the last frame
  std::vector<ScreenshotAt> screenshotsAt;
  std::string input;       // input script
  std::string log;         // log file
  std::string prefs;       // preference store file
  std::string data;        // asset root; empty: data/
  std::string ar = "unsupported";  // "unsupported" or "simulated"
  std::string validate;    // car template file or package folder: checked, not run
  std::vector<std::string> regions;  // region ids for --validate; empty: the main scene's region buttons

  // Parses `args` (without the program name). On failure returns nothing and sets `error` to
  // one line naming the option and what was expected.
  static std::optional<ShowroomOptions> Parse(const std::vector<std::string>& args, std::string& error);
  // Looks (without opening anything) at the files the run will write: the log, the preference
  // store and the screenshots must each be a regular file or not exist yet (the log may also be
  // a terminal), no two may be the same file, and none may be the input script or the model.
  // False with `error` naming the option and the file.
  bool CheckOutputs(std::string& error) const;
  static std::string HelpText();
};

}  // namespace showroom
