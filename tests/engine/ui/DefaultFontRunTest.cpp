// The app's default UI font comes from the asset root given with --data, not from the tree the
// program was built from: runs on copies of data/ elsewhere, with the font removed or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "engine/platform/main/ShowroomRun.h"

namespace showroom::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Points the font's 41st glyph location far past its glyph table (the font has 32-bit locations).
void DamageGlyphLocations(const fs::path& font) {
  std::string b = ReadFile(font);
  auto get32 = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
  };
  const uint32_t tables = uint32_t(uint8_t(b[4])) << 8 | uint8_t(b[5]);
  for (uint32_t t = 0; t < tables; ++t)
    if (b.compare(12 + 16 * t, 4, "loca") == 0) {
      const size_t at = get32(12 + 16 * t + 8) + 4 * 40;
      for (int k = 0; k < 4; ++k) b[at + k] = char(0xFF);
    }
  std::ofstream(font, std::ios::binary | std::ios::trunc) << b;
}

struct RootCase {
  const char* name;
  std::function<void(const fs::path& root)> change;
  const char* expected;  // in the log; empty: no default font error at all
  bool guiFontRefused;    // the GUI pass falls back to its built-in font, with a warning
};

TEST(DefaultFontRun, ComesFromTheDataDirectoryGiven) {
  const RootCase cases[] = {
      {"an intact copy", [](const fs::path&) {}, "", false},
      {"the font removed", [](const fs::path& root) { fs::remove(root / "fonts/DejaVuSans.ttf"); },
       "Default font: fonts/DejaVuSans.ttf: cannot be read", false},
      {"the font damaged", [](const fs::path& root) { DamageGlyphLocations(root / "fonts/DejaVuSans.ttf"); },
       "points past the end of the glyph table", true},
  };
  const fs::path base = fs::temp_directory_path() / ("showroom-font-run-" + std::to_string(::getpid()));
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(base);
    const fs::path root = base / "assets";
    fs::create_directories(base);
    fs::copy(SHOWROOM_DATA_DIR, root, fs::copy_options::recursive);
    c.change(root);
    const fs::path log = base / "run.log";
    std::ostringstream out, err;
    int code = RunShowroom({"--backend", "null", "--headless", "--frames", "3", "--data", root.string(), "--scene",
                            "scenes/ui-demo.scene.json", "--log", log.string()},
                           out, err);
    EXPECT_EQ(code, 0) << err.str();
    const std::string lines = ReadFile(log);
    if (*c.expected) {
      EXPECT_NE(lines.find(c.expected), std::string::npos) << lines;
    } else {
      EXPECT_EQ(lines.find("Default font"), std::string::npos) << lines;
    }
    const bool guiWarned = lines.find("GUI font fonts/DejaVuSans.ttf: ") != std::string::npos &&
                           lines.find("the built-in font is used") != std::string::npos;
    EXPECT_EQ(guiWarned, c.guiFontRefused) << lines;
    EXPECT_NE(lines.find("ran 3 frames"), std::string::npos) << lines;
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace showroom::testing
