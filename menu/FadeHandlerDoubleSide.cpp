/*
 * Fades and layers a list around the element nearest the centre marker. Each OnMove first picks
 * the focus, then records the direction, then lets DoTheMagic set fade and local z from the
 * sibling distance to that focus. The focus persists between calls, so IndexOfElementInTheMiddle
 * rescans only when it is missing or destroyed.
 */
#include "FadeHandlerDoubleSide.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Transform.h"

namespace showroom {

namespace {

// The content's parent's second child; null when the hierarchy has none.
Transform* CentreMarker(const Transform* t) {
  if (!t || !t->parent() || !t->parent()->parent()) return nullptr;
  Transform* viewport = t->parent()->parent();
  return viewport->childCount() > 1 ? viewport->GetChild(1) : nullptr;
}

// Distance to the centre marker; a missing marker is infinitely far.
float MarkerDistance(const Transform* t) {
  Transform* marker = CentreMarker(t);
  if (!marker) return std::numeric_limits<float>::infinity();
  return glm::distance(t->position(), marker->position());
}

}  // namespace

FadeHandlerDoubleSide::FadeHandlerDoubleSide(std::vector<IFadeble*> iFadebleArray)
    : objectsToFade(std::move(iFadebleArray)) {}

IFadeble* FadeHandlerDoubleSide::Focus() const {
  if (!currentFadeble) return nullptr;
  // Goes through At, which returns null for a destroyed element, so the raw currentFadeble pointer
  // is not followed here.
  return objectsToFade.At(currentIndex_);
}

void FadeHandlerDoubleSide::SetObjectInFocus() {
  // Elements 10000 or farther away, or without a marker, never win; if none wins, the previous
  // focus stays. On a tie the earlier element is kept.
  float best = 10000.f;
  for (int i = 0; i < objectsToFade.Count(); ++i) {
    IFadeble* e = objectsToFade.At(i);
    if (!e || !e->TransformObject()) continue;
    float d = MarkerDistance(e->TransformObject());
    if (d < best) {
      currentFadeble = e;
      currentIndex_ = i;
      best = d;
    }
  }
}

void FadeHandlerDoubleSide::OnMove(float posX, float /*step*/) {
  SetObjectInFocus();
  slideDirection = oldPosition - posX > 0.f ? 1 : -1;
  DoTheMagic();
  oldPosition = posX;
}

void FadeHandlerDoubleSide::DoTheMagic() {
  IFadeble* focus = Focus();
  if (!focus || !focus->TransformObject()) return;
  Transform* ft = focus->TransformObject();
  const int sf = ft->GetSiblingIndex();
  for (int i = 0; i < objectsToFade.Count(); ++i) {
    IFadeble* e = objectsToFade.At(i);
    if (!e || !e->TransformObject()) continue;
    Transform* et = e->TransformObject();
    float z;
    const int gap = std::abs(et->GetSiblingIndex() - sf);
    if (e == focus) {
      e->Fade(1.f);
      z = FOCUS_DEPTH;
    } else if (gap <= 1) {
      e->Fade(1.f);
      z = NEIGHBOUR_DEPTH;
    } else if (gap == 2) {
      // At gap 2 the fade weighs the distance to the marker (d1) against that to the focus (d2):
      // with d2 = 200, a d1 of 250 gives 0, 200 gives 0.5 and 150 gives 1.
      float d1 = MarkerDistance(et);
      float d2 = glm::distance(et->position(), ft->position());
      // The clamp of Fade maps the infinities and undefined values of degenerate layouts to 0 or 1.
      e->Fade((d2 - d1) / (d2 * 0.5f) + 0.5f);
      z = NEIGHBOUR_DEPTH;
    } else {
      e->Fade(0.f);
      // An element hidden here keeps its last local z.
      continue;
    }
    glm::vec3 lp = et->localPosition();
    if (lp.z != z) et->SetLocalPosition({lp.x, lp.y, z});
  }
}

int FadeHandlerDoubleSide::IndexOfElementInTheMiddle() {
  if (!Focus()) SetObjectInFocus();
  IFadeble* focus = Focus();
  // No element to focus on: the start of the list.
  if (!focus || !focus->TransformObject()) return 0;
  return focus->TransformObject()->GetSiblingIndex();
}

void FadeHandlerDoubleSide::ResetFades() {
  for (int i = 0; i < objectsToFade.Count(); ++i)
    if (IFadeble* e = objectsToFade.At(i)) e->Fade(1.f);
}

}  // namespace showroom
