#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace showroom {

// Exit codes of the `showroom` executable.
struct ShowroomExit {
  static constexpr int OK = 0;
  static constexpr int FAILURE = 1;        // no display, no GL, unwritable output, anything unexpected
  static constexpr int BAD_ARGUMENTS = 2;
  static constexpr int DATA_ERROR = 3;     // scene, model, build list, input script or data directory
};

// The whole `showroom` program: parses `args` (without the program name), loads the scene or
// model and runs it in a window or headless. Messages for the user go to `out` (help) and `err`.
// Never throws.
int RunShowroom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace showroom
