#include "Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiLoaders.h"

namespace showroom {

namespace {
constexpr uint32_t FIRST_CHAR = 32;
constexpr uint32_t CHAR_COUNT = 224;  // 32..255

uint32_t Displayable(uint32_t cp) { return (cp >= FIRST_CHAR && cp < FIRST_CHAR + CHAR_COUNT) ? cp : '?'; }

// FreeType is built without its error strings; this is its documented way to get them.
const char* FtErrorText(FT_Error err) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (err) {
#define FT_ERRORDEF(e, v, s) \
  case v:                    \
    return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
  return "unknown error";
}

std::string FtError(FT_Error err) { return std::string("FreeType: ") + FtErrorText(err); }

uint32_t Be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A table tag for an error line; the bytes come from the file, so only printable ones are shown.
std::string TagName(const unsigned char* p) {
  std::string s(reinterpret_cast<const char*>(p), 4);
  for (char& c : s)
    if (c < 0x20 || c > 0x7E) c = '?';
  return "'" + s + "'";
}

std::string CodepointName(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

// The sfnt wrapper and table directory: every table must lie inside the file. FreeType drops
// tables that do not and carries on, which would hide a truncated file.
bool CheckTableDirectory(const std::string& b, std::string& error) {
  const auto* d = reinterpret_cast<const unsigned char*>(b.data());
  if (b.size() < 12) {
    error = "not a TrueType font (shorter than its header)";
    return false;
  }
  uint32_t version = Be32(d);
  if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */) {
    error = "not a TrueType font";
    return false;
  }
  uint32_t tables = Be16(d + 4);
  if (tables == 0) {
    error = "TrueType font without tables";
    return false;
  }
  if (b.size() < 12 + 16 * size_t(tables)) {
    error = "truncated TrueType table directory";
    return false;
  }
  for (uint32_t t = 0; t < tables; ++t) {
    const unsigned char* rec = d + 12 + 16 * t;
    uint64_t off = Be32(rec + 8), len = Be32(rec + 12);
    if (off + len > b.size()) {
      error = "table " + TagName(rec) + " lies outside the file (truncated?)";
      return false;
    }
  }
  return true;
}

std::optional<std::vector<unsigned char>> SfntTable(FT_Face face, FT_ULong tag) {
  FT_ULong len = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &len) != 0) return std::nullopt;
  std::vector<unsigned char> bytes(len);
  if (len > 0 && FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &len) != 0) return std::nullopt;
  return bytes;
}

// FreeType quietly turns a glyph whose location lies past the glyph table into an empty one;
// here it is damage to report.
bool CheckGlyphLocations(FT_Face face, std::string& error) {
  auto glyf = SfntTable(face, TTAG_glyf);
  if (!glyf) return true;  // CFF outlines: no location table
  auto loca = SfntTable(face, TTAG_loca);
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  if (!loca || !head) {
    error = "glyph table without its 'loca' or 'head' table";
    return false;
  }
  const bool longOffsets = head->Index_To_Loc_Format != 0;
  const size_t entry = longOffsets ? 4 : 2;
  const size_t needed = size_t(face->num_glyphs) + 1;
  if (loca->size() / entry < needed) {
    error = "glyph location table holds " + std::to_string(loca->size() / entry) + " entries, expected " +
            std::to_string(needed) + " for " + std::to_string(face->num_glyphs) + " glyphs";
    return false;
  }
  for (size_t i = 0; i < needed; ++i) {
    const unsigned char* p = loca->data() + i * entry;
    uint64_t offset = longOffsets ? Be32(p) : uint64_t(Be16(p)) * 2;
    if (offset > glyf->size()) {
      error = "glyph location " + std::to_string(i) + " points past the end of the glyph table (" +
              std::to_string(offset) + " > " + std::to_string(glyf->size()) + ")";
      return false;
    }
  }
  return true;
}

