#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace showroom {

class RectTransform;
class Canvas;
class UiDrawList;
struct UiDrawContext;

// Something drawn on a canvas. Its colour is multiplied by a tint that buttons animate, and by
// the alpha of the canvas groups above it.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether ray casts (taps, hovering) can hit it.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The canvas it is drawn on (nearest enabled canvas up the hierarchy).
  Canvas* canvas() const;

  // Tint multiplied into the colour; fades towards `target` over `duration` seconds.
  Color tint() const { return tint_; }
  void CrossFadeColor(const Color& target, float duration);
  // Advances a running fade (frame time before time scale).
  void UpdateTint(float unscaledDt);

  // Appends this graphic's quads (called by the UI renderer, in hierarchy order).
  virtual void Populate(UiDrawList& list, const UiDrawContext& ctx) const = 0;

 private:
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeDuration_ = 0.f;
  float fadeElapsed_ = 0.f;
};

}  // namespace showroom
