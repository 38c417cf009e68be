#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace showroom {

// A text label. With rich text on, <size=N>...</size> and <color=#RRGGBB[AA]>...</color> change
// the size and colour of a run; <b> and <i> are accepted and drawn plain. A tag that is not one
// of these is shown as text.
class Text : public Graphic, public ILayoutElement {
 public:
  enum class Overflow { Wrap, Overflow };

  std::string text;
  Ref<Font> font;  // DejaVu Sans when absent
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1.f;
  Overflow horizontalOverflow = Overflow::Wrap;

  // One glyph placed on a line: pen x from the line start, size and colour of its run.
  struct PlacedGlyph {
    uint32_t codepoint;
    float x;
    float size;
    bool hasColor;
    Color color;
  };
  struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    float ascent = 0;
    float height = 0;
  };
  // Lines of the text broken at `maxWidth` (no breaking when negative).
  std::vector<Line> LayoutLines(float maxWidth) const;
  const Font* EffectiveFont() const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0.f; }
  float minHeight() const override { return 0.f; }

  void Populate(UiDrawList& list, const UiDrawContext& ctx) const override;

 private:
  // Layout asks for the preferred sizes of every label every frame, while labels seldom change:
  // the last line layouts are kept with everything they were computed from.
  struct LinesCache {
    std::string text;
    uint64_t font = 0;
    int fontSize = 0;
    bool richText = false;
    float lineSpacing = 0.f;
    float maxWidth = 0.f;
    std::vector<Line> lines;
  };
  const std::vector<Line>& CachedLines(float maxWidth) const;
  mutable LinesCache cache_[2];
  mutable unsigned nextCache_ = 0;
};

}  // namespace showroom
