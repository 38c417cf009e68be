/*
 * Finds an element's rectangle and its canvas, and runs the fade of its tint. CrossFadeColor only
 * sets a fade up; the tint moves when UpdateTint is then called with each frame's time.
 */
#include "Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

RectTransform* Graphic::rectTransform() const {
  if (!gameObject()) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(gameObject()->transform())) return rt;
  // Graphics live in rectangles: give a plain object one, as adding the graphic implies.
  return gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  for (SceneObject* o = gameObject(); o; o = o->parent())
    for (auto* c : o->GetComponents<Canvas>())
      if (c->IsEnabled()) return c;
  return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
  if (duration <= 0.f) {
    tint_ = fadeFrom_ = fadeTo_ = target;
    fadeDuration_ = fadeElapsed_ = 0.f;
    return;
  }
  // Starting from the present tint lets a new fade replace a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.f;
}

void Graphic::UpdateTint(float dt) {
  if (fadeDuration_ <= 0.f) return;
  fadeElapsed_ += dt;
  float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
  tint_ = fadeFrom_ + (fadeTo_ + fadeFrom_ * -1.f) * t;
  if (t >= 1.f) {
    // Ends exactly on the target, free of rounding; the zero duration marks the fade as finished.
    tint_ = fadeTo_;
    fadeDuration_ = 0.f;
  }
}

}  // namespace showroom
