#include "engine/io/JsonText.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/io/LoadError.h"

namespace showroom {

namespace {

// nlohmann's message starts with its own id and position; keep only what went wrong.
std::string Detail(const std::string& what) {
  std::string detail = what;
  if (auto at = detail.find("column "); at != std::string::npos) {
    if (auto colon = detail.find(": ", at); colon != std::string::npos) detail.erase(0, colon + 2);
  } else if (auto bracket = detail.find("] "); bracket != std::string::npos) {
    detail.erase(0, bracket + 2);
  }
  for (char& c : detail) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return detail;
}

}  // namespace

void JsonText::LineColumn(std::string_view text, std::size_t offset, int& line, int& column) {
  if (offset > text.size()) offset = text.size();
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the previous character
      ++column;
    }
  }
}

nlohmann::json JsonText::Parse(std::string_view text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based position of the last character read: the one that failed.
    int line = 0;
    int column = 0;
    LineColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    throw LoadError(fileName, line, column, Detail(e.what()));
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(fileName, Detail(e.what()));
  }
}

std::string JsonText::ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw LoadError(path.string(), ec ? "cannot open: " + ec.message() : "expected a regular file");
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw LoadError(path.string(), "cannot read: " + ec.message());
  if (size > MAX_FILE_BYTES) {
    throw LoadError(path.string(), "expected at most " + std::to_string(MAX_FILE_BYTES) + " bytes, got " +
                                       std::to_string(size));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path.string(), "cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LoadError(path.string(), "cannot read");
  return text.str();
}

nlohmann::json JsonText::ParseFile(const std::filesystem::path& path) {
  return Parse(ReadFile(path), path.string());
}

std::string JsonText::Append(const std::string& pointer, std::string_view key) {
  std::string out = pointer + "/";
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonText::Append(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

std::string JsonText::Pointer(std::initializer_list<Token> tokens) {
  std::string out;
  for (const Token& t : tokens) {
    out = t.isIndex ? Append(out, t.index) : Append(out, std::string_view(t.key));
  }
  return out;
}

std::string JsonText::TypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::binary: return "binary data";
    case nlohmann::json::value_t::discarded: return "nothing";
  }
  return "a value";
}

}  // namespace showroom
