/*
 * Label calls append finished commands to a pending list, and EndFrame copies that list over the
 * published one, which is the one Draw reads. A label issued after EndFrame therefore waits for
 * the next EndFrame, and is lost if BeginFrame clears the list first. Both lists are
 * function-local statics shared by the whole program.
 */
#include "Gui.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/ui/RichText.h"

namespace showroom {

namespace {
std::vector<Gui::Command>& PendingList() {
  static std::vector<Gui::Command> list;
  return list;
}
std::vector<Gui::Command>& PublishedList() {
  static std::vector<Gui::Command> list;
  return list;
}
}  // namespace

Gui::Command Gui::MakeCommand(const Rect& rect, const std::string& text, const GuiStyle& style, int screenHeight) {
  Command c;
  // Flips y: a label 20 high at y 10 on a screen 600 high gets 600 - 10 - 20 = 570.
  c.rect = {rect.x, float(screenHeight) - rect.y - rect.height, rect.width, rect.height};
  Color col = style.color * color;
  bool colored = false;
  float size = style.fontSize;
  bool sized = false;
  for (auto& run : ParseRichText(text, style.fontSize, style.richText)) {
    c.text += run.text;
    if (run.size != style.fontSize) {
      // The first run with another size replaces the style's even when smaller; later ones can
      // only raise it. Style 14 with runs of 10 and 12 gives 12.
      size = sized ? std::max(size, run.size) : run.size;
      sized = true;
    }
    if (run.hasColor && !colored) {
      // The first coloured run sets the colour of the whole label, in place of the style's.
      col = run.color * color;
      colored = true;
    }
  }
  c.sizePx = size;
  c.rgba = col.ToVec4();
  return c;
}

void Gui::Label(const Rect& rect, const std::string& text) { Label(rect, text, GuiStyle{}); }

void Gui::Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
  PendingList().push_back(MakeCommand(rect, text, style, Screen::height));
}

void Gui::BeginFrame() { PendingList().clear(); }
void Gui::EndFrame() { PublishedList() = PendingList(); }

void Gui::Draw(RenderBackend& backend) {
  for (auto& c : PublishedList()) backend.DrawGuiLabel(c.rect, c.text, c.sizePx, c.rgba);
}

const std::vector<Gui::Command>& Gui::Pending() { return PendingList(); }
const std::vector<Gui::Command>& Gui::Published() { return PublishedList(); }

void Gui::Reset() {
  PendingList().clear();
  PublishedList().clear();
  color = Color::White();
}

}  // namespace showroom
