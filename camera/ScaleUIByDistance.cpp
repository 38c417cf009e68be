#include "ScaleUIByDistance.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

void ScaleUIByDistance::Awake() { rectTransform = dynamic_cast<RectTransform*>(transform()); }

void ScaleUIByDistance::Update() {
  Camera* cam = scene() ? Camera::MainOf(*scene()) : nullptr;
  if (!cam || !rectTransform) return;
  const float d = glm::distance(transform()->position(), cam->transform()->position());
  // A negative factor has no size to give: the element shrinks to nothing rather than to NaN.
  const float s = std::sqrt(std::fmax(0.f, d * scaleFactor));
  rectTransform->SetLocalScale(glm::vec3(s));
}

}  // namespace showroom
