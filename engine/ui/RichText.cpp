/*
 * Splits marked-up text into runs of one size and colour. ParseRichText scans once, keeps a stack
 * of sizes and one of colours, and closes the current run whenever a tag changes either;
 * ParseHexColor decides whether a colour tag is well formed. Empty text gives no runs.
 */
#include "RichText.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>

namespace showroom {

bool ParseHexColor(const std::string& v, Color& out) {
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != '#') return false;
  unsigned vals[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < (v.size() - 1) / 2; ++k) {
    std::string byte = v.substr(1 + k * 2, 2);
    // Checking both digits first matters because strtoul by itself would also accept a sign or
    // leading space, as in "+1".
    if (!std::isxdigit(static_cast<unsigned char>(byte[0])) || !std::isxdigit(static_cast<unsigned char>(byte[1])))
      return false;
    char* end = nullptr;
    unsigned long x = std::strtoul(byte.c_str(), &end, 16);
    if (*end) return false;
    vals[k] = unsigned(x);
  }
  // Without an alpha pair the preset 255 stays: #FF8000 becomes about (1, 0.502, 0, 1).
  out = Color(vals[0] / 255.f, vals[1] / 255.f, vals[2] / 255.f, vals[3] / 255.f);
  return true;
}

std::vector<RichTextRun> ParseRichText(const std::string& text, float baseSize, bool rich) {
  std::vector<RichTextRun> runs;
  // The bottom entry of each stack is the default style. Closing tags pop only above it, so back()
  // is valid throughout, and an unmatched closing tag stays in the text.
  std::vector<float> sizes{baseSize};
  std::vector<std::pair<bool, Color>> colors{{false, Color::White()}};
  std::string current;
  auto flush = [&] {
    // Must run before a stack changes, so that the text gathered so far keeps the old style.
    if (!current.empty()) runs.push_back({current, sizes.back(), colors.back().first, colors.back().second});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("size=", 0) == 0) {
          char* end = nullptr;
          float v = std::strtof(tag.c_str() + 5, &end);
          if (*end || !std::isfinite(v) || v <= 0.f) handled = false;
          else { flush(); sizes.push_back(std::min(v, 1000.f)); }
        } else if (tag == "/size" && sizes.size() > 1) {
          flush();
          sizes.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          if (!ParseHexColor(tag.substr(6), c)) handled = false;
          else { flush(); colors.push_back({true, c}); }
        } else if (tag == "/color" && colors.size() > 1) {
          flush();
          colors.pop_back();
        } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
          handled = false;
        }
        // An unhandled tag falls through: its '<' is added as plain text and the scan resumes at
        // the next character.
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    current += text[i++];
  }
  flush();
  return runs;
}


}  // namespace showroom
