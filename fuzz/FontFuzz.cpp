// libFuzzer entry for font reading: arbitrary bytes as a .ttf file. The check and the making of
// a font must agree, and a font that is accepted must measure and draw every glyph it has
// (atlas at a pixel size taken from the input) within its atlas.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

using namespace showroom;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const bool valid = Font::Validate(bytes, error);
  if (!valid && error.empty()) std::abort();
  auto font = Font::FromBytes(bytes, error);
  if (valid != bool(font)) std::abort();
  if (!font) return 0;

  const int pixelSize = size > 0 ? 1 + data[size - 1] % Font::MAX_PIXEL_SIZE : 12;
  if (!std::isfinite(font->LineHeight(float(pixelSize))) || !std::isfinite(font->Ascent(float(pixelSize)))) std::abort();
  for (uint32_t cp = 0; cp < 300; ++cp) {
    if (!std::isfinite(font->Advance(cp, float(pixelSize)))) std::abort();
    Font::Glyph g;
    if (!font->GetGlyph(cp, pixelSize, g)) continue;
    const Texture* t = g.texture;
    if (!t || t->width > Font::MAX_ATLAS_SIZE || t->height > Font::MAX_ATLAS_SIZE) std::abort();
    if (g.uvRect.x < 0.f || g.uvRect.y < 0.f || g.uvRect.x + g.uvRect.z > 1.f || g.uvRect.y + g.uvRect.w > 1.f)
      std::abort();
  }
  return 0;
}
