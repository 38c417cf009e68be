/*
 * Fades a Button, cached in Awake with its Image, by writing the clamped degree as the alpha of
 * one tint shared by its enabled states.
 */
#include "FadebleButton.h"

#include "menu/Fadeble.h"

namespace showroom {

void FadebleButton::Awake() {
  button = GetComponent<Button>();
  image = GetComponent<Image>();
  if (button) currentColors = button->colors();
}

float FadebleButton::SpecialClamp(float value, float min, float max) { return FadeClamp(value, min, max); }

void FadebleButton::Fade(float degree) {
  // A degree of 0.05 becomes 0, 0.5 stays 0.5 and 0.95 becomes 1.
  float v = SpecialClamp(degree, 0.1f, UPPER_CLAMP);
  alphaValue = v;
  wantedColor.a = v;
  buttonColors.normalColor = wantedColor;
  buttonColors.highlightedColor = wantedColor;
  buttonColors.pressedColor = wantedColor;
  buttonColors.selectedColor = wantedColor;
  // The disabled state stays opaque white at every degree.
  buttonColors.disabledColor = Color(1, 1, 1, 1);
  buttonColors.colorMultiplier = 1.f;
  if (button) button->SetColors(buttonColors);
  if (image) image->raycastTarget = wantedColor.a >= FADE_TAP_THRESHOLD;
}

}  // namespace showroom
