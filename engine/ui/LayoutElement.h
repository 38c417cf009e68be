/*
 * Answers layout queries straight from its fields; each size starts at -1, so an untouched one
 * leaves the decision to other elements on the object.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace showroom {

// Sizes authored in data that override what an image or text reports.
class LayoutElement : public Component, public ILayoutElement {
 public:
  // Takes the object out of its parent group's arrangement while this component is enabled.
  bool ignoreLayout = false;
  float minWidthValue = -1.f, minHeightValue = -1.f;
  float preferredWidthValue = -1.f, preferredHeightValue = -1.f;
  float flexibleWidthValue = -1.f, flexibleHeightValue = -1.f;
  // Higher than the interface's default of 0, so sizes set here, zero included, beat those of
  // elements that keep the default.
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

}  // namespace showroom
