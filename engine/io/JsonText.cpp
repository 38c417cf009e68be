#include "engine/io/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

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

namespace {

// Walks the text for the parser and remembers the last character it looked at: the one that
// ends the token the parser has just handed over (for a key, its closing quote).
class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator() = default;
  TrackingIterator(const char* at, const char** seen) : at_(at), seen_(seen) {}
  reference operator*() const {
    *seen_ = at_;
    return *at_;
  }
  TrackingIterator& operator++() {
    ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator old = *this;
    ++at_;
    return old;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const TrackingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_ = nullptr;
  const char** seen_ = nullptr;
};

// Builds the document as nlohmann's own reader does, but refuses a key given twice in one
// object and turns every parser error into a LoadError with its place.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  DocumentBuilder(json& root, std::string_view text, const char** seen, const std::string& fileName)
      : root_(root), text_(text), seen_(seen), fileName_(fileName) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(json::number_integer_t v) { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
  bool string(json::string_t& v) { return Value(std::move(v)); }
  bool binary(json::binary_t& v) { return Value(json::binary(v)); }  // never from JSON text

  bool start_object(std::size_t) {
    stack_.push_back(Place(json::object()));
    keys_.emplace_back();
    return true;
  }
  bool key(json::string_t& k) {
    const std::size_t at = KeyStart();
    auto [first, added] = keys_.back().emplace(k, at);
    if (!added) {
      int line = 0, column = 0, firstLine = 0, firstColumn = 0;
      JsonText::LineColumn(text_, at, line, column);
      JsonText::LineColumn(text_, first->second, firstLine, firstColumn);
      throw LoadError(fileName_, line, column,
                      "duplicate key " + json(k).dump(-1, ' ', false, json::error_handler_t::replace) +
                          " (first at line " + std::to_string(firstLine) + ", column " +
                          std::to_string(firstColumn) + "); each key may appear once in an object");
    }
    member_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    stack_.push_back(Place(json::array()));
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // `position` counts the characters read, the failing one included.
    int line = 0, column = 0;
    JsonText::LineColumn(text_, position > 0 ? position - 1 : 0, line, column);
    throw LoadError(fileName_, line, column, Detail(e.what()));
  }

 private:
  template <typename V>
  bool Value(V&& v) {
    Place(json(std::forward<V>(v)));
    return true;
  }
  // Puts a new value where the parser is: the root, the end of an array or the last key.
  json* Place(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json* top = stack_.back();
    if (top->is_array()) {
      top->push_back(std::move(v));
      return &top->back();
    }
    *member_ = std::move(v);
    return member_;
  }
  // Offset of the opening quote of the key just read (the last character seen is its closing
  // quote; an escaped quote inside has an odd run of backslashes before it).
  std::size_t KeyStart() const {
    std::size_t close = static_cast<std::size_t>(*seen_ - text_.data());
    for (std::size_t i = close; i-- > 0;) {
      if (text_[i] != '"') continue;
      std::size_t slashes = 0;
      while (slashes < i && text_[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return close;
  }

  json& root_;
  std::string_view text_;
  const char** seen_;
  const std::string& fileName_;
  std::vector<json*> stack_;
  std::vector<std::unordered_map<std::string, std::size_t>> keys_;
  json* member_ = nullptr;
};

}  // namespace

nlohmann::json JsonText::Parse(std::string_view text, const std::string& fileName) {
  nlohmann::json root;
  const char* seen = text.data();
  DocumentBuilder builder(root, text, &seen, fileName);
  try {
    nlohmann::json::sax_parse(TrackingIterator(text.data(), &seen), TrackingIterator(text.data() + text.size(), &seen),
                              &builder, nlohmann::json::input_format_t::json, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(fileName, Detail(e.what()));
  }
  return root;
}

std::string JsonText::ReadFile(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO or device put in the file's place cannot hang the open; what
  // was opened is then checked, not the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw LoadError(path.string(), std::string("cannot open: ") + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw LoadError(path.string(), std::string("cannot read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw LoadError(path.string(), "expected a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES) {
    throw LoadError(path.string(), "expected at most " + std::to_string(MAX_FILE_BYTES) + " bytes, got " +
                                       std::to_string(st.st_size));
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw LoadError(path.string(), std::string("cannot read: ") + std::strerror(errno));
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (text.size() + static_cast<std::size_t>(n) > MAX_FILE_BYTES) {
      throw LoadError(path.string(), "expected at most " + std::to_string(MAX_FILE_BYTES) + " bytes");
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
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
