#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Image.h"
#include "menu/IFadeble.h"

namespace showroom {

// An option button that fades by tinting all of its states with one transparent white.
class FadebleButton : public Component, public IFadeble {
 public:
  // Written to the button on every Fade; built field by field, so its fade duration is 0 and
  // tint changes are instant.
  ColorBlock buttonColors{};
  // The button's own block, as found on creation.
  ColorBlock currentColors{};
  Color wantedColor{1, 1, 1, 1};
  Ref<Button> button;
  Ref<Image> image;
  float alphaValue = 0.f;

  FadebleButton() { buttonColors.fadeDuration = 0.f; }

  void Awake() override;

  Transform* TransformObject() const override { return transform(); }
  float AlphaValue() const override { return alphaValue; }
  void Fade(float degree) override;

  static constexpr float UPPER_CLAMP = 0.9f;

 private:
  static float SpecialClamp(float value, float min, float max);
};

}  // namespace showroom
