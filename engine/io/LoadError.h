#pragma once

#include <stdexcept>
#include <string>

namespace showroom {

// A data file that cannot be used: names the file, the place in it (line and column, or a JSON
// pointer) and what was expected there. Thrown by the loaders; callers keep their old state.
class LoadError : public std::runtime_error {
 public:
  // No place: the whole file (cannot open, refused path).
  LoadError(std::string file, std::string message);
  // A place given by line and column (1-based).
  LoadError(std::string file, int line, int column, std::string message);
  // A place given by a JSON pointer such as "/scenes/2".
  LoadError(std::string file, std::string pointer, std::string message);

  const std::string& file() const { return file_; }
  int line() const { return line_; }      // 0 when the place is not a text position
  int column() const { return column_; }  // 0 when the place is not a text position
  const std::string& pointer() const { return pointer_; }
  const std::string& message() const { return message_; }

 private:
  static std::string Format(const std::string& file, int line, int column, const std::string& pointer,
                            const std::string& message, bool hasPointer);

  std::string file_;
  int line_ = 0;
  int column_ = 0;
  std::string pointer_;
  std::string message_;
};

}  // namespace showroom
