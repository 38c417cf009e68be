#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/input/InputSource.h"

namespace showroom {

// Raw input from SDL2 for the window host. The left mouse button acts as finger 0 (plus the
// mouse button and position itself); holding Ctrl while it is down adds finger 1 mirrored about
// the window centre, so one hand can pinch and turn with two fingers. Real touch screens give
// their own fingers. Screen positions are converted to y up, origin bottom-left.
class SdlInputSource : public InputSource {
 public:
  static constexpr int MOUSE_FINGER = 0;
  static constexpr int MIRROR_FINGER = 1;
  // "Mouse ScrollWheel" units per wheel notch.
  static constexpr float WHEEL_NOTCH = 0.1f;

  explicit SdlInputSource(int windowWidth = 1, int windowHeight = 1);

  // Drains SDL's event queue (SDL must be initialised) and translates every event.
  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  // One SDL event into engine events; window and quit events only update the flags below.
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

  void SetWindowSize(int width, int height);
  int windowWidth() const { return width_; }
  int windowHeight() const { return height_; }

  // Set by a window close or SDL_QUIT; stays set.
  bool quitRequested() const { return quit_; }
  // True once after the window changed size (read and clear).
  bool TakeResize(int& width, int& height);

  // Engine key name ("A", "Space", "LeftControl", "Escape", "Alpha1", ...), "" for keys it
  // does not name.
  static std::string KeyName(SDL_Keycode key);

 private:
  glm::vec2 ToScreen(int x, int y) const;
  glm::vec2 Mirror(glm::vec2 p) const;
  void MouseDown(glm::vec2 p, std::vector<InputEvent>& out);
  void SetMirror(bool on, std::vector<InputEvent>& out);
  int FingerFor(int64_t touchId, int64_t fingerId, bool allocate);

  int width_, height_;
  bool quit_ = false;
  bool resized_ = false;
  bool mouseFingerDown_ = false;
  bool mirrorDown_ = false;
  bool ctrlHeld_ = false;
  glm::vec2 mouse_{0.0f};
  // SDL (touch device, finger) to engine finger ids; ids in use by the mouse are skipped.
  std::map<std::pair<int64_t, int64_t>, int> fingers_;
};

}  // namespace showroom