// FreeType drops character map subtables that point outside the table or fail its checks.
bool CheckCharacterMaps(FT_Face face, std::string& error) {
  auto cmap = SfntTable(face, TTAG_cmap);
  if (!cmap || cmap->size() < 4) {
    error = "no character map";
    return false;
  }
  uint32_t declared = Be16(cmap->data() + 2);
  if (uint32_t(face->num_charmaps) < declared) {
    error = "character map: " + std::to_string(declared - uint32_t(face->num_charmaps)) + " of " +
            std::to_string(declared) + " subtables point outside the table or are damaged";
    return false;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = "no Unicode character map";
    return false;
  }
  return true;
}

// Opens `bytes` (which must outlive the face) and checks everything drawing will use.
FT_Face OpenFace(FT_Library library, const std::string& bytes, std::string& error) {
  if (!CheckTableDirectory(bytes, error)) return nullptr;
  FT_Face face = nullptr;
  if (FT_Error err = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face)) {
    error = "not a readable font (" + FtError(err) + ")";
    return nullptr;
  }
  auto fail = [&](std::string why) -> FT_Face {
    FT_Done_Face(face);
    error = std::move(why);
    return nullptr;
  };
  if (!FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) return fail("not a TrueType font with outlines");
  if (face->num_glyphs <= 0) return fail("font without glyphs");
  if (int(face->ascender) - int(face->descender) <= 0)
    return fail("font without a line height (ascent " + std::to_string(face->ascender) + ", descent " +
                std::to_string(face->descender) + ")");
  std::string why;
  if (!CheckCharacterMaps(face, why) || !CheckGlyphLocations(face, why)) return fail(why);
  // Every glyph the atlas will draw must read cleanly now, not fail later on screen.
  for (uint32_t cp = FIRST_CHAR; cp < FIRST_CHAR + CHAR_COUNT; ++cp) {
    FT_UInt gi = FT_Get_Char_Index(face, cp);
    if (FT_Error err = FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE))
      return fail("glyph for " + CodepointName(cp) + " cannot be read (" + FtError(err) + ")");
  }
  return face;
}

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};
}  // namespace

struct Font::Impl {
  std::string bytes;  // the face reads from these
  Library library;
  FT_Face face = nullptr;
  int ascent = 0, descent = 0, lineGap = 0;  // font units; descent negative
  std::array<float, CHAR_COUNT> advances{};  // font units
  std::array<FT_UInt, CHAR_COUNT> glyphs{};
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
  // Pixel size is the height from descent to ascent, as the layout measures lines.
  float ScaleFor(float size) const { return size / float(ascent - descent); }
};

