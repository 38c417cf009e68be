/*
 * Breaks text into lines of placed glyphs and turns these into textured quads. LayoutLines does
 * the breaking by moving a pen over the rich-text runs. The preferred sizes read its result
 * through a small cache, while Populate lays out afresh on each call. Layout works in canvas
 * units; Populate asks the font for glyphs at screen pixel size and scales them back.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiDrawList.h"

namespace showroom {


const Font* Text::EffectiveFont() const {
  if (const Font* f = font.Get()) return f;
  return Font::Default();
}

std::vector<Text::Line> Text::LayoutLines(float maxWidth) const {
  // Starting with one line gives empty text the height of one line; without a font there are no
  // lines at all.
  std::vector<Line> lines(1);
  const Font* f = EffectiveFont();
  if (!f) return {};
  float base = float(std::max(fontSize, 1));
  auto finishLine = [&](Line& l, float lastSize) {
    // An empty line is as tall as the run it ends in.
    float size = l.glyphs.empty() ? lastSize : 0.f;
    // The largest glyph sets the line: sizes 14 and 28 together give the ascent and height of 28.
    for (auto& g : l.glyphs) size = std::max(size, g.size);
    l.ascent = f->Ascent(size);
    l.height = f->LineHeight(size) * lineSpacing;
  };
  float lastSize = base;
  for (const RichTextRun& run : ParseRichText(text, base, supportRichText)) {
    lastSize = run.size;
    for (size_t i = 0; i < run.text.size();) {
      uint32_t cp = DecodeUtf8(run.text, i);
      Line* line = &lines.back();
      if (cp == '\n') {
        finishLine(*line, run.size);
        lines.emplace_back();
        continue;
      }
      float adv = f->Advance(cp, run.size);
      // The slack of 0.01 keeps rounding from wrapping text that just fits. A line takes at least
      // one glyph however narrow the width, and a space never causes a break but hangs over the
      // edge.
      if (maxWidth >= 0.f && line->width + adv > maxWidth + 0.01f && !line->glyphs.empty() && cp != ' ') {
        // Break at the last space on the line; a word longer than the line breaks where it is.
        Line next;
        auto& g = line->glyphs;
        size_t space = g.size();
        for (size_t k = g.size(); k-- > 0;)
          if (g[k].codepoint == ' ') { space = k; break; }
        if (space < g.size()) {
          // Glyphs after the space move to the new line with their x starting at 0. With "ab cd",
          // advances of 10 and a width of 45, d would end at 50: shift is 30, c moves to x 0, the
          // old line shrinks to 20 and d lands at x 10.
          float shift = space + 1 < g.size() ? g[space + 1].x : line->width;
          for (size_t k = space + 1; k < g.size(); ++k) {
            next.glyphs.push_back(g[k]);
            next.glyphs.back().x -= shift;
          }
          next.width = line->width - shift;
          line->width = g[space].x;
          g.resize(space);
        }
        finishLine(*line, run.size);
        lines.push_back(std::move(next));
        // push_back may have moved the lines in memory, so the old pointer can't be used any more.
        line = &lines.back();
      }
      // When wrapping, leading spaces are dropped on later lines, also after a newline; those of
      // the first line stay as indentation.
      if (cp == ' ' && maxWidth >= 0.f && line->glyphs.empty() && lines.size() > 1) continue;
      line->glyphs.push_back({cp, line->width, run.size, run.hasColor, run.color});
      line->width += adv;
    }
  }
  finishLine(lines.back(), lastSize);
  return lines;
}

// Two slots are filled in turn, so the unbroken layout for the width and the wrapped one for the
// height can both stay cached. The returned reference holds only until its slot is refilled, at
// the latest by the second miss after it. Without a font nothing matches and the lines are
// computed again.
const std::vector<Text::Line>& Text::CachedLines(float maxWidth) const {
  const Font* f = EffectiveFont();
  const uint64_t fontId = f ? f->InstanceId() : 0;
  for (LinesCache& c : cache_)
    if (c.font == fontId && fontId != 0 && c.fontSize == fontSize && c.richText == supportRichText &&
        c.lineSpacing == lineSpacing && c.maxWidth == maxWidth && c.text == text)
      return c.lines;
  LinesCache& c = cache_[nextCache_];
  nextCache_ = (nextCache_ + 1) % 2;
  c.text = text;
  c.font = fontId;
  c.fontSize = fontSize;
  c.richText = supportRichText;
  c.lineSpacing = lineSpacing;
  c.maxWidth = maxWidth;
  c.lines = LayoutLines(maxWidth);
  return c.lines;
}

float Text::preferredWidth() const {
  float w = 0.f;
  for (auto& l : CachedLines(-1.f)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  // The height follows the rectangle's current width, so a wrapped label has to get its width
  // before this is asked.
  float width = horizontalOverflow == Overflow::Wrap && rt ? rt->rect().width : -1.f;
  float h = 0.f;
  for (auto& l : CachedLines(width)) h += l.height;
  return h;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& ctx) const {
  RectTransform* rt = rectTransform();
  const Font* f = EffectiveFont();
  if (!rt || !f || text.empty()) return;
  Rect r = rt->rect();
  auto lines = LayoutLines(horizontalOverflow == Overflow::Wrap ? r.width : -1.f);
  float total = 0.f;
  for (auto& l : lines) total += l.height;
  float ax = AnchorFraction(alignment, 0), ay = AnchorFraction(alignment, 1);
  // The free space is shared out by the anchor: in a rectangle from y 0 to 100, text 40 high and
  // anchored in the middle starts at 100 - 60 * 0.5 = 70 and ends at 30.
  float top = r.yMax() - (r.height - total) * ay;
  Color base = color * tint();
  for (auto& l : lines) {
    float baseline = top - l.ascent;
    float x0 = r.x + (r.width - l.width) * ax;
    for (auto& pg : l.glyphs) {
      int px = std::max(1, int(std::lround(pg.size * ctx.pixelScale)));
      Font::Glyph g;
      if (!f->GetGlyph(pg.codepoint, px, g)) continue;
      // Brings glyph pixels back to canvas units: size 14 at a pixel scale of 1.5 is fetched at 21
      // pixels and scaled by 14 / 21.
      float s = pg.size / float(px);
      float gx = x0 + pg.x + g.rect.x * s, gy = baseline + g.rect.y * s;
      float gw = g.rect.width * s, gh = g.rect.height * s;
      glm::vec3 local[4] = {{gx, gy, 0}, {gx, gy + gh, 0}, {gx + gw, gy + gh, 0}, {gx + gw, gy, 0}};
      UiDrawItem item;
      for (int i = 0; i < 4; ++i) item.corners[i] = ctx.canvas->WorldToScreen(rt->TransformPoint(local[i]));
      item.texture = g.texture;
      item.uvRect = g.uvRect;
      // A colour tag replaces the label's own colour but still takes the tint, so state fades
      // reach coloured runs too.
      Color c = pg.hasColor ? pg.color * tint() : base;
      item.color = {c.r, c.g, c.b, c.a * ctx.alpha};
      item.clipped = ctx.clipped;
      item.clipRect = ctx.clipRect;
      list.Add(item);
    }
    top -= l.height;
  }
}

}  // namespace showroom
