#include "Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace showroom {

namespace {
constexpr int FIRST_CHAR = 32;
constexpr int CHAR_COUNT = 224;  // 32..255

uint32_t Displayable(uint32_t cp) { return (cp >= FIRST_CHAR && cp < FIRST_CHAR + CHAR_COUNT) ? cp : '?'; }
}  // namespace

struct Font::Impl {
  std::string bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

struct Font::Atlas {
  std::unique_ptr<Texture> texture;
  std::vector<stbtt_bakedchar> chars;
  int size = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::Validate(const std::string& b, std::string& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(b.data());
  // stb_truetype trusts its input; check the table directory fits before handing it over.
  if (b.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) != 0) {
    error = "not a TrueType font";
    return false;
  }
  int tables = (data[4] << 8) | data[5];
  if (b.size() < size_t(12 + 16 * tables)) {
    error = "truncated TrueType table directory";
    return false;
  }
  for (int t = 0; t < tables; ++t) {
    const unsigned char* rec = data + 12 + 16 * t;
    uint64_t off = (uint64_t(rec[8]) << 24) | (rec[9] << 16) | (rec[10] << 8) | rec[11];
    uint64_t len = (uint64_t(rec[12]) << 24) | (rec[13] << 16) | (rec[14] << 8) | rec[15];
    if (off + len > b.size()) {
      error = "TrueType table outside the file";
      return false;
    }
  }
  stbtt_fontinfo info{};
  if (!stbtt_InitFont(&info, data, 0)) {
    error = "TrueType font without the tables needed to draw it";
    return false;
  }
  return true;
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string& error) {
  if (!Validate(bytes, error)) return nullptr;
  auto f = std::make_shared<Font>();
  f->impl_->bytes = std::move(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(f->impl_->bytes.data());
  stbtt_InitFont(&f->impl_->info, data, 0);
  stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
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
  static std::shared_ptr<Font> font = [] {
    std::string error;
    auto f = LoadFile(std::string(SHOWROOM_UI_DATA_DIR) + "/fonts/DejaVuSans.ttf", error);
    if (!f) Log::Error("Default font: " + error);
    else f->path = "fonts/DejaVuSans.ttf";
    return f;
  }();
  return font.get();
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->ScaleFor(size); }
float Font::Descent(float size) const { return -impl_->descent * impl_->ScaleFor(size); }
float Font::LineHeight(float size) const {
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

float Font::Advance(uint32_t cp, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, int(Displayable(cp)), &adv, &lsb);
  return adv * impl_->ScaleFor(size);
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
  auto atlas = std::make_unique<Atlas>();
  atlas->size = pixelSize;
  atlas->chars.resize(CHAR_COUNT);
  const auto* data = reinterpret_cast<const unsigned char*>(impl_->bytes.data());
  std::vector<unsigned char> alpha;
  int dim = 128;
  for (;; dim *= 2) {
    alpha.assign(size_t(dim) * dim, 0);
    // A positive result is the first unused row: everything fitted. At the largest atlas what
    // did not fit is left out.
    if (stbtt_BakeFontBitmap(data, 0, float(pixelSize), alpha.data(), dim, dim, FIRST_CHAR, CHAR_COUNT,
                             atlas->chars.data()) > 0 ||
        dim >= 2048)
      break;
  }
  std::vector<uint8_t> rgba(size_t(dim) * dim * 4, 255);
  for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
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
  const stbtt_bakedchar& c = a->chars[Displayable(cp) - FIRST_CHAR];
  float w = float(a->texture->width), h = float(a->texture->height);
  out.texture = a->texture.get();
  out.advance = c.xadvance * k;
  // Baked offsets are y down from the baseline; ours are y up.
  out.rect = Rect(c.xoff * k, -(c.yoff + float(c.y1 - c.y0)) * k, float(c.x1 - c.x0) * k, float(c.y1 - c.y0) * k);
  out.uvRect = {c.x0 / w, 1.f - c.y1 / h, (c.x1 - c.x0) / w, (c.y1 - c.y0) / h};
  return c.x1 > c.x0 && c.y1 > c.y0;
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
