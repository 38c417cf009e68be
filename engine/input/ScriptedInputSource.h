#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"

namespace showroom {

// A timeline of raw events by frame index, for tests and demo runs. Built in code or parsed from
// a small text file (format in docs/input-script.md).
class ScriptedInputSource : public InputSource {
 public:
  // Frames beyond this are refused by the parser; keeps frame arithmetic far from overflow.
  static constexpr int MAX_FRAME = 100'000'000;
  static constexpr int MAX_GESTURE_FRAMES = 100'000;

  void Poll(int frameIndex, std::vector<InputEvent>& out) override;

  ScriptedInputSource& At(int frame, InputEvent event);
  // Finger down at `frame`, up at `frame + 1`.
  ScriptedInputSource& Tap(int frame, glm::vec2 position, int fingerId = 0);
  // Finger down at `from` on `startFrame`, one move per frame reaching `to` on
  // `startFrame + frames`, up on the frame after.
  ScriptedInputSource& Drag(int fingerId, glm::vec2 from, glm::vec2 to, int startFrame, int frames);
  // Fingers 0 and 1 down on a horizontal line through `center`, `fromDistance` apart, moving
  // symmetrically to `toDistance` apart over `frames` frames, both up on the frame after.
  ScriptedInputSource& Pinch(glm::vec2 center, float fromDistance, float toDistance, int startFrame,
                             int frames);
  // Key down at `frame`, up at `frame + 1`.
  ScriptedInputSource& KeyPress(int frame, const std::string& key);

  // Parses a script; on failure returns nothing and sets `error` to
  // "FILE:LINE: expected ... (got ...)". `fileName` is only used in messages.
  static std::optional<ScriptedInputSource> Parse(const std::string& text, const std::string& fileName,
                                                  std::string& error);
  static std::optional<ScriptedInputSource> LoadFile(const std::filesystem::path& path,
                                                     std::string& error);

  // Last frame that has an event, -1 when empty; lets a runner know when the script is over.
  int LastFrame() const;
  const std::vector<InputEvent>& EventsAt(int frame) const;

 private:
  std::map<int, std::vector<InputEvent>> timeline_;
};

}  // namespace showroom
