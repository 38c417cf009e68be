#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace showroom {

// Text forms used in the system's log lines and labels.
std::string FormatBool(bool value);  // "True" / "False"
// Shortest text that reads back to the same float: 0.5 -> "0.5", 37 -> "37".
std::string FormatFloat(float value);
std::string FormatFloat(double value);
// "(x, y, z)" with two decimals, as vectors print in logs.
std::string FormatVector(const glm::vec3& v);
std::string FormatVector(const glm::vec2& v);

template <typename T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) return FormatBool(value);
  else if constexpr (std::is_floating_point_v<T>) return FormatFloat(value);
  else if constexpr (std::is_integral_v<T>) return std::to_string(value);
  else if constexpr (std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec2>) return FormatVector(value);
  else if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
  else return value.ToString();
}

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

// Positional formatting: Fmt("AR avaolable: {0}", true) -> "AR avaolable: True".
template <typename... A>
std::string Fmt(std::string_view pattern, const A&... args) {
  return FormatArgs(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace showroom
