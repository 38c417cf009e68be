#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace showroom {

class RenderBackend;

// Immediate-mode GUI: components call it from OnGUI; the labels of one frame are drawn by the
// render backend's GUI pass of the next frame. Rects are in GUI coordinates: pixels from the
// top-left corner of the screen, y down.
class Gui {
 public:
  // Multiplies the style colour of every label (as a global GUI tint).
  static inline Color color = Color::White();

  static void Label(const Rect& rect, const std::string& text);
  static void Label(const Rect& rect, const std::string& text, const GuiStyle& style);

  // A label as the backend draws it: rect in screen pixels (origin bottom-left, y up), text
  // without tags, one size.
  struct Command {
    glm::vec4 rect{0.f};
    std::string text;
    float sizePx = 14.f;
    glm::vec4 rgba{1.f};
  };
  // Rich text reduced to what the backend draws: tags removed; the largest <size=N> of the
  // text gives the size (else the style's).
  static Command MakeCommand(const Rect& rect, const std::string& text, const GuiStyle& style, int screenHeight);

  // Frame plumbing (UiRuntime): start collecting, publish what OnGUI collected, draw it.
  static void BeginFrame();
  static void EndFrame();
  static void Draw(RenderBackend& backend);
  static const std::vector<Command>& Pending();
  static const std::vector<Command>& Published();
  static void Reset();
};

}  // namespace showroom
