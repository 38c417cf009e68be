#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/IFadeble.h"

namespace showroom {

// A group of UI elements faded together through their canvas group.
class FadebleCanvasGroup : public Component, public IFadeble {
 public:
  Ref<CanvasGroup> canvasGroup;
  float alphaValue = 0.f;

  void Awake() override;

  Transform* TransformObject() const override { return transform(); }
  float AlphaValue() const override { return alphaValue; }
  void Fade(float degree) override;

  static constexpr float UPPER_CLAMP = 0.9f;

 private:
  static float SpecialClamp(float value, float min, float max);
};

}  // namespace showroom
