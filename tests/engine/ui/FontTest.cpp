// Fonts come from outside: damaged, truncated and fuzzed copies of the shipped font are refused
// with a reason (or drawn safely), and the default font follows the asset root.
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiLoaders.h"

namespace showroom::testing {
namespace {

namespace fs = std::filesystem;

// Read straight from the data directory, not through the asset store, so tests that change the
// store's root still start from the intact font.
const std::string SHIPPED_FONT = std::string(SHOWROOM_DATA_DIR) + "/fonts/DejaVuSans.ttf";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// TrueType numbers are big-endian: the bytes 01 2C read as 300. Going through uint8_t keeps bytes
// above 0x7F from being sign-extended where char is signed. The caller must keep at + 1 inside the
// string.
uint32_t Get16(const std::string& b, size_t at) { return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }
uint32_t Get32(const std::string& b, size_t at) { return Get16(b, at) << 16 | Get16(b, at + 2); }
// Keeps the low 16 bits only: 0x12345 is stored as 23 45.
void Put16(std::string& b, size_t at, uint32_t v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v);
}
// Overwrites in place, so offsets elsewhere in the font stay valid. The checksums in the table
// directory are not brought up to date.
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// The shipped font with its table directory at hand, for making damaged copies.
struct FontBytes {
  // The record is where the table's directory entry starts; offset and length are the values read
  // from it, with the offset counted from the start of the file. Cases patch record + 8 to move a
  // table and record + 12 to change its length.
  struct Table {
    size_t record = 0, offset = 0, length = 0;
  };
  // Stays intact: cases alter a copy and use this one to look up positions.
  std::string bytes = ReadBytes(SHIPPED_FONT);

