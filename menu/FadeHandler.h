#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "menu/IFadeHandler.h"
#include "menu/IFadeble.h"

namespace showroom {

// The elements a fade strategy works on, held weakly: an element whose component has been
// destroyed reads as absent and is left alone.
class FadebleElements {
 public:
  FadebleElements() = default;
  explicit FadebleElements(std::vector<IFadeble*> elements);
  int Count() const { return static_cast<int>(elements_.size()); }
  // Null outside the array or for a destroyed element.
  IFadeble* At(int index) const;

 private:
  std::vector<IFadeble*> elements_;
  std::vector<RefBase> owners_;
  std::vector<bool> owned_;
};

// One-sided fading: elements that have scrolled past the focus fade out, the rest stay visible.
class FadeHandler : public IFadeHandler {
 public:
  explicit FadeHandler(std::vector<IFadeble*> iFadebleArray);

  FadebleElements objectsToFade;
  int currentFadeble = 0;
  int slideOffsetHelper = 0;
  float oldPosition = 0.f;

  int SlideOffsetHelper() const override { return slideOffsetHelper; }
  int IndexOfElementInTheMiddle() override { return currentFadeble; }
  void ResetFades() override;
  void OnMove(float posX, float step) override;
  void HideObjectsOutOfRange() override;

 private:
  void FadeAt(int index, float degree);
};

}  // namespace showroom
