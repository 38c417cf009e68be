#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace showroom {

// A sprite (or a plain colour when there is none) stretched over its rectangle.
class Image : public Graphic, public ILayoutElement {
 public:
  Ref<Sprite> sprite;
  // Shrink the picture inside the rectangle to keep the sprite's aspect ratio.
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite's size in pixels (canvas units).
  void SetNativeSize();
  // Sprite size in canvas units (0, 0 without a sprite).
  glm::vec2 NativeSize() const;

  void Populate(UiDrawList& list, const UiDrawContext& ctx) const override;

  float preferredWidth() const override { return NativeSize().x; }
  float preferredHeight() const override { return NativeSize().y; }
  float minWidth() const override { return 0.f; }
  float minHeight() const override { return 0.f; }
};

}  // namespace showroom
