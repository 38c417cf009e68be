#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/ui/Rect.h"

namespace showroom {

class Texture;

// A TrueType (or OpenType) font, read with FreeType. Font files come from outside, so a file is
// checked whole before use and any damage is refused with an error. Metrics scale with the size;
// glyph images are rasterised on demand into one atlas texture per pixel size (Latin-1 code
// points; others show as '?').
class Font : public Asset {
 public:
  // Glyph images are made up to this pixel size; larger text scales them up. Keeps one atlas
  // within MAX_ATLAS_SIZE x MAX_ATLAS_SIZE.
  static constexpr int MAX_PIXEL_SIZE = 128;
  static constexpr int MAX_ATLAS_SIZE = 2048;
  // Atlases kept per font; past this, text uses the nearest size already made.
  static constexpr size_t MAX_ATLASES = 24;

  Font();
  ~Font() override;
  Font(const Font&) = delete;

  // The UI font when a text names none, relative to the asset root.
  static constexpr const char* DEFAULT_PATH = "fonts/DejaVuSans.ttf";

  // Null with `error` set when the bytes are not a usable font (damaged, truncated, no Unicode
  // character map, no outlines).
  static std::shared_ptr<Font> FromBytes(std::string bytes, std::string& error);
  // The same checks without making a font (safe on any thread).
  static bool Validate(const std::string& bytes, std::string& error);
  static std::shared_ptr<Font> LoadFile(const std::string& file, std::string& error);
  // DEFAULT_PATH through the engine's asset store, so it comes from the asset root the app runs
  // on; loaded once per setting of the root. Null (with one error line) if missing or damaged.
  static Font* Default();

  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;
  float Advance(uint32_t codepoint, float size) const;

  // A glyph's image at an integer pixel size: its rectangle relative to the pen position on
  // the baseline (pixels, y up) and its uv rectangle in `texture` (v = 0 at the bottom).
  struct Glyph {
    Rect rect;
    glm::vec4 uvRect{0.f};
    const Texture* texture = nullptr;
    float advance = 0.f;
  };
  bool GetGlyph(uint32_t codepoint, int pixelSize, Glyph& out) const;
  // Atlas for a pixel size (made on first use).
  const Texture* AtlasTexture(int pixelSize) const;

  std::string KindName() const override { return "Font"; }

 private:
  struct Impl;
  struct Atlas;
  const Atlas* AtlasFor(int pixelSize) const;
  std::unique_ptr<Impl> impl_;
  mutable std::map<int, std::unique_ptr<Atlas>> atlases_;
};

// Decodes one UTF-8 code point at `i` and advances it; malformed bytes give U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace showroom
