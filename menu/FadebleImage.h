#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "menu/IFadeble.h"

namespace showroom {

// An image that fades by its colour's alpha; only nearly opaque values show it fully.
class FadebleImage : public Component, public IFadeble {
 public:
  Color wantedColor{1, 1, 1, 1};
  Ref<Image> image;
  float alphaValue = 0.f;

  void Awake() override;

  Transform* TransformObject() const override { return transform(); }
  float AlphaValue() const override { return alphaValue; }
  void Fade(float degree) override;

  static constexpr float UPPER_CLAMP = 0.98f;

 private:
  static float SpecialClamp(float value, float min, float max);
};

}  // namespace showroom
