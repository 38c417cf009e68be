/*
 * Turns SDL events into engine input events, flipping y so that it runs upwards. Poll drains the
 * queue into Translate, which updates the shared state (window size, mouse position, Ctrl, fingers
 * that are down) and appends the events that follow from it. The left button drives a finger of
 * its own, and Ctrl adds a second one that moves opposite to it. Quit and resize produce no input
 * events; they are kept as flags for the owner to read.
 */
#include "engine/platform/SdlInputSource.h"

#include <SDL2/SDL.h>

namespace showroom {

SdlInputSource::SdlInputSource(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }

void SdlInputSource::SetWindowSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

// Several resizes between two calls collapse into one that reports the latest size. The arguments
// are left untouched when nothing changed.
bool SdlInputSource::TakeResize(int& width, int& height) {
  if (!resized_) return false;
  resized_ = false;
  width = width_;
  height = height_;
  return true;
}

void SdlInputSource::Poll(int, std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, out);
}

glm::vec2 SdlInputSource::ToScreen(int x, int y) const {
  // SDL counts rows from the top; the engine from the bottom.
  return {float(x), float(height_ - y)};
}

// In an 800 by 600 window, (100, 200) maps to (700, 400).
glm::vec2 SdlInputSource::Mirror(glm::vec2 p) const { return glm::vec2(float(width_), float(height_)) - p; }

// Ctrl may already be held when the button goes down, so the second finger can start here too. The
// caller must have updated mouse_ first, because SetMirror reads that and not p.
void SdlInputSource::MouseDown(glm::vec2 p, std::vector<InputEvent>& out) {
  mouseFingerDown_ = true;
  out.push_back(InputEvent::PointerDown(MOUSE_FINGER, p));
  if (ctrlHeld_) SetMirror(true, out);
}

void SdlInputSource::SetMirror(bool on, std::vector<InputEvent>& out) {
  // Releasing Ctrl and then the button asks for the end twice; the second request emits nothing.
  if (on == mirrorDown_) return;
  mirrorDown_ = on;
  if (on) out.push_back(InputEvent::PointerDown(MIRROR_FINGER, Mirror(mouse_)));
  else out.push_back(InputEvent::PointerUp(MIRROR_FINGER, Mirror(mouse_)));
}

// A known finger keeps the id it got when it touched down. An unknown one gets a new id only if
// allocate is set, and -1 otherwise.
int SdlInputSource::FingerFor(int64_t touchId, int64_t fingerId, bool allocate) {
  auto key = std::make_pair(touchId, fingerId);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Lowest id not held by another finger or by the mouse.
  for (int id = 0;; ++id) {
    // With the mouse and its mirrored finger both down, the first touch gets id 2; with neither
    // down it gets 0.
    if (mouseFingerDown_ && id == MOUSE_FINGER) continue;
    if (mirrorDown_ && id == MIRROR_FINGER) continue;
    bool used = false;
    for (const auto& [k, v] : fingers_) used = used || v == id;
    if (!used) return fingers_[key] = id;
  }
}

void SdlInputSource::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // The button release goes to whichever window has focus now: end the mouse's fingers
      // here, or finger 0 would stay down for good.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseFingerDown_) {
        // Once this is cleared, a button release that still arrives later emits no PointerUp after
        // the cancel.
        mouseFingerDown_ = false;
        out.push_back(InputEvent::PointerCancel(MOUSE_FINGER));
        if (mirrorDown_) out.push_back(InputEvent::PointerCancel(MIRROR_FINGER));
        mirrorDown_ = false;
        out.push_back(InputEvent::MouseButtonUp(0, mouse_));
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // SDL can send both event types for one resize; comparing with the stored size keeps the
        // second from raising the flag again.
        if (e.window.data1 > 0 && e.window.data2 > 0 && (e.window.data1 != width_ || e.window.data2 != height_)) {
          SetWindowSize(e.window.data1, e.window.data2);
          resized_ = true;
        }
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      mouse_ = ToScreen(e.motion.x, e.motion.y);
      out.push_back(InputEvent::MouseMove(mouse_));
      if (mouseFingerDown_) out.push_back(InputEvent::PointerMove(MOUSE_FINGER, mouse_));
      if (mirrorDown_) out.push_back(InputEvent::PointerMove(MIRROR_FINGER, Mirror(mouse_)));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as made-up mouse clicks. Taking those would press the mouse's
      // finger on top of the touch's own.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) break;
      mouse_ = ToScreen(e.button.x, e.button.y);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      out.push_back(down ? InputEvent::MouseButtonDown(button, mouse_) : InputEvent::MouseButtonUp(button, mouse_));
      // The right and middle buttons act only as mouse buttons; the left one goes on to drive the
      // finger.
      if (button != 0) break;
      if (down && !mouseFingerDown_) {
        MouseDown(mouse_, out);
      } else if (!down && mouseFingerDown_) {
        mouseFingerDown_ = false;
        out.push_back(InputEvent::PointerUp(MOUSE_FINGER, mouse_));
        SetMirror(false, out);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      float notches = float(e.wheel.y);
      // A flipped wheel reports the opposite sign, so -2 becomes 2 notches and is sent as 0.2.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0.0f) out.push_back(InputEvent::Wheel(notches * WHEEL_NOTCH));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_LCTRL || key == SDLK_RCTRL) {
        // Handled before repeats are dropped, which is harmless because SetMirror ignores a state
        // it already has. Ctrl can add or lift the second finger in the middle of a drag.
        ctrlHeld_ = down;
        if (mouseFingerDown_) SetMirror(down, out);
      }
      // A held key gives one KeyDown, however often the system repeats it.
      if (down && e.key.repeat) break;
      std::string name = KeyName(key);
      if (!name.empty()) out.push_back(down ? InputEvent::KeyDown(name) : InputEvent::KeyUp(name));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions from the top left: (0.25, 0.25) in an 800 by 600
      // window becomes (200, 450).
      glm::vec2 p{e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_)};
      int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // motion or lift of a finger we never saw go down
      if (e.type == SDL_FINGERDOWN) out.push_back(InputEvent::PointerDown(id, p));
      else if (e.type == SDL_FINGERMOTION) out.push_back(InputEvent::PointerMove(id, p));
      else {
        out.push_back(InputEvent::PointerUp(id, p));
        // Erased only after the lift has been sent; from here the id is free for the next touch.
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      break;
    }
    default:
      break;
  }
}

std::string SdlInputSource::KeyName(SDL_Keycode key) {
  // Letters, digits and F1 to F12 each have consecutive key codes, so the offset gives the name:
  // SDLK_c lies 2 past SDLK_a and yields "C".
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return "Alpha" + std::string(1, char('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "KeypadEnter";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_DELETE: return "Delete";
    case SDLK_INSERT: return "Insert";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_MINUS: return "Minus";
    case SDLK_EQUALS: return "Equals";
    case SDLK_PLUS: return "Plus";
    case SDLK_COMMA: return "Comma";
    case SDLK_PERIOD: return "Period";
    case SDLK_SLASH: return "Slash";
    default: return "";
  }
}

}  // namespace showroom
