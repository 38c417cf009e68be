#pragma once

namespace showroom {

// Something that tells layout groups how big it would like to be. Negative means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.f; }
  virtual float preferredWidth() const { return -1.f; }
  virtual float flexibleWidth() const { return -1.f; }
  virtual float minHeight() const { return -1.f; }
  virtual float preferredHeight() const { return -1.f; }
  virtual float flexibleHeight() const { return -1.f; }
  // Among the elements on one object, the highest priority that has an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

}  // namespace showroom