struct Font::Atlas {
  struct Baked {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas, rows top-down
    int left = 0, top = 0;           // from the pen on the baseline, y up
    float advance = 0.f;
  };
  std::unique_ptr<Texture> texture;
  std::vector<Baked> chars;
  int size = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::Validate(const std::string& b, std::string& error) {
  Library library;
  if (!library.lib) {
    error = "FreeType could not start";
    return false;
  }
  FT_Face face = OpenFace(library.lib, b, error);
  if (!face) return false;
  FT_Done_Face(face);
  return true;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string& error) {
  auto f = std::make_shared<Font>();
  Impl& m = *f->impl_;
  if (!m.library.lib) {
    error = "FreeType could not start";
    return nullptr;
  }
  m.bytes = std::move(bytes);
  m.face = OpenFace(m.library.lib, m.bytes, error);
  if (!m.face) return nullptr;
  m.ascent = m.face->ascender;
  m.descent = m.face->descender;
  m.lineGap = std::max(0, int(m.face->height) - (m.ascent - m.descent));
  for (uint32_t i = 0; i < CHAR_COUNT; ++i) {
    m.glyphs[i] = FT_Get_Char_Index(m.face, FIRST_CHAR + i);
    FT_Fixed adv = 0;
    if (FT_Get_Advance(m.face, m.glyphs[i], FT_LOAD_NO_SCALE, &adv) == 0) m.advances[i] = float(adv);
  }
  return f;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot open";
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  auto f = FromBytes(ss.str(), error);
  if (!f) error = file + ": " + error;
  return f;
}

Font* Font::Default() {
  // Kept for one setting of the store's root: SetRoot empties the store, dropping the font and
  // the marker of a failed attempt alike, so the next call loads from the new root. The marker
  // keeps a missing font to one error line rather than one a frame.
  static std::shared_ptr<Font> font;
  static const auto unusable = std::make_shared<Asset>();
  static const std::string unusableKey = std::string(DEFAULT_PATH) + "#unusable";
  AssetStore& store = AssetStore::Get();
  if (font && store.Find(DEFAULT_PATH) == font) return font.get();
  if (store.Find(unusableKey) == unusable) return nullptr;
  if (!store.HasLoader(DEFAULT_PATH)) RegisterUiLoaders(store);
  std::string error;
  font = store.Load<Font>(DEFAULT_PATH, error);
  if (!font) {
    Log::Error("Default font: " + error);
    store.Add(unusableKey, unusable);
  }
  return font.get();
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->ScaleFor(size); }
float Font::Descent(float size) const { return -impl_->descent * impl_->ScaleFor(size); }
float Font::LineHeight(float size) const {
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

float Font::Advance(uint32_t cp, float size) const {
  return impl_->advances[Displayable(cp) - FIRST_CHAR] * impl_->ScaleFor(size);
}

const Font::Atlas* Font::AtlasFor(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  auto it = atlases_.find(pixelSize);
  if (it != atlases_.end()) return it->second.get();
  if (atlases_.size() >= MAX_ATLASES) {
    // Many sizes (a window being resized, say): reuse the nearest rather than grow without end.
    auto best = atlases_.begin();
    for (auto i = atlases_.begin(); i != atlases_.end(); ++i)
      if (std::abs(i->first - pixelSize) < std::abs(best->first - pixelSize)) best = i;
    return best->second.get();
  }
  Impl& m = *impl_;
  auto atlas = std::make_unique<Atlas>();
  atlas->size = pixelSize;
  atlas->chars.resize(CHAR_COUNT);
  const float scale = m.ScaleFor(float(pixelSize));

  // Outlines at one pixel per font unit, then scaled by the transform: exact sizes, no hinting,
  // whatever the font's own size rounding.
  FT_Face face = m.face;
  const bool ready = FT_Set_Pixel_Sizes(face, 0, std::clamp<FT_UInt>(face->units_per_EM, 16, 16384)) == 0 &&
                     face->size->metrics.y_ppem > 0;
  const double perUnit = ready ? double(std::max<FT_UShort>(face->units_per_EM, 1)) / double(face->size->metrics.y_ppem) : 1.0;
  FT_Matrix matrix{FT_Fixed(std::lround(scale * perUnit * 65536.0)), 0, 0, FT_Fixed(std::lround(scale * perUnit * 65536.0))};
  FT_Set_Transform(face, &matrix, nullptr);
  // A glyph larger than this is damage (or a joke) and is left out rather than rasterised.
  const int maxExtent = std::min(MAX_ATLAS_SIZE - 2, 4 * pixelSize + 4);
  int failed = 0;
  auto render = [&](uint32_t i) -> const FT_Bitmap* {
    FT_GlyphSlot slot = face->glyph;
    if (!ready || FT_Load_Glyph(face, m.glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        slot->format != FT_GLYPH_FORMAT_OUTLINE)
      return nullptr;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    if ((box.xMax - box.xMin) / 64 > maxExtent || (box.yMax - box.yMin) / 64 > maxExtent) return nullptr;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY ||
        int(slot->bitmap.width) > maxExtent || int(slot->bitmap.rows) > maxExtent)
      return nullptr;
    return &slot->bitmap;
  };

  for (uint32_t i = 0; i < CHAR_COUNT; ++i) {
    Atlas::Baked& c = atlas->chars[i];
    c.advance = m.advances[i] * scale;
    const FT_Bitmap* bm = render(i);
    if (!bm) {
      ++failed;
      continue;
    }
    c.w = int(bm->width);
    c.h = int(bm->rows);
    c.left = face->glyph->bitmap_left;
    c.top = face->glyph->bitmap_top;
  }

  // Rows of glyphs, one pixel apart, in the smallest square that holds them all; at the largest
  // size what does not fit is left out.
  int dim = 128;
  std::vector<bool> placed(CHAR_COUNT);
  for (;; dim *= 2) {
    int x = 1, y = 1, bottom = 1;
    bool all = true;
    for (uint32_t i = 0; i < CHAR_COUNT; ++i) {
      Atlas::Baked& c = atlas->chars[i];
      placed[i] = false;
      if (c.w == 0 || c.h == 0) continue;
      if (x + c.w + 1 >= dim) {
        y = bottom;
        x = 1;
      }
      if (x + c.w + 1 >= dim || y + c.h + 1 >= dim) {
        all = false;
        continue;
      }
      c.x = x;
      c.y = y;
      placed[i] = true;
      x += c.w + 1;
      bottom = std::max(bottom, y + c.h + 1);
    }
    if (all || dim >= MAX_ATLAS_SIZE) break;
  }

  std::vector<uint8_t> rgba(size_t(dim) * dim * 4, 255);
  for (size_t p = 0; p < size_t(dim) * dim; ++p) rgba[p * 4 + 3] = 0;
  for (uint32_t i = 0; i < CHAR_COUNT; ++i) {
    Atlas::Baked& c = atlas->chars[i];
    if (!placed[i]) {
      c.w = c.h = 0;
      continue;
    }
    const FT_Bitmap* bm = render(i);
    if (!bm) {
      c.w = c.h = 0;
      ++failed;
      continue;
    }
    const int w = std::min(c.w, int(bm->width)), h = std::min(c.h, int(bm->rows));
    const int pitch = bm->pitch;
    for (int row = 0; row < h; ++row) {
      const unsigned char* src = pitch >= 0 ? bm->buffer + size_t(row) * pitch : bm->buffer + size_t(h - 1 - row) * size_t(-pitch);
      uint8_t* dst = &rgba[((size_t(c.y) + row) * dim + c.x) * 4];
      for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
    }
  }
  FT_Set_Transform(face, nullptr, nullptr);
  if (failed > 0)
    Log::Warning("Font " + (path.empty() ? std::string("(made at run time)") : path) + ": " + std::to_string(failed) +
                 " glyphs could not be drawn at " + std::to_string(pixelSize) + " px");

  atlas->texture = std::make_unique<Texture>(dim, dim, std::move(rgba));
  atlas->texture->path = "font-atlas-" + std::to_string(pixelSize);
  atlas->texture->srgb = false;
  const Atlas* out = atlas.get();
  atlases_[pixelSize] = std::move(atlas);
  return out;
}

const Texture* Font::AtlasTexture(int pixelSize) const { return AtlasFor(pixelSize)->texture.get(); }

bool Font::GetGlyph(uint32_t cp, int pixelSize, Glyph& out) const {
  const Atlas* a = AtlasFor(pixelSize);
  // The atlas may be of another size than asked for: scale its glyphs to the size wanted.
  float k = float(std::max(pixelSize, 1)) / float(a->size);
  const Atlas::Baked& c = a->chars[Displayable(cp) - FIRST_CHAR];
  float w = float(a->texture->width), h = float(a->texture->height);
  out.texture = a->texture.get();
  out.advance = c.advance * k;
  out.rect = Rect(c.left * k, float(c.top - c.h) * k, float(c.w) * k, float(c.h) * k);
  out.uvRect = {c.x / w, 1.f - float(c.y + c.h) / h, c.w / w, c.h / h};
  return c.w > 0 && c.h > 0;
}

uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0 && c < 0xF8) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace showroom
