#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"

namespace showroom {

// Sizes its own rectangle to what the layout elements on its object report.
class ContentSizeFitter : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool ControlsSelf() const override { return true; }

 private:
  void Fit(int axis);
};

}  // namespace showroom
