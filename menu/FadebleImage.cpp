/*
 * Fades an Image, cached in Awake, through the alpha of wantedColor.
 */
#include "FadebleImage.h"

#include "menu/Fadeble.h"

namespace showroom {

void FadebleImage::Awake() { image = GetComponent<Image>(); }

float FadebleImage::SpecialClamp(float value, float min, float max) { return FadeClamp(value, min, max); }

void FadebleImage::Fade(float degree) {
  // With the upper limit of 0.98, 0.95 stays 0.95 while 0.98 becomes 1.
  float v = SpecialClamp(degree, 0.1f, UPPER_CLAMP);
  alphaValue = v;
  wantedColor.a = v;
  if (!image) return;
  image->color = wantedColor;
  image->raycastTarget = wantedColor.a >= FADE_TAP_THRESHOLD;
}

}  // namespace showroom
