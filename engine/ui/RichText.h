#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace showroom {

// A stretch of text of one size and colour.
struct RichTextRun {
  std::string text;
  float size;
  bool hasColor;
  Color color;
};

// Splits text at <size=N>, </size>, <color=#RRGGBB[AA]>, </color> (and drops <b>, <i> and their
// ends). A tag that is none of these, or is malformed, stays in the text. Without `rich` the
// whole text is one run.
std::vector<RichTextRun> ParseRichText(const std::string& text, float baseSize, bool rich);
bool ParseHexColor(const std::string& value, Color& out);

}  // namespace showroom
