/*
 * Fades a whole CanvasGroup, cached in Awake, by writing the clamped degree to its alpha.
 */
#include "FadebleCanvasGroup.h"

#include "menu/Fadeble.h"

namespace showroom {

void FadebleCanvasGroup::Awake() { canvasGroup = GetComponent<CanvasGroup>(); }

float FadebleCanvasGroup::SpecialClamp(float value, float min, float max) {
  return FadeClamp(value, min, max);
}

void FadebleCanvasGroup::Fade(float degree) {
  float v = SpecialClamp(degree, 0.1f, UPPER_CLAMP);
  alphaValue = v;
  if (!canvasGroup) return;
  canvasGroup->alpha = v;
  // The clamp yields 0 or a value above 0.1, so only a fade of 0 stops raycasts.
  canvasGroup->blocksRaycasts = canvasGroup->alpha >= FADE_TAP_THRESHOLD;
}

}  // namespace showroom
