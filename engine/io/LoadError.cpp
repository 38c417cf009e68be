/*
 * Builds the text that what() returns from a file name, an optional place and a message, and keeps
 * the same parts in members for callers that want them singly.
 */
#include "engine/io/LoadError.h"

#include <utility>

namespace showroom {

// The base class is initialised before the members, so Format still sees file and message before
// they are moved from.
LoadError::LoadError(std::string file, std::string message)
    : std::runtime_error(Format(file, 0, 0, "", message, false)),
      file_(std::move(file)),
      message_(std::move(message)) {}

LoadError::LoadError(std::string file, int line, int column, std::string message)
    : std::runtime_error(Format(file, line, column, "", message, false)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

LoadError::LoadError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(Format(file, 0, 0, pointer, message, true)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      message_(std::move(message)) {}

std::string LoadError::Format(const std::string& file, int line, int column, const std::string& pointer,
                              const std::string& message, bool hasPointer) {
  std::string text = file;
  if (line > 0) text += ":" + std::to_string(line) + ":" + std::to_string(column);
  // The root pointer is the empty string; show it as "/" so the place is never blank.
  if (hasPointer) text += ": at " + (pointer.empty() ? std::string("/") : pointer);
  return text + ": " + message;
}

}  // namespace showroom
