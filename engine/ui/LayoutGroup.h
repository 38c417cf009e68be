#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace showroom {

class RectTransform;

// Arranges the children of its object and reports the size they need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  RectTransform* rectTransform() const;
  // The children that take part, in sibling order (refreshed by the horizontal input pass).
  std::vector<RectTransform*> RectChildren() const;

 protected:
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Start of the children's block along an axis, given the space they need (without padding).
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child from the top-left corner of this rectangle, optionally sizing it.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;

  glm::vec2 totalMin_{0.f}, totalPreferred_{0.f}, totalFlexible_{0.f};
};

}  // namespace showroom