  // The directory starts at byte 12 with 16 bytes per entry: tag, checksum, offset and length. The
  // third entry (t = 2) is at byte 44. A missing tag fails the test but still returns zeros, so
  // the caller goes on with offset and length 0.
  Table Find(const char* tag) const {
    for (uint32_t t = 0, n = Get16(bytes, 4); t < n; ++t) {
      size_t rec = 12 + 16 * t;
      if (bytes.compare(rec, 4, tag) == 0) return {rec, Get32(bytes, rec + 8), Get32(bytes, rec + 12)};
    }
    ADD_FAILURE() << "the shipped font has no table " << tag;
    return {};
  }
  // The glyph count is the 16-bit number at byte 4 of the maxp table.
  size_t GlyphCount() const { return Get16(bytes, Find("maxp").offset + 4); }
  // The font uses long (32-bit) glyph locations.
  size_t Location(size_t glyph) const { return Get32(bytes, Find("loca").offset + 4 * glyph); }
  // The place is looked up in the intact font and the value written to b, so it works on a copy
  // whose directory is already damaged. b must have the same layout as the shipped font. Location
  // 40 is 160 bytes into the table.
  void SetLocation(std::string& b, size_t glyph, uint32_t v) const { Put32(b, Find("loca").offset + 4 * glyph, v); }
  // The highest offset plus length of the tables. A file cut below this has lost part of at least
  // one table.
  size_t EndOfTables() const {
    size_t end = 0;
    for (uint32_t t = 0, n = Get16(bytes, 4); t < n; ++t)
      end = std::max<size_t>(end, Get32(bytes, 12 + 16 * t + 8) + Get32(bytes, 12 + 16 * t + 12));
    return end;
  }
};

TEST(FontFile, ShippedFontHasLongGlyphLocations) {
  FontBytes f;
  // The 16-bit field at byte 50 of the head table tells the format: 1 means 32-bit locations, 0
  // means 16-bit ones, for which Location and SetLocation would use the wrong stride.
  ASSERT_EQ(Get16(f.bytes, f.Find("head").offset + 50), 1u);  // the cases below rely on it
  // There must be a glyph 40 to damage, and far more glyphs than the 10 locations one case leaves.
  ASSERT_GT(f.GlyphCount(), 300u);
}

// A single way to break the font. The function gets the intact font for looking up positions and
// the copy it is to alter.
struct Damage {
  const char* name;
  std::function<void(const FontBytes&, std::string&)> apply;
  const char* reason;  // part of the error
};

TEST(FontFile, DamagedCopiesAreRefusedWithTheReason) {
  const Damage cases[] = {
      {"glyph location past the glyph table",
       [](const FontBytes& f, std::string& b) { f.SetLocation(b, 40, uint32_t(f.Find("glyf").length + 4096)); },
       "glyph location 40 points past the end of the glyph table"},
      {"last glyph location past the glyph table",
       [](const FontBytes& f, std::string& b) { f.SetLocation(b, f.GlyphCount(), 0xFFFFFFF0u); },
       "points past the end of the glyph table"},
      {"glyph location table shorter than the glyph count",
       [](const FontBytes& f, std::string& b) { Put32(b, f.Find("loca").record + 12, 4 * 10); },
       "glyph location table holds 10 entries"},
      {"every character map subtable past the table",
       [](const FontBytes& f, std::string& b) {
         // The subtable count is at byte 2 of the table and 8-byte records follow from byte 4,
         // each with its subtable offset in the last 4 bytes. The loop spoils them all, so no
         // other subtable is left to fall back on.
         auto cmap = f.Find("cmap");
         for (uint32_t i = 0, n = Get16(b, cmap.offset + 2); i < n; ++i) Put32(b, cmap.offset + 4 + 8 * i + 4, 0x00FFFFF0u);
       },
       "subtables point outside the table"},
      {"the Unicode character map subtable past the table",
       [](const FontBytes& f, std::string& b) { Put32(b, f.Find("cmap").offset + 4 + 8 * 3 + 4, uint32_t(f.Find("cmap").length)); },
       "1 of 5 subtables point outside the table"},
      {"more character map subtables than the table holds",
       [](const FontBytes& f, std::string& b) { Put16(b, f.Find("cmap").offset + 2, 0xFFFF); }, "character map"},
      {"a table past the end of the file",
       [](const FontBytes& f, std::string& b) { Put32(b, f.Find("hmtx").record + 8, uint32_t(b.size())); },
       "table 'hmtx' lies outside the file"},
      {"a table longer than the file",
       [](const FontBytes& f, std::string& b) { Put32(b, f.Find("glyf").record + 12, 0xFFFFFF00u); },
       "table 'glyf' lies outside the file"},
      {"more tables than the directory holds", [](const FontBytes&, std::string& b) { Put16(b, 4, 0xFFFF); },
       "truncated TrueType table directory"},
      {"no tables", [](const FontBytes&, std::string& b) { Put16(b, 4, 0); }, "without tables"},
      {"not a font", [](const FontBytes&, std::string& b) { b = "hello, I am a font"; }, "not a TrueType font"},
      {"empty", [](const FontBytes&, std::string& b) { b.clear(); }, "not a TrueType font"},
      {"a font collection", [](const FontBytes&, std::string& b) { b.replace(0, 4, "ttcf"); }, "not a TrueType font"},
      {"glyph outlines with impossible contour counts",
       [](const FontBytes& f, std::string& b) {
         // An outline starts with its 16-bit contour count. A glyph whose location equals the next
         // one has no outline and is skipped, since writing there would touch another glyph's
         // data.
         const size_t glyf = f.Find("glyf").offset;
         for (size_t g = 0; g < f.GlyphCount(); ++g)
           if (f.Location(g + 1) > f.Location(g)) Put16(b, glyf + f.Location(g), 0x7FFF);
       },
       "glyph for U+0021 cannot be read"},  // U+0020 has no outline
      {"no line height",
       [](const FontBytes& f, std::string& b) {
         // The hhea fields are the ascender and descender, the OS/2 fields the typographic and
         // Windows ones. All of them are cleared so that none is left to give a height.
         for (size_t at : {4, 6}) Put16(b, f.Find("hhea").offset + at, 0);
         for (size_t at : {68, 70, 74, 76}) Put16(b, f.Find("OS/2").offset + at, 0);
       },
       "without a line height"},
  };
  const FontBytes f;
  std::string error;
  // The intact font has to pass first, or the refusals below would prove nothing about the damage.
  ASSERT_TRUE(Font::Validate(f.bytes, error)) << error;
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::string bytes = f.bytes;
    d.apply(f, bytes);
    // Cleared before each call, so a message left by an earlier one cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(Font::Validate(bytes, error));
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
    error.clear();
    // Loading must refuse the same bytes for the same reason as validation does.
    EXPECT_EQ(Font::FromBytes(bytes, error), nullptr);
    EXPECT_NE(error.find(d.reason), std::string::npos) << error;
  }
}

