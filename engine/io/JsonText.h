#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace showroom {

// JSON as our data files write it: // and /* */ comments allowed, each key at most once in an
// object. Errors become LoadError with the file name, line and column (1-based, columns count
// characters) and what was expected.
class JsonText {
 public:
  // Files larger than this are refused before parsing; no data file of ours comes close.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

  // Throws LoadError. `fileName` is only used in messages.
  static nlohmann::json Parse(std::string_view text, const std::string& fileName);
  // Reads and parses a file; throws LoadError also when it cannot be read, is not a regular file
  // (a FIFO or device is refused without blocking) or is larger than MAX_FILE_BYTES.
  static nlohmann::json ParseFile(const std::filesystem::path& path);
  static std::string ReadFile(const std::filesystem::path& path);

  // Line and column (1-based) of the character at `offset` bytes into `text`.
  static void LineColumn(std::string_view text, std::size_t offset, int& line, int& column);

  // One step of a place in a document: an object key or an array index.
  struct Token {
    Token(const char* k) : key(k) {}
    Token(std::string k) : key(std::move(k)) {}
    Token(std::string_view k) : key(k) {}
    Token(int i) : index(i < 0 ? 0 : static_cast<std::size_t>(i)), isIndex(true) {}
    Token(std::size_t i) : index(i), isIndex(true) {}
    std::string key;
    std::size_t index = 0;
    bool isIndex = false;
  };
  // "/objects/3/components/0/fields/speed"; keys are escaped ("~" as "~0", "/" as "~1").
  static std::string Pointer(std::initializer_list<Token> tokens);
  static std::string Append(const std::string& pointer, std::string_view key);
  static std::string Append(const std::string& pointer, std::size_t index);
  // A short name for the type of a value, for "expected a string, got a number" messages.
  static std::string TypeName(const nlohmann::json& value);
};

}  // namespace showroom
