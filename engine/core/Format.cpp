/*
 * Turns values into text for logs and labels: numbers through std::to_chars, which ignores the
 * locale, vectors through snprintf, and patterns by replacing numbered placeholders with
 * ready-made strings.
 */
#include "Format.h"

#include <charconv>
#include <cstdio>

namespace showroom {

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string FormatFloat(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  // Negative zero would print as -0, so it is shown as plain 0.
  if (s == "-0") s = "0";
  return s;
}

std::string FormatFloat(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FormatVector(const glm::vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string FormatVector(const glm::vec2& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        bool digits = true;
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
          index = index * 10 + size_t(pattern[k] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          // Jumps to the closing brace, so inserted text is not itself scanned for placeholders.
          i = close;
          continue;
        }
      }
    }
    // Whatever is not a usable placeholder is copied as it stands: {0}/{1} with the single
    // argument a gives a/{1}, and {} stays {}.
    out += c;
  }
  return out;
}

}  // namespace showroom