TEST(FontFile, TruncationAnywhereIsRefused) {
  const FontBytes f;
  const size_t end = f.EndOfTables();
  ASSERT_LE(end, f.bytes.size());
  // A set, because table edges can coincide with each other or with the regular steps; each length
  // is then tried once.
  std::set<size_t> cuts;
  for (size_t n = 0; n < 400; ++n) cuts.insert(n);  // header and table directory, byte by byte
  for (size_t n = 400; n < end; n += 2477) cuts.insert(n);
  for (uint32_t t = 0, n = Get16(f.bytes, 4); t < n; ++t) {  // at the edges of every table
    size_t off = Get32(f.bytes, 12 + 16 * t + 8), len = Get32(f.bytes, 12 + 16 * t + 12);
    // The last of these drops only the table's final byte. The length off + len is left out: for
    // the last table it equals end, and nothing would be missing.
    for (size_t c : {off, off + 1, off + len / 2, off + len - 1}) cuts.insert(c);
  }
  cuts.insert(end - 1);
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::string error;
    // substr makes a copy of exactly this length, so the loader sees a buffer that really ends at
    // the cut.
    EXPECT_EQ(Font::FromBytes(f.bytes.substr(0, cut), error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Whatever an accepted font holds, its glyphs stay inside their atlas and their sizes are finite.
void ExpectDrawableGlyphs(const Font& font, int pixelSize) {
  for (uint32_t cp = 32; cp < 256; ++cp) {
    Font::Glyph g;
    // No image is a valid answer, for a blank or for an outline too damaged to draw.
    if (!font.GetGlyph(cp, pixelSize, g)) continue;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(g.texture, nullptr);
    EXPECT_LE(g.texture->width, Font::MAX_ATLAS_SIZE);
    EXPECT_TRUE(std::isfinite(g.rect.width) && std::isfinite(g.rect.height) && std::isfinite(g.advance));
    EXPECT_GE(g.uvRect.x, 0.f);
    EXPECT_GE(g.uvRect.y, 0.f);
    // uvRect holds a corner in x and y and the size in z and w, so the sum is the far edge.
    EXPECT_LE(g.uvRect.x + g.uvRect.z, 1.f);
    EXPECT_LE(g.uvRect.y + g.uvRect.w, 1.f);
  }
  EXPECT_TRUE(std::isfinite(font.LineHeight(float(pixelSize))));
}

TEST(FontFile, RandomDamageIsRefusedOrDrawnSafely) {
  LogCapture log;  // glyphs that cannot be drawn are reported as warnings
  const FontBytes f;
  const char* tags[] = {"cmap", "glyf", "loca", "head", "hhea", "hmtx", "maxp", "OS/2", "post", "name"};
  // The fixed seed makes the same 150 copies on every run, so a failing copy number can be
  // reproduced.
  std::mt19937 rng(20261224);
  int refused = 0, accepted = 0;
  for (int copy = 0; copy < 150; ++copy) {
    std::string bytes = f.bytes;
    // The ten tags must all exist in the shipped font: for a missing one Find gives length 0, and
    // the modulo below would divide by zero.
    auto table = f.Find(tags[rng() % std::size(tags)]);
    // One to eight bytes are changed, all in the same table. About a quarter of them become 0xFF,
    // which turns big-endian fields into very large or negative numbers.
    for (int k = 0, n = 1 + int(rng() % 8); k < n; ++k) {
      size_t at = table.offset + rng() % table.length;
      bytes[at] = char(rng() % 4 == 0 ? 0xFF : rng());
    }
    std::string error;
    auto font = Font::FromBytes(bytes, error);
    if (!font) {
      EXPECT_FALSE(error.empty());
      ++refused;
      continue;
    }
    ++accepted;
    SCOPED_TRACE("copy " + std::to_string(copy));
    ExpectDrawableGlyphs(*font, 13);
    ExpectDrawableGlyphs(*font, 40);
  }
  // Both outcomes occur, so both paths were exercised.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
}

// Values from the shipped DejaVu Sans: lines are measured from descent to ascent (2384 units).
TEST(FontFile, MetricsScaleWithTheLineHeight) {
  std::string error;
  auto font = Font::LoadFile(SHIPPED_FONT, error);
  ASSERT_NE(font, nullptr) << error;
  // At a line height of 2384 pixels one font unit is one pixel, so the numbers are the font's own:
  // 1901 above the baseline and 483 below make 2384.
  EXPECT_FLOAT_EQ(font->Ascent(2384), 1901.f);
  EXPECT_FLOAT_EQ(font->Descent(2384), 483.f);
  EXPECT_FLOAT_EQ(font->LineHeight(2384), 2384.f);
  EXPECT_FLOAT_EQ(font->Advance('M', 2384), 1767.f);
  // 1767 x 64 / 2384 = 47.436: advances are not rounded to whole pixels.
  EXPECT_NEAR(font->Advance('M', 64), 47.436f, 1e-3f);
  // U+4E2D takes the advance of the question mark.
  EXPECT_FLOAT_EQ(font->Advance(0x4E2D, 30), font->Advance('?', 30));  // outside Latin-1
}

struct GlyphCase {
  uint32_t cp;
  int px;
  // 'g' at 30 is Rect(1, -6, 14, 21): it starts 1 pixel right of the pen and reaches from 6 below
  // the baseline to 15 above it.
  Rect rect;  // from the pen on the baseline, pixels, y up
};

TEST(FontFile, GlyphImagesSitOnTheBaseline) {
  const GlyphCase cases[] = {
      {'M', 12, Rect(1, 0, 7, 8)},   {'g', 12, Rect(0, -3, 6, 9)},   {0xE9, 12, Rect(0, -1, 6, 10)},
      {'M', 30, Rect(2, 0, 18, 19)}, {'g', 30, Rect(1, -6, 14, 21)}, {'i', 30, Rect(2, 0, 3, 20)},
      {'M', 64, Rect(5, 0, 38, 41)}, {'g', 64, Rect(3, -12, 27, 43)}, {0xE9, 64, Rect(3, -1, 28, 45)},
  };
  std::string error;
  auto font = Font::LoadFile(SHIPPED_FONT, error);
  ASSERT_NE(font, nullptr) << error;
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cp) + " at " + std::to_string(c.px));
    Font::Glyph g;
    ASSERT_TRUE(font->GetGlyph(c.cp, c.px, g));
    EXPECT_EQ(g.rect, c.rect);
    EXPECT_NEAR(g.advance, font->Advance(c.cp, float(c.px)), 1e-4f);
  }
  // GetGlyph fills in the advance even when it returns false, so a caller can still move the pen.
  Font::Glyph space;
  EXPECT_FALSE(font->GetGlyph(' ', 30, space));  // nothing to draw, but it moves the pen
  EXPECT_NEAR(space.advance, font->Advance(' ', 30), 1e-4f);
}

