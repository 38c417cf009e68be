/*
 * Fades a list from one side as its content moves. OnMove turns the position into currentFadeble,
 * hides or restores elements according to the direction, and gives the focus element a partial
 * fade. oldPosition carries the last position to the next call.
 */
#include "FadeHandler.h"

#include <climits>
#include <cmath>

#include "engine/core/Object.h"

namespace showroom {

FadebleElements::FadebleElements(std::vector<IFadeble*> elements) : elements_(std::move(elements)) {
  for (IFadeble* e : elements_) {
    // An element that is not an Object gets an empty owner and owned_ false, so At returns it
    // without a lifetime check.
    auto* o = dynamic_cast<Object*>(e);
    owners_.emplace_back(o);
    owned_.push_back(o != nullptr);
  }
}

IFadeble* FadebleElements::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  if (owned_[index] && !owners_[index].GetObject()) return nullptr;
  return elements_[index];
}

FadeHandler::FadeHandler(std::vector<IFadeble*> iFadebleArray) : objectsToFade(std::move(iFadebleArray)) {}

void FadeHandler::FadeAt(int index, float degree) {
  if (IFadeble* e = objectsToFade.At(index)) e->Fade(degree);
}

void FadeHandler::ResetFades() {
  for (int i = 0; i < objectsToFade.Count(); ++i) FadeAt(i, 1.f);
}

void FadeHandler::HideObjectsOutOfRange() {
  int end = currentFadeble < objectsToFade.Count() ? currentFadeble : objectsToFade.Count();
  for (int i = 0; i < end; ++i) FadeAt(i, 0.f);
}

void FadeHandler::OnMove(float posX, float step) {
  // A zero step or a position far off the list has no element in focus; keep the index
  // representable instead of converting an infinite or undefined quotient.
  float q = posX / -step;
  if (std::isnan(q)) q = static_cast<float>(currentFadeble);
  constexpr float LIMIT = static_cast<float>(INT_MAX / 2);
  if (q > LIMIT) q = LIMIT;
  if (q < -LIMIT) q = -LIMIT;
  // With step 100 and posX -250, q is 2.5 and the index 2; the fade set below is fmod(-250, 100) /
  // 100 + 1 = 0.5.
  currentFadeble = static_cast<int>(q);  // truncates towards 0

  if (oldPosition - posX > 0.f) {
    if (currentFadeble >= 1) HideObjectsOutOfRange();
    slideOffsetHelper = 1;
  } else {
    if (objectsToFade.At(currentFadeble + 1)) FadeAt(currentFadeble + 1, 1.f);
    slideOffsetHelper = -1;
  }
  FadeAt(currentFadeble, std::fmod(posX, step) / step + 1.f);
  oldPosition = posX;
}

}  // namespace showroom
