#pragma once
#include <vector>

#include "menu/FadeHandler.h"
#include "menu/IFadeHandler.h"
#include "menu/IFadeble.h"

namespace showroom {

// Two-sided fading around a centre marker (the second child of the list's viewport): the
// element nearest to it is opaque and brought forward, its neighbours fade with distance.
class FadeHandlerDoubleSide : public IFadeHandler {
 public:
  explicit FadeHandlerDoubleSide(std::vector<IFadeble*> iFadebleArray);

  FadebleElements objectsToFade;
  IFadeble* currentFadeble = nullptr;
  int slideDirection = 0;
  float oldPosition = 0.f;

  int SlideOffsetHelper() const override { return slideDirection; }
  int IndexOfElementInTheMiddle() override;
  void ResetFades() override;
  void OnMove(float posX, float step) override;
  void HideObjectsOutOfRange() override {}

  static constexpr float FOCUS_DEPTH = -50.f;
  static constexpr float NEIGHBOUR_DEPTH = 100.f;

 private:
  void SetObjectInFocus();
  void DoTheMagic();
  // The focus element, or null when there is none or it has been destroyed.
  IFadeble* Focus() const;
  int currentIndex_ = -1;
};

}  // namespace showroom