TEST(FontFile, AtlasHoldsEveryGlyphApartAndInside) {
  std::string error;
  auto font = Font::LoadFile(SHIPPED_FONT, error);
  ASSERT_NE(font, nullptr) << error;
  // A small, a middling and the largest size; the last must still fit within the atlas limit.
  for (int px : {9, 30, Font::MAX_PIXEL_SIZE}) {
    SCOPED_TRACE(px);
    const Texture* atlas = font->AtlasTexture(px);
    ASSERT_NE(atlas, nullptr);
    ASSERT_LE(atlas->width, Font::MAX_ATLAS_SIZE);
    const int w = atlas->width, h = atlas->height;
    struct Box {
      int x, y, w, h;  // texture pixels, rows top-down
    };
    std::vector<Box> boxes;
    for (uint32_t cp = 33; cp < 256; ++cp) {
      Font::Glyph g;
      if (cp == 0xA0) continue;  // no-break space: nothing to draw
      ASSERT_TRUE(font->GetGlyph(cp, px, g)) << cp;
      ASSERT_EQ(g.texture, atlas);
      // Texture coordinates run upwards while pixel rows run down, so the top row is 1 - y -
      // height. In an atlas 100 high, y = 0.2 and height 0.3 give row 50. Rounding undoes the
      // division that made the coordinates.
      Box b{int(std::lround(g.uvRect.x * w)), int(std::lround((1.f - g.uvRect.y - g.uvRect.w) * h)),
            int(std::lround(g.uvRect.z * w)), int(std::lround(g.uvRect.w * h))};
      ASSERT_EQ(b.w, int(g.rect.width));
      ASSERT_EQ(b.h, int(g.rect.height));
      // With the two upper checks this keeps a free pixel on every side of the box, which the
      // border sum below relies on to stay inside the texture.
      ASSERT_GE(b.x, 1);
      ASSERT_GE(b.y, 1);
      ASSERT_LT(b.x + b.w, w);
      ASSERT_LT(b.y + b.h, h);
      // Boxes overlap when their spans cross on both axes. Boxes that only touch pass: spans 0 to
      // 5 and 5 to 9 do not cross.
      for (const Box& o : boxes)
        ASSERT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h) << "glyph " << cp << " overlaps";
      boxes.push_back(b);
    }
    // The 'M' image: solid strokes inside, and clear all round it.
    Font::Glyph m;
    font->GetGlyph('M', px, m);
    Box b{int(std::lround(m.uvRect.x * w)), int(std::lround((1.f - m.uvRect.y - m.uvRect.w) * h)), int(m.rect.width),
          int(m.rect.height)};
    // Alpha is the last of the four bytes of a pixel; y counts rows from the top, like the boxes.
    auto alpha = [&](int x, int y) { return atlas->pixels[(size_t(y) * w + x) * 4 + 3]; };
    int coverage = 0, solid = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x) {
        coverage += alpha(x, y);
        solid += alpha(x, y) > 200;
      }
    // The bounds are a fifth and three quarters of a fully solid box. 'M' at 30 is 18x19 pixels,
    // 87210 when solid, so its sum must lie between 17442 and 65407. An empty or a filled box
    // fails.
    EXPECT_GT(coverage, 255 * b.w * b.h / 5);
    EXPECT_GT(solid, 0);
    EXPECT_LT(coverage, 255 * b.w * b.h * 3 / 4);
    int border = 0;
    // The rows above and below take in the corners, so the side columns need only the box's own
    // rows.
    for (int x = b.x - 1; x <= b.x + b.w; ++x) border += alpha(x, b.y - 1) + alpha(x, b.y + b.h);
    for (int y = b.y; y < b.y + b.h; ++y) border += alpha(b.x - 1, y) + alpha(b.x + b.w, y);
    EXPECT_EQ(border, 0);
  }
}

// The default font through the engine's store: a copy of the asset root elsewhere decides it.
class DefaultFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("showroom-default-font-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    // The store is shared by the whole process, so later tests need the shipped root back, and
    // before the directory in use is removed.
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    fs::remove_all(dir_);
  }
  // An asset root with the given bytes as its default font (none when empty).
  fs::path Root(const std::string& name, const std::string& fontBytes) {
    fs::path root = dir_ / name;
    fs::create_directories(root / "fonts");
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the root is used.
    if (!fontBytes.empty()) std::ofstream(root / Font::DEFAULT_PATH, std::ios::binary) << fontBytes;
    return root;
  }
  fs::path dir_;
};

TEST_F(DefaultFont, ComesFromTheAssetRootInUse) {
  const FontBytes f;
  LogCapture log;
  AssetStore& store = AssetStore::Get();
  store.SetRoot(Root("copy", f.bytes));
  const Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  // The font belongs to the store: looking up its path gives the same object, not a second copy.
  EXPECT_EQ(store.Find(Font::DEFAULT_PATH).get(), font);
  EXPECT_EQ(font->path, Font::DEFAULT_PATH);

  // A root without the font: no font, one error line naming it, however often it is asked for.
  store.SetRoot(Root("without", ""));
  EXPECT_EQ(Font::Default(), nullptr);
  EXPECT_EQ(Font::Default(), nullptr);
  // The count covers both calls above and must be taken before the damaged root adds an error of
  // its own.
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Default font: fonts/DejaVuSans.ttf"));

  // A damaged one is refused with the reason.
  std::string damaged = f.bytes;
  f.SetLocation(damaged, 40, 0xFFFFFFF0u);
  store.SetRoot(Root("damaged", damaged));
  EXPECT_EQ(Font::Default(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "points past the end of the glyph table"));

  // The same root set again is read again: the font put back is found.
  const fs::path without = dir_ / "without";
  std::ofstream(without / Font::DEFAULT_PATH, std::ios::binary) << f.bytes;
  store.SetRoot(without);
  EXPECT_NE(Font::Default(), nullptr);
  fs::remove(without / Font::DEFAULT_PATH);
  store.SetRoot(without);
  EXPECT_EQ(Font::Default(), nullptr);

  store.SetRoot(SHOWROOM_DATA_DIR);
  EXPECT_NE(Font::Default(), nullptr);
}

TEST_F(DefaultFont, DamagedFontAssetNamesTheFile) {
  const FontBytes f;
  std::string damaged = f.bytes;
  // Spoils the offset in the fourth character map record only; the other subtables stay intact and
  // the font must still be refused.
  Put32(damaged, f.Find("cmap").offset + 4 + 8 * 3 + 4, 0x00FFFFF0u);
  // A store of its own, apart from the shared one, so the UI loaders have to be registered before
  // it can load a font.
  AssetStore store(Root("store", ""));
  RegisterUiLoaders(store);
  std::ofstream(dir_ / "store" / "fonts" / "broken.ttf", std::ios::binary) << damaged;
  std::string error;
  EXPECT_EQ(store.Load<Font>("fonts/broken.ttf", error), nullptr);
  EXPECT_NE(error.find("fonts/broken.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("character map"), std::string::npos) << error;
  // The same on the worker, where the file is checked.
  LogCapture log;
  auto op = store.LoadAsync("fonts/broken.ttf");
  // No engine loop runs here, so the test calls FinishPending itself while it waits for the
  // worker.
  while (!op->IsDone()) {
    std::this_thread::yield();
    store.FinishPending();
  }
  EXPECT_EQ(op->Result(), nullptr);
  EXPECT_NE(op->Error().find("character map"), std::string::npos) << op->Error();
}

}  // namespace
}  // namespace showroom::testing
